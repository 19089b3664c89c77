// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The one way the program ends itself: every exit command calls it, and so does the entry
// once the event loop has ended.

// Destroys every window (each destroying the windows it owns), releases the name slots and
// ends the process with exit code 0. No event is dispatched once it has begun.
[[noreturn]] void ProgramHalt();

// SIGTERM (shutdown), SIGHUP (terminal closed) and SIGINT (Ctrl+C) end the program with exit
// code 0. Install first thing in main. Until ListenForSignals() is called, once the Qt
// application exists, a signal ends the process at once; from then on it waits in a pipe for
// the event loop, which runs the halt.
void InstallSignalHalt();
void ListenForSignals();
