# SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The windows as the window system and a screen reader see them: titles, class, what each
window holds, that exactly one window shows at every step and the selection window never
comes back, and that a key pressed twice in quick succession opens only one window."""

import contextlib
import re
import time

import pytest

from harness import steps
from harness.icon import expect_icon
from harness.processes import check, wait_until

CLASS = "Tavorin"
MWM_HINTS_FUNCTIONS = 1
MWM_FUNC_ALL = 0x01
MWM_FUNC_CLOSE = 0x20


def close_announced(window):
    hints = window.motif
    if not hints or not hints[0] & MWM_HINTS_FUNCTIONS:
        return True  # no hints: every function allowed
    functions = hints[1]
    if functions & MWM_FUNC_ALL:  # "all but the ones listed"
        return not functions & MWM_FUNC_CLOSE
    return bool(functions & MWM_FUNC_CLOSE)


def expect_class(window, desktop):
    check(len(window.wm_class) == 2 and window.wm_class[1] == CLASS,
          f"{window.title!r} has WM_CLASS {window.wm_class}, expected class {CLASS!r}")
    # Task bars show the icon name: the program's, while the caption stays the window's.
    props = desktop.x("xprop", "-id", str(window.id), "WM_NAME", "WM_ICON_NAME",
                      "_NET_WM_ICON_NAME")
    found = dict(re.findall(r'^(\w+)\(\w+\) = "(.*)"$', props, re.M))
    want = {"WM_NAME": window.title, "WM_ICON_NAME": CLASS, "_NET_WM_ICON_NAME": CLASS}
    check(found == want, f"{window.title!r}: {found}, expected {want}")


def button_names(program, root):
    return [b.get_name() for b in program.find_all(root, "PUSH_BUTTON")]


def expect_clock(program, frame):
    for description in ("Datum", "Uhrzeit"):
        program.find(frame, "LABEL", description=description)


@pytest.mark.parametrize("caption, n", steps.RANGES,
                         ids=[f"range-{n}" for _, n in steps.RANGES])
def test_range(desktop, exe, caption, n):
    p = steps.start(desktop, exe)
    selection = p.only_window("Auswahl")
    expect_class(selection, desktop)

    registration = steps.choose(p, caption, how="click")
    window = p.only_window(caption)
    expect_class(window, desktop)
    names = [f.get_name() for f in p.find_all(registration, "TEXT")]
    check(names == [f"Spieler {k}" for k in range(1, n + 1)], f"name fields {names}")
    expect_clock(p, registration)
    if caption == steps.WITH_MENU:
        check(button_names(p, registration) == ["Namen bestätigen"],
              f"buttons {button_names(p, registration)}")
        menu = p.find(registration, "MENU_ITEM", "Datei")
        items = [(i.get_name(), p.Atspi.Action.get_key_binding(i, 0))
                 for i in p.find_all(menu, "MENU_ITEM")]
        check(items == [("Neu", "Ctrl+N"), ("Öffnen", "Ctrl+F"),
                        ("Speichern unter", "Ctrl+S"), ("Beenden", "Ctrl+B")],
              f"menu Datei holds {items}")
    else:
        check(button_names(p, registration) == ["Namen bestätigen", "Namen löschen",
                                               "Abbrechen"],
              f"buttons {button_names(p, registration)}")
        check(not p.find_all(registration, "MENU_BAR"), "a menu bar where none belongs")

    frame = steps.confirm(p, registration)
    window = p.only_window("Paarungen")
    expect_class(window, desktop)
    check(not close_announced(window),
          f"the pairing window announces a close box: _MOTIF_WM_HINTS {window.motif}")
    pairing = steps.Pairing(p, frame, n)  # finds every board field and button
    check(len(p.find_all(frame, "TEXT")) == n, "board fields beyond the group size")
    check(button_names(p, frame) == [f"{k}. Runde" for k in range(1, n)] + ["Beenden"],
          f"buttons {button_names(p, frame)}")
    check(pairing.heading.get_name() == "1. Runde",
          f"heading {pairing.heading.get_name()!r}")
    pairing.finish()


def expect_clock_running(program, frame):
    """The date and time as a German user reads them, from the clock the program runs on,
    and the time going on."""
    date = program.find(frame, "LABEL", description="Datum")
    clock = program.find(frame, "LABEL", description="Uhrzeit")
    shown = date.get_name()
    today = {time.strftime("%d.%m.%Y", time.localtime(time.time() + s)) for s in (-5, 0, 5)}
    check(shown in today, f"date label {shown!r}, expected one of {sorted(today)}")
    first = clock.get_name()
    check(re.fullmatch(r"\d\d:\d\d:\d\d", first), f"time label {first!r}")
    wait_until(lambda: clock.get_name() != first, f"the time label {first!r} to tick")
    later = clock.get_name()
    check(re.fullmatch(r"\d\d:\d\d:\d\d", later), f"time label {later!r} after a tick")
    h, m, s = map(int, later.split(":"))
    now = time.localtime()
    drift = abs((h * 3600 + m * 60 + s) - (now.tm_hour * 3600 + now.tm_min * 60 + now.tm_sec))
    check(min(drift, 86400 - drift) < 60, f"time label {later!r} at {time.strftime('%X')}")


def test_selection_window(desktop, exe):
    p = steps.start(desktop, exe)
    expect_icon(desktop, p.only_window("Auswahl"))
    frame = p.frame("Auswahl")
    group = p.find(frame, "PANEL", "Anzahl der Spieler")
    captions = button_names(p, group)
    check(captions == [c for c, _ in steps.RANGES], f"range buttons {captions}")
    check(button_names(p, frame) == captions, "buttons outside the group box")
    expect_clock_running(p, frame)
    # Each window has a clock of its own, which must run once that window shows.
    expect_clock_running(p, steps.choose(p, steps.range_of(16)[0]))
    desktop.x("wmctrl", "-F", "-c", steps.range_of(16)[0])
    p.expect_exit(0)


def test_selection_stays_hidden(desktop, exe):
    # Every control of the 3-4 players windows, pressed once; the selection must not return.
    p = steps.start(desktop, exe)
    caption, _ = steps.range_of(3)
    registration = steps.choose(p, caption)
    fields = steps.name_fields(p, registration, 4)
    for field, name in zip(fields, ("Erika", "Ömer", "Ute", "Karl")):
        steps.type_into(p, field, name)
    steps.act(p, p.find(registration, "PUSH_BUTTON", "Namen löschen"), "click")
    wait_until(lambda: all(p.text(f) == "" for f in fields), "Namen löschen to empty the fields")
    p.only_window(caption)
    steps.type_into(p, fields[1], "Ida")

    pairing = steps.Pairing(p, steps.confirm(p, registration), 4)
    got = pairing.boards()
    check(got == [("", steps.BYE), ("Ida", "")], f"round 1 after Namen löschen: {got}")
    for k in (1, 2, 3, 2):
        pairing.show_round(k)
    pairing.finish()


def test_selection_stays_hidden_with_menu(desktop, exe):
    # The same for the 5-6 players window, whose file menu and dialogs open other windows;
    # they leave the names alone, and "Neu" (Ctrl+N) empties them.
    p = steps.start(desktop, exe)
    caption = steps.WITH_MENU
    registration = steps.choose(p, caption)
    fields = steps.name_fields(p, registration, 6)
    steps.type_into(p, fields[0], "Dora")
    p.click(p.find(registration, "MENU_ITEM", "Datei"))
    wait_until(lambda: len(p.visible_windows()) == 2, "the Datei menu to open")
    desktop.x("xdotool", "key", "Escape")
    p.only_window(caption)
    for key, title in (("ctrl+f", "Öffnen"), ("ctrl+s", "Speichern unter")):
        desktop.x("xdotool", "key", key)
        p.shown_with(caption, title)
        desktop.x("xdotool", "key", "Escape")
        p.only_window(caption)
    check(p.text(fields[0]) == "Dora", f"Spieler 1 holds {p.text(fields[0])!r} after the dialogs")
    desktop.x("xdotool", "key", "ctrl+n")
    wait_until(lambda: p.text(fields[0]) == "", "Ctrl+N to empty Spieler 1")
    p.only_window(caption)
    steps.type_into(p, fields[5], "Emil")

    pairing = steps.Pairing(p, steps.confirm(p, registration), 6)
    got = pairing.boards()
    check(got == [("", "Emil"), ("", ""), ("", "")], f"round 1 after Neu: {got}")
    pairing.show_round(5)
    got = pairing.boards()
    check(got == [("", "Emil"), ("", ""), ("", "")], f"round 5 after Neu: {got}")
    pairing.finish()


def focused_field(program, frame):
    fields = [f for f in program.find_all(frame, "TEXT") if program.focused(f)]
    return fields[0] if len(fields) == 1 else None


@pytest.mark.parametrize("players", [4, 6], ids=["double-space-4", "double-space-6"])
def test_double_space_opened_twice(desktop, exe, players):
    """Broke: two Spaces queued on a button opened the window it leads to twice."""
    caption, n = steps.range_of(players)
    p = steps.start(desktop, exe)
    # Both presses queued on the range button before the first can have opened anything.
    p.focus(p.find(p.frame("Auswahl"), "PUSH_BUTTON", caption))
    with p.frozen():
        desktop.x("xdotool", "key", "space", "space")
    p.only_window(caption)
    registration = p.frame(caption)
    # Keys reach the program in order: once a later key has arrived in the new window,
    # the second Space has been handled.
    field = wait_until(lambda: focused_field(p, registration), "focus in a name field")
    desktop.x("xdotool", "type", "x")
    wait_until(lambda: p.text(field) == "x", "the typed x")
    titles = [w.title for w in p.windows()]
    check(titles.count(caption) == 1, f"windows of the program: {titles}")
    check(len([f for f in p.frames() if f.get_name() == caption]) == 1,
          "more than one registration window shows")

    p.focus(p.find(registration, "PUSH_BUTTON", "Namen bestätigen"))
    with p.frozen():
        desktop.x("xdotool", "key", "space", "space")
    p.only_window("Paarungen")
    pairing = steps.Pairing(p, p.frame("Paarungen"), n)
    p.focus(pairing.button("2. Runde"))
    desktop.x("xdotool", "key", "space")
    wait_until(lambda: pairing.heading.get_name() == "2. Runde", "the 2. Runde heading")
    titles = [w.title for w in p.windows()]
    check(titles.count("Paarungen") == 1 and titles.count(caption) == 1,
          f"windows of the program: {titles}")
    p.only_window("Paarungen")
    pairing.finish()


def double_click(desktop, x, y, gap_ms=150):
    """A double-click at x, y whose presses the X server itself spaces by gap_ms (XTEST's
    delay). xdotool sleeps between them in its own process, so on a loaded machine the gap can
    grow past the double-click time, and the second click is then rightly a click of its own."""
    from Xlib import X
    from Xlib.ext import xtest
    d = desktop.xlib
    xtest.fake_input(d, X.MotionNotify, x=x, y=y)
    xtest.fake_input(d, X.ButtonPress, 1)
    xtest.fake_input(d, X.ButtonRelease, 1)
    xtest.fake_input(d, X.ButtonPress, 1, time=gap_ms)
    xtest.fake_input(d, X.ButtonRelease, 1)
    d.sync()


@pytest.mark.parametrize("players", [10, 12], ids=["double-click-10", "double-click-12"])
def test_double_click_pressed_through(desktop, exe, players):
    """Broke: a double-click's second click pressed what the new window had under the pointer."""
    # An ordinary double-click on a range button: the first click opens the registration
    # window at the same place, and the second lands on whatever lies under the pointer there
    # ("Namen bestätigen" for 9-10 players, "Abbrechen" for 11-12). It must press nothing.
    caption, n = steps.range_of(players)
    p = steps.start(desktop, exe)
    x, y = p.center(p.find(p.frame("Auswahl"), "PUSH_BUTTON", caption))
    double_click(desktop, x, y)
    p.only_window(caption)
    registration = p.frame(caption)
    fields = steps.name_fields(p, registration, n)
    # Input reaches the program in order: once the typed x has arrived, so has the second
    # click.
    desktop.x("xdotool", "type", "x")
    wait_until(lambda: p.text(fields[0]) == "x", "the typed x in Spieler 1")
    check(p.proc.running(), f"the program ended: exit code {p.proc.popen.poll()}")
    p.only_window(caption)
    texts = [p.text(f) for f in fields[1:]]
    check(texts == [""] * (n - 1), f"name fields {texts}")
    desktop.x("wmctrl", "-F", "-c", caption)
    p.expect_exit(0)


@contextlib.contextmanager
def cyrillic_registration(desktop, exe):
    """A Cyrillic layout alone, and the 5 to 6 players window with "Dora" typed into its first
    field, which has the keyboard: (program, caption, fields)."""
    desktop.x("setxkbmap", "ru")
    try:
        p = steps.start(desktop, exe)
        caption = steps.WITH_MENU
        registration = steps.choose(p, caption)
        fields = steps.name_fields(p, registration, 6)
        steps.fill(p, fields[:1], ["Dora"])
        p.focus(fields[0])
        yield p, caption, fields
    finally:
        desktop.x("setxkbmap", "de")


def test_access_keys_were_dead_under_cyrillic_layout(desktop, exe):
    """Broke: with a Cyrillic layout alone, Alt+D opened no "Datei", and the next letter typed
    into the field."""
    with cyrillic_registration(desktop, exe) as (p, caption, fields):
        def menu_open():
            return [w for w in p.visible_windows() if w.title != caption]

        desktop.x("xdotool", "key", "alt+Cyrillic_ve")  # the key with D on it
        wait_until(menu_open, "Alt on the D key to open \"Datei\"")
        desktop.x("xdotool", "key", "Escape", "Escape")  # the menu, then the menu bar
        wait_until(lambda: not menu_open() and p.focused(fields[0]), "the field to be back")
        check(p.text(fields[0]) == "Dora", f"Spieler 1 shows {p.text(fields[0])!r}")
        desktop.x("xdotool", "key", "alt+Cyrillic_ve")
        wait_until(menu_open, "\"Datei\" to open again")
        desktop.x("xdotool", "key", "Cyrillic_i")  # B: "Beenden" in the open menu
        p.expect_exit(0)


def test_shortcuts_were_dead_under_cyrillic_layout(desktop, exe):
    """Broke: with a Cyrillic layout alone, Ctrl+N, Ctrl+F and Ctrl+B did nothing."""
    # The file menu's shortcuts follow the physical keys (N, F, B).
    with cyrillic_registration(desktop, exe) as (p, caption, fields):
        desktop.x("xdotool", "key", "ctrl+Cyrillic_te")  # the key with N on it
        wait_until(lambda: p.text(fields[0]) == "", "Ctrl on the N key to empty Spieler 1")
        desktop.x("xdotool", "key", "ctrl+Cyrillic_a")  # F
        p.shown_with(caption, "Öffnen")
        desktop.x("xdotool", "key", "Escape")
        p.only_window(caption)
        desktop.x("xdotool", "key", "ctrl+Cyrillic_i")  # B
        p.expect_exit(0)
