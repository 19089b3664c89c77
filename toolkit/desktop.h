// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the program does because it runs on a Linux desktop, and nowhere else: which platform
// Qt uses, what Qt may say on stderr, which folders, files and services of the session Qt may
// touch, the session manager's hints, the end of the display, and what task bars show (icon
// name, icon, desktop entry).

#include <QString>

class QWidget;

namespace Desktop {

// Before the Qt application exists. Picks X11, as XWayland on a Wayland desktop, unless
// QT_QPA_PLATFORM names a platform; without a display, or when the X server refuses the
// connection, it says so in one German line and ends with 1. Holds Qt's messages back until
// Started(): if the X server cannot be reached, that one line is all the user reads. Keeps the
// desktop's platform theme and native dialogs out, and has Qt and libdbus create no runtime
// folder and start no session bus.
void Prepare();

// Once the Qt application exists: releases the held messages, lets the program go on when the
// session manager dies, tells the session manager not to start the program again at the next
// login, and gives the windows the program's icon and the name of its desktop entry.
void Started();

// Called from the process's end when the X connection broke (server gone, xkill), instead of
// Qt's English farewell and exit code 1; from then on Qt says nothing. The process then ends
// with 0.
void OnConnectionLost(void (*lost)());

// The name every window carries as its icon name, which task bars show in place of the
// caption: the program's title. SetUpWindow gives a window's native window what it needs
// before it is mapped.
void SetIconName(const QString& name);
void SetUpWindow(QWidget* window);

// Before Qt's file dialog is made: it would read its last state from Qt's settings file
// (QtProject.conf, the user's and the system's) and write it back. Afterwards Qt looks for
// its settings where no file can be; the program keeps and reads none.
void KeepQtSettingsAway();

} // namespace Desktop
