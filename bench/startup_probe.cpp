// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Starts a program on the X display in $DISPLAY and measures its start-up as a user meets it:
// the time from fork to the map of its first top-level window of a given title, the time to the
// first frame painted into that window, and the program's peak resident memory. Then it ends
// the program: SIGTERM, a bounded wait, SIGKILL only if that ran out.
//
//   startup_probe [--title TITLE] [--timeout SECONDS] PROGRAM [ARG...]
//
// One line on stdout, "map_ms=... paint_ms=... hwm_kb=... maxrss_kb=... status=...", or
// "error=..." and exit status 1. The program's own output goes to stderr.

#include <xcb/xcb.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <class T> Reply<T> own(T* reply) {
    return Reply<T>(reply, &std::free);
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    auto reply = own(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

std::string textProperty(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property) {
    auto reply = own(xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr));
    if (!reply || reply->format != 8)
        return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       std::size_t(xcb_get_property_value_length(reply.get())));
}

// One pixel of a window (or the root), as the screen shows it; -1 if it can't be read.
long pixel(xcb_connection_t* c, xcb_window_t w, std::int16_t x, std::int16_t y) {
    auto reply = own(xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, w, x, y, 1, 1, ~0u), nullptr));
    if (!reply || xcb_get_image_data_length(reply.get()) < 3)
        return -1;
    const std::uint8_t* p = xcb_get_image_data(reply.get());
    return long(p[0]) | long(p[1]) << 8 | long(p[2]) << 16;
}

long peakRssKb(pid_t pid) {
    const std::string path = "/proc/" + std::to_string(pid) + "/status";
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f)
        return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1)
            break;
    std::fclose(f);
    return kb;
}

// Waits up to ms for the child behind pidfd to end; true if it did.
bool waitForExit(int pidfd, int ms) {
    pollfd p{pidfd, POLLIN, 0};
    const double deadline = nowMs() + ms;
    for (;;) {
        const int left = int(deadline - nowMs());
        const int n = ::poll(&p, 1, left > 0 ? left : 0);
        if (n > 0)
            return true;
        if (n == 0 || errno != EINTR)
            return false;
    }
}

struct Ending {
    int status = 0;
    long maxrssKb = -1;
};

Ending endChild(pid_t pid, int pidfd) {
    ::kill(pid, SIGTERM);
    if (!waitForExit(pidfd, 5000))
        ::kill(pid, SIGKILL);
    Ending e;
    rusage usage{};
    int status = 0;
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    e.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    e.maxrssKb = usage.ru_maxrss;
    return e;
}

int usage() {
    std::fputs("usage: startup_probe [--title TITLE] [--timeout SECONDS] PROGRAM [ARG...]\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string title = "Auswahl";
    double timeoutMs = 20000;
    int first = 1;
    while (first < argc && argv[first][0] == '-') {
        const std::string option = argv[first];
        if (option == "--title" && first + 1 < argc) {
            title = argv[first + 1];
        } else if (option == "--timeout" && first + 1 < argc) {
            timeoutMs = std::atof(argv[first + 1]) * 1000;
        } else {
            return usage();
        }
        first += 2;
    }
    if (first >= argc)
        return usage();

    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        std::puts("error=no X display");
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;

    // Top-level windows are the root's children, so their maps reach us as the root's
    // substructure events. The reply to the check makes sure the mask is set before the child
    // can map anything.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    if (auto error = own(xcb_request_check(
            c, xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &mask)))) {
        std::puts("error=cannot watch the root window");
        return 1;
    }
    const xcb_atom_t netWmName = atom(c, "_NET_WM_NAME");
    // Xvfb shows the root where nothing is painted yet; a window shows the same until its
    // owner paints it (Qt gives its windows no background of their own).
    const long unpainted = pixel(c, root, 0, 0);
    ::fcntl(xcb_get_file_descriptor(c), F_SETFD, FD_CLOEXEC);

    const double start = nowMs();
    const pid_t pid = ::fork();
    if (pid < 0) {
        std::puts("error=fork failed");
        return 1;
    }
    if (pid == 0) {
        // Should the probe itself be killed, the program must not outlive it.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Keep our stdout for the result line.
        ::dup2(STDERR_FILENO, STDOUT_FILENO);
        ::execvp(argv[first], argv + first);
        std::fprintf(stderr, "startup_probe: cannot run %s: %s\n", argv[first],
                     std::strerror(errno));
        ::_exit(127);
    }
    // The system call itself: the libc wrapper's header lacks C++ linkage in some Debian 12
    // libc6-dev versions, so calling it would not link there.
    const int pidfd = int(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd < 0) {
        std::puts("error=pidfd_open failed");
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return 1;
    }

    const double deadline = start + timeoutMs;
    double mapMs = -1;
    xcb_window_t window = XCB_WINDOW_NONE;
    std::string failure;
    pollfd fds[2] = {{xcb_get_file_descriptor(c), POLLIN, 0}, {pidfd, POLLIN, 0}};
    while (window == XCB_WINDOW_NONE && failure.empty()) {
        while (xcb_generic_event_t* raw = xcb_poll_for_event(c)) {
            const double at = nowMs();
            auto event = own(raw);
            if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY || window != XCB_WINDOW_NONE)
                continue;
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
            if (map->event != root || map->override_redirect)
                continue;
            std::string name = textProperty(c, map->window, netWmName);
            if (name.empty())
                name = textProperty(c, map->window, XCB_ATOM_WM_NAME);
            if (name == title) {
                window = map->window;
                mapMs = at - start;
            }
        }
        if (window != XCB_WINDOW_NONE)
            break;
        if (xcb_connection_has_error(c)) {
            failure = "X connection lost";
            break;
        }
        const int left = int(deadline - nowMs());
        if (left <= 0) {
            failure = "no window titled \"" + title + "\" in time";
            break;
        }
        fds[0].revents = fds[1].revents = 0;
        if (::poll(fds, 2, left) < 0 && errno != EINTR) {
            failure = "poll failed";
        } else if (fds[1].revents) {
            failure = "the program ended before its window was mapped";
        }
    }

    // The first frame: the window no longer shows what was beneath it. Polled every
    // millisecond, with the child's end as the other way out.
    double paintMs = -1;
    while (failure.empty() && nowMs() < deadline) {
        const long p = pixel(c, window, 4, 4);
        if (p < 0) {
            failure = "the window went away before it was painted";
            break;
        }
        if (p != unpainted) {
            paintMs = nowMs() - start;
            break;
        }
        if (waitForExit(pidfd, 1)) {
            failure = "the program ended before it painted its window";
            break;
        }
    }
    if (failure.empty() && paintMs < 0)
        failure = "the window was not painted in time";

    // Read before the SIGTERM: the peak of start-up, not of shutting down.
    const long hwmKb = peakRssKb(pid);
    const Ending ending = endChild(pid, pidfd);
    ::close(pidfd);
    xcb_disconnect(c);

    if (!failure.empty()) {
        std::printf("error=%s status=%d\n", failure.c_str(), ending.status);
        return 1;
    }
    std::printf("map_ms=%.3f paint_ms=%.3f hwm_kb=%ld maxrss_kb=%ld status=%d\n", mapMs, paintMs,
                hwmKb, ending.maxrssKb, ending.status);
    return 0;
}
