// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

// Runs the program from its start-up to its halt and never returns; the entry, the tests'
// children and the benchmarks all run it, so that they run the same program.
//
// afterStart is for the drivers of tests and benchmarks: it runs once the fifteen windows
// exist, before the loop, so a step that needs the loop posts itself to it.
[[noreturn]] void RunProgram(const std::function<void()>& afterStart = {});
