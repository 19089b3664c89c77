// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A child process for tst_halt: runs the program's own start-up, walks to a stage, and ends
// the way its argument names. An atexit hook reports whether the windows were gone and the
// name slots released by then.

#include <QApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "app/program.h"
#include "core/nameslots.h"
#include "shell/halt.h"
#include "tests/gui/walk.h"
#include "toolkit/application.h"

namespace {

std::vector<QPointer<QWidget>> watched;

void reportAtExit() {
    bool windowsGone = Application->Components().empty();
    for (const auto& w : watched)
        windowsGone = windowsGone && w.isNull();
    bool released = true;
    for (int n : kGroupSizes)
        for (int k = 1; k <= n; ++k)
            released = released && TheNameSlots().Read(n, k).empty();
    std::printf("%s, %s\n", windowsGone ? "windows gone" : "WINDOWS LEFT",
                released ? "slots released" : "SLOTS KEPT");
    std::fflush(stdout);
}

RegistrationWindow* openRegistration(int groupSize) {
    RegistrationWindow* r = guitest::openRange(groupSize);
    if (!r)
        std::abort();
    watched.emplace_back(r->Widget());
    return r;
}

PairingWindow* confirm(RegistrationWindow* r) {
    if (!guitest::fillNames(*r, [](int k) { return QStringLiteral("Name %1").arg(k); }))
        std::abort();
    PairingWindow* p = guitest::confirmNames(*r);
    if (!p)
        std::abort();
    watched.emplace_back(p->Widget());
    return p;
}

void act(const char* how) {
    const QString mode = QString::fromLatin1(how);
    watched.emplace_back(Auswahl->Widget());
    if (mode == "print-date") {
        std::printf("date: %s\n", qPrintable(Auswahl->Clock().Date()->Caption()));
        std::fflush(stdout);
    }
    if (mode == "broken-pipe") {
        // As a write to the X server's socket once the server has gone.
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0)
            std::abort();
        ::close(ends[1]);
        const bool failed = ::write(ends[0], "x", 1) < 0 && errno == EPIPE;
        std::printf("write %s\n", failed ? "failed with EPIPE" : "DID NOT FAIL");
        std::fflush(stdout);
    }
    if (mode == "qt-asides") {
        // What Qt says that the program keeps off stderr, and one line it lets through.
        qWarning("Detected locale \"C\" with character encoding \"ANSI_X3.4-1968\", which is not "
                 "UTF-8.\nQt depends on a UTF-8 locale, and has switched to \"C.UTF-8\" "
                 "instead.\nIf this causes problems, reconfigure your locale. See the locale(1) "
                 "manual\nfor more information.");
        QLoggingCategory dbus("qt.dbus.integration");
        qCWarning(dbus, "QDBusConnection: name 'org.a11y.Bus' had owner '' but we thought it "
                        "was ':1.7'");
        qCWarning(dbus, "QDBusConnection: name 'org.example.Other' had owner '' but we thought "
                        "it was ':1.8'");
        qWarning("Detected locale \"C\" with character encoding \"ANSI_X3.4-1968\", which is not "
                 "UTF-8.\nQt depends on a UTF-8 locale, but has failed to switch to one.");
    }
    if (mode == "close-selection" || mode == "print-date" || mode == "broken-pipe" ||
        mode == "qt-asides") {
        Auswahl->Widget()->close(); // as the window manager asks
        return;
    }
    if (mode == "signal-stuck") {
        // As when Qt waits for a thread that could never be started: the loop never returns.
        std::raise(SIGTERM);
        for (;;)
            std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    if (mode.startsWith("signal-selection-")) {
        std::raise(mode.endsWith("term") ? SIGTERM : mode.endsWith("hup") ? SIGHUP : SIGINT);
        return;
    }
    RegistrationWindow* r = openRegistration(mode.contains("16") ? 16 : 8);
    if (mode == "abbrechen")
        r->Button(3)->Click();
    else if (mode == "close-registration")
        r->Widget()->close();
    else if (mode == "signal-registration")
        std::raise(SIGTERM);
    else {
        PairingWindow* p = confirm(r);
        // The window's own close on confirming is no close request: the program runs on.
        std::printf("still running: %s\n",
                    r->Visible() ? "registration shown" : "registration hidden");
        std::fflush(stdout);
        if (mode == "beenden-16") {
            for (int round = 1; round < 16; ++round)
                if (!guitest::pressRound(*p, round))
                    std::abort();
            p->Button(16)->Click();
        } else if (mode == "close-pairing") {
            p->Widget()->close();
        } else if (mode == "signal-pairing-hup") {
            std::raise(SIGHUP);
        }
    }
}

} // namespace

// As Qt's X event reader at the halt: its category made at its first use, once Qt's logging
// registry is gone (this hook runs after the static objects made later are destroyed), then
// its line about a node from the heap; and one line that is not Qt's, which must pass.
void readerLineAtExit() {
    const QLoggingCategory reader("qt.qpa.events.reader");
    qCDebug(reader) << "[heap] " << 0;
    const QLoggingCategory other("tavorin.test");
    qCWarning(other) << "a late line";
}

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    const char* how = argv[1];
    if (std::strcmp(how, "reader-line-at-exit") == 0) {
        // Registered first, so that it runs last.
        std::atexit(readerLineAtExit);
        how = "close-selection";
    }
    if (std::strcmp(how, "signal-before-start") == 0) {
        // Before the Qt application, as a signal in the program's first steps would come.
        InstallSignalHalt();
        std::raise(SIGTERM); // nothing to release yet: ends at once
        return 3;
    }
    RunProgram([how] {
        for (int n : kGroupSizes)
            TheNameSlots().StoreRegistration(n, std::vector<std::string>(std::size_t(n), "x"));
        std::atexit(reportAtExit);
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
            std::printf("event loop ended\n");
            std::fflush(stdout);
        });
        if (std::strcmp(how, "signal-before-loop") == 0)
            std::raise(SIGTERM); // waits in the pipe until the loop runs
        else
            QTimer::singleShot(0, Application->MainForm()->Widget(), [how] { act(how); });
    });
}
