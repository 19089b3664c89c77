#pragma once

// The one way the program ends itself: every exit command calls it, and so does the entry
// once the event loop has ended.

// Destroys every window (each destroying the windows it owns), releases the name slots and
// ends the process with exit code 0. No event is dispatched once it has begun.
[[noreturn]] void ProgramHalt();

// SIGTERM (shutdown), SIGHUP (terminal closed) and SIGINT (Ctrl+C) end the program through the
// halt, on the GUI thread. Install first thing in main: a signal that comes early waits in a
// pipe until ListenForSignals() is called, once the Qt application exists.
void InstallSignalHalt();
void ListenForSignals();
