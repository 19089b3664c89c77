// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Tavorin: the program entry. It takes no arguments and reads no configuration of its own.

#include "app/program.h"

int main() {
    RunProgram();
}
