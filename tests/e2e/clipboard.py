# SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Taking a text from another program into a name field: what it copied arrives, by Ctrl+V, by
the middle button and by "Einfügen" in the field's context menu, and what it drags arrives
where it is dropped. A paste asks the owner once for its formats and once for the text. From an
owner that never answers (stopped after it copied) a paste asks it once, and a paste from that
same owner again asks nothing; a drop from a source that never answers asks it once. The field
keeps its text and typing goes on."""

import os
import sys
import time

import desktop
import steps
from desktop import DEADLINE, check, wait_until

OWNER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "clipboard_owner.py")
TITLE = "3 bis 4 Spieler"
QT_WAIT = 5  # seconds Qt waits for another program's answer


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
        registration = steps.choose(p, TITLE)
        field = steps.name_fields(p, registration, 4)[0]
        steps.type_into(p, field, "Anna ")
        log = start_owner(d, "Öztürk-Weiß")
        paste(p, field)
        wait_until(lambda: p.text(field) == "Anna Öztürk-Weiß",
                   f"the pasted name (the field shows {p.text(field)!r})")
        asked = requests_or_none(log)
        check(asked == ["TARGETS", "UTF8_STRING"], f"the owner was asked {asked} by one paste")
        d.x("wmctrl", "-F", "-c", TITLE)
        p.expect_exit(0)
    return case


def paste_from_silent_owner(paste):
    # Regression: Qt asked a silent owner three times per paste, each time waiting its 5 s,
    # and the window stood frozen for 15 s.
    def case(d, exe):
        p = steps.start(d, exe)
        registration = steps.choose(p, TITLE)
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
        d.x("wmctrl", "-F", "-c", TITLE)
        p.expect_exit(0)
    return case


def drop_from_source(d, p, field, *text):
    """Has another program drag text onto the field and drop it; returns the source's log once
    the program has told it whether it took the drop."""
    x, y = p.center(field)
    log = start_owner(d, "--drop", str(p.only_window(TITLE).id), str(x), str(y), *text)
    # Long enough to count the requests of a program that waits for each in turn.
    wait_until(lambda: finished(log) is not None, "the program to finish the drop",
               timeout=DEADLINE + 3 * QT_WAIT)
    return log


def drop_from_another_program(d, exe):
    p = steps.start(d, exe)
    field = steps.name_fields(p, steps.choose(p, TITLE), 4)[0]
    steps.type_into(p, field, "Anna ")
    log = drop_from_source(d, p, field, "Öztürk-Weiß")
    check(p.text(field) == "Anna Öztürk-Weiß", f"the field shows {p.text(field)!r}")
    check(finished(log) == "1", "the program did not say it took the drop")
    d.x("wmctrl", "-F", "-c", TITLE)
    p.expect_exit(0)


def drop_from_silent_source(d, exe):
    # Regression: Qt asked a drag source that never answers for two formats in turn, each time
    # waiting its 5 s, and the window stood frozen for 10 s.
    p = steps.start(d, exe)
    field = steps.name_fields(p, steps.choose(p, TITLE), 4)[0]
    steps.type_into(p, field, "Anna")
    log = drop_from_source(d, p, field)
    asked = requests_or_none(log)
    check(len(asked) == 1, f"the source was asked {asked} by one drop")
    check(finished(log) == "0", "the program said it took a drop that brought nothing")
    d.x("xdotool", "type", "x")
    wait_until(lambda: p.text(field) == "Annax", f"'x' typed (it shows {p.text(field)!r})")
    d.x("wmctrl", "-F", "-c", TITLE)
    p.expect_exit(0)


def owner_log(log):
    with open(log) as f:
        lines = f.read().splitlines()
    return lines if lines[:1] == ["owning"] else None


def requests_or_none(log):
    lines = owner_log(log)
    return None if lines is None else [l.split(" ", 1)[1] for l in lines if l.startswith("asked ")]


def finished(log):
    """Whether the program took the drop ("1") or not ("0"), or None until it says."""
    told = [l.split()[1] for l in owner_log(log) or [] if l.startswith("finished ")]
    return told[0] if told else None


def ctrl_v(p, field):
    p.desktop.x("xdotool", "key", "ctrl+v")


def middle_click(p, field):
    x, y = p.center(field)
    p.desktop.x("xdotool", "mousemove", str(x), str(y), "click", "2")


def menu_paste(p, field):
    """The field's context menu, and in it "Einfügen" by its access key."""
    open_menu(p, field)
    p.desktop.x("xdotool", "key", "udiaeresis")
    wait_until(lambda: not menus(p), "the context menu to close")


def menu_with_nothing_to_paste(p, field):
    """The field's context menu, whose "Einfügen" does nothing then; Escape closes it."""
    open_menu(p, field)
    p.desktop.x("xdotool", "key", "udiaeresis")
    deadline = time.monotonic() + 0.5
    while time.monotonic() < deadline:
        check(menus(p), "\"Einfügen\" took its key with nothing to paste")
        time.sleep(0.05)
    p.desktop.x("xdotool", "key", "Escape")
    wait_until(lambda: not menus(p), "the context menu to close")


def open_menu(p, field):
    x, y = p.center(field)
    p.desktop.x("xdotool", "mousemove", str(x), str(y), "click", "3")
    # Long enough to count the requests of a program that waits for each in turn.
    wait_until(lambda: menus(p), "the context menu", timeout=DEADLINE + 3 * QT_WAIT)


def menus(p):
    return [w for w in p.visible_windows() if w.title != TITLE]


CASES = [
    ("ctrl-v-from-another-program", paste_from_owner(ctrl_v)),
    ("middle-click-from-another-program", paste_from_owner(middle_click)),
    ("menu-from-another-program", paste_from_owner(menu_paste)),
    ("ctrl-v-from-silent-owner", paste_from_silent_owner(ctrl_v)),
    ("middle-click-from-silent-owner", paste_from_silent_owner(middle_click)),
    ("menu-from-silent-owner", paste_from_silent_owner(menu_with_nothing_to_paste)),
    ("drop-from-another-program", drop_from_another_program),
    ("drop-from-silent-source", drop_from_silent_source),
]

if __name__ == "__main__":
    sys.exit(desktop.run(CASES))
