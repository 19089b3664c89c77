// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/halt.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "core/nameslots.h"
#include "toolkit/application.h"
#include "toolkit/desktop.h"

namespace {

// What the signal handlers share with the event loop: static, as a handler gets no pointer.
struct SignalHalt {
    // Written by the handlers, read by the loop's notifier.
    int pipe[2] = {-1, -1};
    // Whether the loop reads the pipe yet.
    volatile std::sig_atomic_t listening = 0;
} signalHalt;

// How long the event loop has to run the halt after a signal.
constexpr unsigned kSignalGraceSeconds = 2;

extern "C" void onSignal(int) {
    // Before the Qt application exists nothing needs releasing, and its constructor may hang
    // on an X server that does not answer: end at once.
    if (!signalHalt.listening)
        ::_exit(0);
    // The interrupted code may be about to read errno.
    const int savedErrno = errno;
    const char byte = 1;
    // Only async-signal-safe work here: the halt itself runs from the event loop. The write
    // never blocks: if the pipe is full, a byte already waits there to wake the loop.
    [[maybe_unused]] const ssize_t n = ::write(signalHalt.pipe[1], &byte, 1);
    ::alarm(kSignalGraceSeconds);
    errno = savedErrno;
}

extern "C" void onAlarm(int) {
    // The loop did not get to the halt in time; nothing is kept that could be lost.
    ::_exit(0);
}

void releaseWhatIsLeft() {
    // The windows stay: their connection is gone.
    TheNameSlots().Release();
}

} // namespace

void ProgramHalt() {
    Application->DestroyComponents();
    TheNameSlots().Release();
    std::exit(0);
}

void InstallSignalHalt() {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalHalt.pipe) != 0)
        return;
    ::fcntl(signalHalt.pipe[1], F_SETFL, ::fcntl(signalHalt.pipe[1], F_GETFL) | O_NONBLOCK);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(signal, &action, nullptr);
    action.sa_handler = onAlarm;
    ::sigaction(SIGALRM, &action, nullptr);
}

void ListenForSignals() {
    if (signalHalt.pipe[0] < 0)
        return;
    auto* notifier = new QSocketNotifier(signalHalt.pipe[0], QSocketNotifier::Read);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { ProgramHalt(); });
    signalHalt.listening = 1;
}

void HaltWithTheDesktop() {
    // The slots must outlive the exit hook: constructed before it is registered, they are
    // destroyed after it has run.
    TheNameSlots();
    Desktop::OnConnectionLost(releaseWhatIsLeft);
}
