// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Creates the program's fifteen windows through the application, in their fixed order: the
// selection window first, as the main window, then a hidden registration and pairing window
// for every group size.
void CreateStartupWindows();
