# SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Owns org.a11y.Bus on a session bus and answers as at-spi-bus-launcher does, with the address
of an accessibility bus and accessibility switched on; prints a line once it owns the name.

    python3 accessibility_service.py SESSION-BUS-ADDRESS ACCESSIBILITY-BUS-ADDRESS"""

import sys

from gi.repository import Gio, GLib

session, address = sys.argv[1], sys.argv[2]
node = Gio.DBusNodeInfo.new_for_xml('''<node>
  <interface name="org.a11y.Bus">
    <method name="GetAddress"><arg type="s" direction="out"/></method>
  </interface>
  <interface name="org.a11y.Status">
    <property name="IsEnabled" type="b" access="read"/>
    <property name="ScreenReaderEnabled" type="b" access="read"/>
  </interface>
</node>''')
bus = Gio.DBusConnection.new_for_address_sync(
    session, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
    | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)


def call(connection, sender, path, interface, method, parameters, invocation):
    invocation.return_value(GLib.Variant("(s)", (address,)))


def get(connection, sender, path, interface, name):
    return GLib.Variant("b", True)


for interface in node.interfaces:
    bus.register_object("/org/a11y/bus", interface, call, get, None)
owned = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                      "RequestName", GLib.Variant("(su)", ("org.a11y.Bus", 0)),
                      GLib.VariantType("(u)"), Gio.DBusCallFlags.NONE, 3000, None)
print("owned", owned.unpack()[0], flush=True)
GLib.MainLoop().run()
