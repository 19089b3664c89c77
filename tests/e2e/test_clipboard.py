# SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Taking a text from another program into a name field: what it copied arrives, by Ctrl+V, by
the middle button and by "Einfügen" in the field's context menu, and what it drags arrives
where it is dropped. A paste asks the owner once for its formats and once for the text. From an
owner that never answers (stopped after it copied) a paste asks it once, and a paste from that
same owner again asks nothing; a drop from a source that never answers asks it once. An owner
that answers after Qt's wait gives its text all the same, once it comes or at the next paste.
The field keeps its text and typing goes on, and a paste is a step of undo of its own."""

import os
import subprocess
import sys
import time

import pytest

from harness import steps
from harness.processes import DEADLINE, Failure, check, wait_until

OWNER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "harness", "clipboard_owner.py")
QT_WAIT = 5  # seconds Qt waits for another program's answer


def start_owner(desktop, *argv):
    log = os.path.join(desktop.root, f"owner-{len(desktop.procs)}.log")
    with open(log, "w") as out:
        owner = desktop.spawn("clipboard owner", [sys.executable, OWNER, *argv], desktop.env,
                              stdout=out, log=log + ".err")
    try:
        wait_until(lambda: requests_or_none(log) is not None, "the owner to take the selections")
    except Failure as failure:
        with open(log + ".err") as err:
            said = err.read().strip()
        state = "running" if owner.running() else f"ended with {owner.popen.poll()}"
        raise Failure(f"{failure}: it is {state}, and said {said!r}") from None
    return log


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


def shift_insert(p, field):
    p.desktop.x("xdotool", "key", "shift+Insert")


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
    registration, _ = steps.range_of(3)  # the window steps.at_registration shows
    return [w for w in p.visible_windows() if w.title != registration]


def first_field_with(desktop, exe, typed):
    """The program at its registration window, with typed in its first name field."""
    p = steps.start(desktop, exe)
    caption = steps.at_registration(p)
    field = steps.name_fields(p, p.frame(caption), 4)[0]
    steps.type_into(p, field, typed)
    return p, caption, field


@pytest.mark.parametrize("paste", [ctrl_v, middle_click, menu_paste],
                         ids=["ctrl-v", "middle-click", "menu"])
def test_paste_from_another_program(desktop, exe, paste):
    p, caption, field = first_field_with(desktop, exe, "Anna ")
    log = start_owner(desktop, "Öztürk-Weiß")
    paste(p, field)
    wait_until(lambda: p.text(field) == "Anna Öztürk-Weiß",
               f"the pasted name (the field shows {p.text(field)!r})")
    asked = requests_or_none(log)
    check(asked == ["TARGETS", "UTF8_STRING"], f"the owner was asked {asked} by one paste")
    desktop.x("wmctrl", "-F", "-c", caption)
    p.expect_exit(0)


@pytest.mark.parametrize("paste", [ctrl_v, shift_insert, middle_click, menu_paste],
                         ids=["ctrl-v", "shift-insert", "middle-click", "menu"])
def test_undo_erased_the_name_typed_before_a_paste(desktop, exe, paste):
    """Broke: one Ctrl+Z after a paste took back the name typed before it too."""
    p, caption, field = first_field_with(desktop, exe, "Anna")
    start_owner(desktop, "xyz")
    paste(p, field)
    wait_until(lambda: p.text(field) == "Annaxyz", f"the paste (the field shows {p.text(field)!r})")
    for key, shown in (("ctrl+z", "Anna"), ("ctrl+shift+z", "Annaxyz"), ("ctrl+z", "Anna"),
                       ("ctrl+z", "")):
        desktop.x("xdotool", "key", key)
        wait_until(lambda: p.text(field) == shown,
                   f"{shown!r} after {key} (the field shows {p.text(field)!r})")
    desktop.x("wmctrl", "-F", "-c", caption)
    p.expect_exit(0)


def test_paste_undoes_as_in_a_plain_line_edit(desktop, exe):
    """The field's paste and undo beside a plain QLineEdit's, by every way to paste, on this X
    server with its selection and window manager: the in-process case, run here."""
    tests = os.path.join(os.path.dirname(os.path.dirname(exe)), "tests", "gui", "tst_toolkit")
    if not os.access(tests, os.X_OK):
        pytest.skip("no in-process tests were built beside this program")
    env = dict(desktop.env, QT_QPA_PLATFORM="xcb")
    run = subprocess.run([tests, "pasteJoinedTheTypedNamesUndo"], env=env, capture_output=True,
                         text=True, timeout=DEADLINE + 60)
    summary = [l for l in run.stdout.splitlines() if l.startswith(("FAIL", "SKIP", "Totals"))]
    check(run.returncode == 0, f"tst_toolkit ended with {run.returncode}:\n{run.stdout[-4000:]}")
    check(not any(l.startswith("SKIP") for l in summary), "cases skipped:\n" + "\n".join(summary))


@pytest.mark.parametrize("paste", [ctrl_v, middle_click, menu_with_nothing_to_paste],
                         ids=["ctrl-v", "middle-click", "menu"])
def test_silent_owner_was_asked_three_times(desktop, exe, paste):
    """Broke: Qt asked a silent owner three times per paste, the window frozen 5 s each time."""
    p, caption, field = first_field_with(desktop, exe, "Anna")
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


@pytest.mark.parametrize("paste", [ctrl_v, middle_click], ids=["ctrl-v", "middle-click"])
@pytest.mark.parametrize("late", [3, 6])
def test_once_slow_owner_lost_every_paste(desktop, exe, paste, late):
    """Broke: an owner that answered the text after Qt's 5 s wait, once, gave no paste of that
    copy anything, not even when it answered at once."""
    p, caption, field = first_field_with(desktop, exe, "Anna")
    log = start_owner(desktop, "--late", str(late), "xyz")
    paste(p, field)
    wait_until(lambda: p.text(field) == "Annaxyz",
               f"the text {late} s late (the field shows {p.text(field)!r})",
               timeout=DEADLINE + late)
    for shown in ("Annaxyzxyz", "Annaxyzxyzxyz"):
        paste(p, field)
        wait_until(lambda: p.text(field) == shown,
                   f"the text pasted again (the field shows {p.text(field)!r})")
    asked = requests_or_none(log)
    # Qt keeps the formats; what came after its wait is kept too.
    check(asked == ["TARGETS"] + ["UTF8_STRING"] * (3 if late < QT_WAIT else 1),
          f"the owner was asked {asked}")
    desktop.x("wmctrl", "-F", "-c", caption)
    p.expect_exit(0)


def test_late_text_goes_where_the_next_paste_is(desktop, exe):
    """A text that comes once the field has lost the keyboard goes nowhere until the next paste
    of that copy, which gets it."""
    p, caption, field = first_field_with(desktop, exe, "Anna")
    second = steps.name_fields(p, p.frame(caption), 4)[1]
    start_owner(desktop, "--late", "6", "xyz")
    ctrl_v(p, field)
    desktop.x("xdotool", "key", "Tab")  # taken once Qt has given up waiting
    wait_until(lambda: p.focused(second), "Tab to reach Spieler 2", timeout=DEADLINE + QT_WAIT)
    ctrl_v(p, second)
    wait_until(lambda: p.text(second) == "xyz",
               f"the late text in Spieler 2 (it shows {p.text(second)!r})", timeout=DEADLINE + 6)
    check(p.text(field) == "Anna", f"Spieler 1 shows {p.text(field)!r}")
    desktop.x("wmctrl", "-F", "-c", caption)
    p.expect_exit(0)


def test_owner_that_never_answers_the_text_waited_for_once(desktop, exe):
    """An owner that lists its formats but never gives the text costs one wait per copy."""
    p, caption, field = first_field_with(desktop, exe, "Anna")
    log = start_owner(desktop, "--late", "never", "xyz")
    for typed in ("x", "y"):
        ctrl_v(p, field)
        desktop.x("xdotool", "type", typed)
        wait_until(lambda: p.text(field).endswith(typed),
                   f"{typed!r} typed after the paste (it shows {p.text(field)!r})")
    asked = requests_or_none(log)
    check(asked == ["TARGETS", "UTF8_STRING"], f"the owner was asked {asked}")
    check(p.text(field) == "Annaxy", f"the field shows {p.text(field)!r}")
    desktop.x("wmctrl", "-F", "-c", caption)
    p.expect_exit(0)


def drop_from_source(desktop, p, caption, field, *text):
    """Has another program drag text onto the field and drop it; returns the source's log once
    the program has told it whether it took the drop."""
    x, y = p.center(field)
    log = start_owner(desktop, "--drop", str(p.only_window(caption).id), str(x), str(y), *text)
    # Long enough to count the requests of a program that waits for each in turn.
    wait_until(lambda: finished(log) is not None, "the program to finish the drop",
               timeout=DEADLINE + 3 * QT_WAIT)
    return log


def test_drop_from_another_program(desktop, exe):
    p, caption, field = first_field_with(desktop, exe, "Anna ")
    log = drop_from_source(desktop, p, caption, field, "Öztürk-Weiß")
    check(p.text(field) == "Anna Öztürk-Weiß", f"the field shows {p.text(field)!r}")
    check(finished(log) == "1", "the program did not say it took the drop")
    desktop.x("wmctrl", "-F", "-c", caption)
    p.expect_exit(0)


def test_silent_drag_source_was_asked_twice(desktop, exe):
    """Broke: Qt asked a silent drag source for two formats in turn, the window frozen 5 s each."""
    p, caption, field = first_field_with(desktop, exe, "Anna")
    log = drop_from_source(desktop, p, caption, field)
    asked = requests_or_none(log)
    check(len(asked) == 1, f"the source was asked {asked} by one drop")
    check(finished(log) == "0", "the program said it took a drop that brought nothing")
    desktop.x("xdotool", "type", "x")
    wait_until(lambda: p.text(field) == "Annax", f"'x' typed (it shows {p.text(field)!r})")
    desktop.x("wmctrl", "-F", "-c", caption)
    p.expect_exit(0)
