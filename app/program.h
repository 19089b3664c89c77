// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

// Runs the program and ends it; it never returns. In order: the signal halt, the X11
// platform (or the one QT_QPA_PLATFORM names; without either a display or that, one German
// line and exit code 1), the Qt application with Qt's start-up messages held until it is up,
// the desktop's ways to end it, the title "Tavorin" and the window icon, the fifteen windows,
// then afterStart if given, the event loop, and the program halt once the loop has ended.
//
// afterStart is for the drivers of tests and benchmarks: it runs before the loop, so a step
// that needs the loop posts itself to it.
[[noreturn]] void RunProgram(const std::function<void()>& afterStart = {});
