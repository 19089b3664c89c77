# SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Pasting into a name field from another program: what it copied arrives, by Ctrl+V and by
the middle button; from an owner that never answers (stopped after it copied) the paste asks
it once, as one paste needs, and a paste from that same owner again asks nothing; the field
keeps its text and typing goes on."""

import os
import subprocess
import sys

import desktop
import steps
from desktop import check, wait_until

OWNER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "clipboard_owner.py")


def start_owner(d, *argv):
    log = os.path.join(d.root, f"owner-{len(d.procs)}.log")
    with open(log, "w") as out:
        d.spawn("clipboard owner", [sys.executable, OWNER, *argv], d.env, stdout=out,
                log=log + ".err")
    wait_until(lambda: requests_or_none(log) is not None, "the owner to take the selections")
    return log


def paste_from_owner(paste):
    def case(d, exe):
        p = steps.start(d, exe)
        registration = steps.choose(p, "3 bis 4 Spieler")
        field = steps.name_fields(p, registration, 4)[0]
        steps.type_into(p, field, "Anna ")
        start_owner(d, "Öztürk-Weiß")
        paste(p, field)
        wait_until(lambda: p.text(field) == "Anna Öztürk-Weiß",
                   f"the pasted name (the field shows {p.text(field)!r})")
        d.x("wmctrl", "-F", "-c", "3 bis 4 Spieler")
        p.expect_exit(0)
    return case


def paste_from_silent_owner(paste):
    # Regression: Qt asked a silent owner three times per paste, each time waiting its 5 s,
    # and the window stood frozen for 15 s.
    def case(d, exe):
        p = steps.start(d, exe)
        registration = steps.choose(p, "3 bis 4 Spieler")
        field = steps.name_fields(p, registration, 4)[0]
        steps.type_into(p, field, "Anna")
        log = start_owner(d)
        for typed in ("x", "y"):
            paste(p, field)
            # Typing reaches the field once the paste has given up.
            d.x("xdotool", "type", typed)
            wait_until(lambda: p.text(field).endswith(typed),
                       f"{typed!r} typed after the paste (it shows {p.text(field)!r})")
            asked = requests_or_none(log)
            check(len(asked) == 1, f"the owner was asked {asked} by the pastes so far")
        check(p.text(field) == "Annaxy", f"the field shows {p.text(field)!r}")
        d.x("wmctrl", "-F", "-c", "3 bis 4 Spieler")
        p.expect_exit(0)
    return case


def requests_or_none(log):
    with open(log) as f:
        text = f.read()
    return text.split()[1:] if text.startswith("owning") else None


def ctrl_v(p, field):
    p.desktop.x("xdotool", "key", "ctrl+v")


def middle_click(p, field):
    x, y = p.center(field)
    p.desktop.x("xdotool", "mousemove", str(x), str(y), "click", "2")


CASES = [
    ("ctrl-v-from-another-program", paste_from_owner(ctrl_v)),
    ("middle-click-from-another-program", paste_from_owner(middle_click)),
    ("ctrl-v-from-silent-owner", paste_from_silent_owner(ctrl_v)),
    ("middle-click-from-silent-owner", paste_from_silent_owner(middle_click)),
]

if __name__ == "__main__":
    sys.exit(desktop.run(CASES))
