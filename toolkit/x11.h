// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the program needs of X11 beyond Qt, through a connection of Qt's or of its own. On any
// other platform, all but X11DisplayReachable do nothing.

#include <QByteArray>

#include <vector>

class QWidget;

// Whether the application's X connection has broken: the server ended, or a client such as
// xkill closed the connection. False when the application does not run on X11.
bool X11ConnectionBroken();

// Xlib's Display of the application's X connection, or null.
void* X11XlibDisplay();

// Whether the X server that DISPLAY names accepts a connection, authorisation included.
bool X11DisplayReachable();

// Whether an event Qt's X11 plugin is about to handle (an xcb_generic_event_t) is XInput 2's
// word that an input device changed its classes, as XWayland says when a pointer or touch
// device appears. Qt sets up a device it does not know yet from it, without its master
// device, and Qt 6.8 and later then crash looking up the master's seat. A device that
// appears comes with a hierarchy event as well, from which Qt sets it up soundly.
bool X11DeviceClassesChanged(const void* xcbEvent);

// The master devices that an event Qt's X11 plugin is about to handle says were removed: XInput
// 2's word that the device hierarchy changed, with the master's removal among the changes.
// From Qt 6.8 on, the plugin then deletes every device that has gone, in the order it learnt
// of them, while the owner of each slave is the master it first had: a master deleted with its
// slaves takes them along, before their own deletion comes. Empty for any other event.
std::vector<int> X11MastersRemoved(const void* xcbEvent);

// Sets the ICCCM icon name (WM_ICON_NAME, Latin-1), which Qt leaves unset; task bars read it
// when no _NET_WM_ICON_NAME is set.
void SetX11IconName(QWidget* window, const QByteArray& latin1);
