// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "halt.h"

#include <QSocketNotifier>

#include <csignal>
#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>

#include "application.h"
#include "nameslots.h"

namespace {

int signalPipe[2] = {-1, -1};
volatile std::sig_atomic_t listening = 0;

extern "C" void onSignal(int) {
    // Before the Qt application exists nothing needs releasing, and its constructor may hang
    // on an X server that does not answer: end at once.
    if (!listening)
        ::_exit(0);
    const char byte = 1;
    // Only async-signal-safe work here: the halt itself runs from the event loop.
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
}

} // namespace

void ProgramHalt() {
    Application->DestroyComponents();
    TheNameSlots().Release();
    std::exit(0);
}

void InstallSignalHalt() {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(signal, &action, nullptr);
}

void ListenForSignals() {
    if (signalPipe[0] < 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { ProgramHalt(); });
    listening = 1;
}
