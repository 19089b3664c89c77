# SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""A clipboard owner for the tests: it owns CLIPBOARD and PRIMARY and prints one line per
request it receives (the target asked for), after "owning" once it owns both. Given a text, it
answers as a program that copied it does (TARGETS, UTF8_STRING); without one it answers
nothing, as a program stopped after copying."""

import sys

from Xlib import X, Xatom, display
from Xlib.protocol import event as events

d = display.Display()
text = sys.argv[1].encode() if len(sys.argv) > 1 else None
window = d.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
targets, utf8 = d.intern_atom("TARGETS"), d.intern_atom("UTF8_STRING")
for name in ("CLIPBOARD", "PRIMARY"):
    window.set_selection_owner(d.intern_atom(name), X.CurrentTime)
d.sync()
print("owning", flush=True)
while True:
    request = d.next_event()
    if request.type != X.SelectionRequest:
        continue
    print(d.get_atom_name(request.target), flush=True)
    if text is None:
        continue
    prop = request.property or request.target
    if request.target == targets:
        request.requestor.change_property(prop, Xatom.ATOM, 32, [targets, utf8])
    elif request.target == utf8:
        request.requestor.change_property(prop, utf8, 8, text)
    else:
        prop = X.NONE
    request.requestor.send_event(events.SelectionNotify(
        time=request.time, requestor=request.requestor, selection=request.selection,
        target=request.target, property=prop))
    d.flush()
