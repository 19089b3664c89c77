# SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Another program for the tests, which holds a text for the program to take.

    clipboard_owner.py [TEXT]                     owns CLIPBOARD and PRIMARY
    clipboard_owner.py --late SECONDS TEXT        the same, but answers the first request for
                                                  the text only after SECONDS ("never": not at
                                                  all), as a busy program does
    clipboard_owner.py --drop WINDOW X Y [TEXT]   drags onto the window WINDOW at the screen
                                                  point X, Y, and drops (XDND)

It prints "owning" once it owns its selections, then "asked TARGET" for each request it
receives, and after a drop "finished 1" or "finished 0" as the target tells that it took the
drop or not. Given a text, it answers as a program that copied it does (TARGETS, UTF8_STRING,
and for a drop the types a GTK program offers); without one it answers nothing, as a program
stopped after copying, or in the middle of a drag."""

import sys
import time

from Xlib import X, Xatom, display
from Xlib.protocol import event as events

XDND_VERSION = 5

d = display.Display()
args = sys.argv[1:]
target = None
late = None  # seconds before the first answer with the text; inf: never
if args[:1] == ["--late"]:
    late, args = float("inf") if args[1] == "never" else float(args[1]), args[2:]
if args[:1] == ["--drop"]:
    target, point, args = int(args[1], 0), (int(args[2]), int(args[3])), args[4:]
text = args[0].encode() if args else None
atom = d.intern_atom
window = d.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
targets, utf8 = atom("TARGETS"), atom("UTF8_STRING")
texts = [atom("text/plain;charset=utf-8"), utf8, atom("text/plain")]
selections = ["XdndSelection"] if target else ["CLIPBOARD", "PRIMARY"]
for name in selections:
    window.set_selection_owner(atom(name), X.CurrentTime)
d.sync()
print("owning", flush=True)


def xdnd(message, *data):
    d.create_resource_object("window", target).send_event(events.ClientMessage(
        window=target, client_type=atom(message),
        data=(32, [window.id, *data, *[0] * (4 - len(data))])))
    d.flush()


if target:
    xdnd("XdndEnter", XDND_VERSION << 24, *texts)
    xdnd("XdndPosition", 0, point[0] << 16 | point[1], X.CurrentTime, atom("XdndActionCopy"))

while True:
    e = d.next_event()
    if e.type == X.ClientMessage and e.client_type == atom("XdndStatus"):
        if e.data[1][1] & 1:
            xdnd("XdndDrop", 0, X.CurrentTime)
        else:
            xdnd("XdndLeave")
            print("finished 0", flush=True)
    elif e.type == X.ClientMessage and e.client_type == atom("XdndFinished"):
        print(f"finished {e.data[1][1] & 1}", flush=True)
    if e.type != X.SelectionRequest:
        continue
    print("asked", d.get_atom_name(e.target), flush=True)
    if text is None:
        continue
    prop = e.property or e.target
    if e.target == targets:
        e.requestor.change_property(prop, Xatom.ATOM, 32, [targets, utf8])
    elif e.target in texts:
        if late == float("inf"):
            continue
        if late is not None:
            time.sleep(late)  # busy: no other request is answered meanwhile either
            late = None
        e.requestor.change_property(prop, e.target, 8, text)
    else:
        prop = X.NONE
    e.requestor.send_event(events.SelectionNotify(
        time=e.time, requestor=e.requestor, selection=e.selection, target=e.target,
        property=prop))
    d.flush()
