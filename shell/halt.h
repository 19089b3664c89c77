// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The one way the program ends itself: every exit command calls it, and so does RunProgram
// once the event loop has ended.

// Destroys every window (each destroying the windows it owns), releases the name slots and
// ends the process with exit code 0. No event is dispatched once it has begun.
[[noreturn]] void ProgramHalt();

// SIGTERM (shutdown), SIGHUP (terminal closed) and SIGINT (Ctrl+C) end the program with exit
// code 0. RunProgram installs this before anything else. Until ListenForSignals() is called, once
// the Qt application exists, a signal ends the process at once; from then on it waits in a pipe for
// the event loop, which runs the halt. An event loop that never comes back (Qt waiting for a
// thread it could not start) gets two seconds, then the process ends with 0 all the same.
void InstallSignalHalt();
void ListenForSignals();

// A lost X connection (server gone, xkill), once the Qt application exists: Qt would end the
// process with 1 and say so in English; instead, the name slots are released and it ends
// with 0, silently. Any other failure keeps its exit code.
void HaltWithTheDesktop();
