# SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Pasting into a name field from another program: what it copied arrives, by Ctrl+V and by
the middle button; from an owner that never answers (stopped after it copied) the paste asks
it once, as one paste needs, and a paste from that same owner again asks nothing; the field
keeps its text and typing goes on."""

import os
import sys

import pytest

from harness import steps
from harness.processes import check, wait_until

OWNER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "harness", "clipboard_owner.py")


def start_owner(desktop, *argv):
    log = os.path.join(desktop.root, f"owner-{len(desktop.procs)}.log")
    with open(log, "w") as out:
        desktop.spawn("clipboard owner", [sys.executable, OWNER, *argv], desktop.env,
                      stdout=out, log=log + ".err")
    wait_until(lambda: requests_or_none(log) is not None, "the owner to take the selections")
    return log


def requests_or_none(log):
    with open(log) as f:
        text = f.read()
    return text.split()[1:] if text.startswith("owning") else None


def ctrl_v(p, field):
    p.desktop.x("xdotool", "key", "ctrl+v")


def middle_click(p, field):
    x, y = p.center(field)
    p.desktop.x("xdotool", "mousemove", str(x), str(y), "click", "2")


PASTES = pytest.mark.parametrize("paste", [ctrl_v, middle_click], ids=["ctrl-v", "middle-click"])


@PASTES
def test_paste_from_another_program(desktop, exe, paste):
    p = steps.start(desktop, exe)
    caption = steps.at_registration(p)
    field = steps.name_fields(p, p.frame(caption), 4)[0]
    steps.type_into(p, field, "Anna ")
    start_owner(desktop, "Öztürk-Weiß")
    paste(p, field)
    wait_until(lambda: p.text(field) == "Anna Öztürk-Weiß",
               f"the pasted name (the field shows {p.text(field)!r})")
    desktop.x("wmctrl", "-F", "-c", caption)
    p.expect_exit(0)


@PASTES
def test_silent_owner_asked_three_times(desktop, exe, paste):
    """Broke: Qt asked a silent owner three times per paste, the window frozen 5 s each time."""
    p = steps.start(desktop, exe)
    caption = steps.at_registration(p)
    field = steps.name_fields(p, p.frame(caption), 4)[0]
    steps.type_into(p, field, "Anna")
    log = start_owner(desktop)
    for typed in ("x", "y"):
        paste(p, field)
        # Typing reaches the field once the paste has given up.
        desktop.x("xdotool", "type", typed)
        wait_until(lambda: p.text(field).endswith(typed),
                   f"{typed!r} typed after the paste (it shows {p.text(field)!r})")
        asked = requests_or_none(log)
        check(len(asked) == 1, f"the owner was asked {asked} by the pastes so far")
    check(p.text(field) == "Annaxy", f"the field shows {p.text(field)!r}")
    desktop.x("wmctrl", "-F", "-c", caption)
    p.expect_exit(0)
