# SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The program under the window managers of common desktops, one manager per test process:
the frame at the designed place, the client area as the frame rule gives it, one window at a
time, typing right after a mouse click landing in "Spieler 1", and the manager's own ways to
close a window (a close request, Alt+F4) ending the program with 0 at every stage, where the
manager passes them on; on a screen scaled by 2, windows moved just enough to fit it.

    /usr/bin/python3 -m pytest tests/e2e/test_managers.py --program PROGRAM --wm NAME

A manager that is not installed skips the file (exit code 77); scripts/deps --test installs
them all. The other test files take --wm too, for runs by hand."""

import re
import subprocess

import pytest

from harness import steps
from harness.processes import Failure, check, wait_until

# Designed outer frames (left, top, width, height) of the windows the cases pass through.
DESIGNS = {
    "Auswahl": (200, 108, 544, 375),
    "3 bis 4 Spieler": (200, 108, 544, 375),
    "Paarungen": (200, 108, 544, 375),
}
DESIGN_FRAME = (8, 27)  # the classic frame the outer sizes include

# Managers that honour "Paarungen"'s hints and offer no close for it (openbox and xfwm4 draw
# one all the same).
OFFERS_NO_CLOSE = {"icewm", "metacity", "mutter", "kwin"}


def note(text):
    # Shown with -s, and in CTest's output of a failed run.
    print(f"NOTE: {text}", flush=True)


def frame_extents(desktop, window):
    out = desktop.x("xprop", "-id", str(window.id), "-notype", "_NET_FRAME_EXTENTS", check_rc=False)
    found = re.search(r"= (\d+), (\d+), (\d+), (\d+)", out)
    return tuple(map(int, found.groups())) if found else None


def client_area(desktop, window):
    info = desktop.x("xwininfo", "-id", str(window.id))
    values = {key: int(re.search(rf"{key}:\s+(-?\d+)", info).group(1))
              for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")}
    return (values["Absolute upper-left X"], values["Absolute upper-left Y"], values["Width"],
            values["Height"])


def frame_and_client(desktop, window):
    """The frame's top-left and the client area's size, or None until the manager has told the
    frame's extents."""
    extents = frame_extents(desktop, window)
    if extents is None:
        return None
    x, y, w, h = client_area(desktop, window)
    return (x - extents[0], y - extents[2]), (w, h)


def wait_for_frame(desktop, window, wanted, what):
    """Polls the frame's top-left and the client area's size until wanted(top_left, size)
    holds, and gives them back; fails saying where the window is."""
    def found():
        placed = frame_and_client(desktop, window)
        return placed if placed and wanted(*placed) else None
    try:
        return wait_until(found, what)
    except Failure:
        raise Failure(f"timed out waiting for {what}: the frame's top-left and the client "
                      f"area's size are {frame_and_client(desktop, window)}, the frame extents "
                      f"{frame_extents(desktop, window)}") from None


def expect_design(desktop, window, title):
    """The frame's top-left at the designed place, the client area the designed outer size
    less the classic frame; the manager's own frame may be thicker or thinner."""
    left, top, width, height = DESIGNS[title]
    client = (width - DESIGN_FRAME[0], height - DESIGN_FRAME[1])
    designed = ((left, top), client)
    wait_for_frame(desktop, window, lambda top_left, size: (top_left, size) == designed,
                   f"{title!r} at its designed place: the frame at {left},{top}, the client area "
                   f"{client[0]}x{client[1]}")


def allowed_actions(desktop, window):
    out = desktop.x("xprop", "-id", str(window.id), "-notype", "_NET_WM_ALLOWED_ACTIONS",
              check_rc=False)
    return set(re.findall(r"_NET_WM_ACTION_(\w+)", out))


def test_tournament(desktop, exe):
    wm = desktop.window_manager
    p = steps.start(desktop, exe)
    window = p.only_window("Auswahl")
    expect_design(desktop, window, "Auswahl")
    note(f"{wm} frame extents (left, right, top, bottom): {frame_extents(desktop, window)}")
    caption, _ = steps.range_of(3)
    steps.act(p, p.find(p.frame("Auswahl"), "PUSH_BUTTON", caption), "click")
    window = p.only_window(caption)
    # Typed at once, without a click into the field: the focus is in Spieler 1.
    desktop.x("xdotool", "type", "Jürgen")
    registration = p.frame(caption)
    fields = steps.name_fields(p, registration, 4)
    wait_until(lambda: p.text(fields[0]) == "Jürgen",
               f"the typed name in Spieler 1 (it holds {p.text(fields[0])!r})")
    expect_design(desktop, window, caption)
    steps.fill(p, fields[1:3], ["Anna", "Bernd"])

    pairing = steps.Pairing(p, steps.confirm(p, registration, how="click"), 4)
    window = p.only_window("Paarungen")
    expect_design(desktop, window, "Paarungen")
    actions = allowed_actions(desktop, window)
    if wm in OFFERS_NO_CLOSE:
        check(actions and "CLOSE" not in actions,
              f"{wm} offers a close for Paarungen: allowed actions {sorted(actions)}")
    else:
        note(f"{wm} allows on Paarungen: {sorted(actions) or 'no _NET_WM_ALLOWED_ACTIONS'}")
    check(pairing.boards() == [("Jürgen", steps.BYE), ("Anna", "Bernd")],
          f"round 1: {pairing.boards()}")
    pairing.show_round(3, how="click")
    pairing.finish(how="click")


def oversize_places(wm):
    """Where a manager puts the frame of a window taller than the screen, asked for at 192,0:
    mutter 43 moves it to the top-left corner, mutter 48 keeps the place asked for; for a mutter
    between the two, either."""
    asked, corner = (192, 0), (0, 0)
    if wm != "mutter":
        return {asked}
    version = re.search(r"mutter (\d+)", subprocess.run(
        ["mutter", "--version"], capture_output=True, text=True).stdout)
    major = int(version.group(1)) if version else 0
    if major <= 43:
        return {corner}
    return {asked} if major >= 48 else {asked, corner}


def test_scaled_screen(desktop, exe):
    # At scale 2 the 1280 x 1024 screen is 640 x 512 to the program: the windows move just
    # enough to fit (Auswahl from 200 to 96), or to the top where they are taller than that.
    wm = desktop.window_manager
    p = desktop.launch(exe, env={"QT_SCALE_FACTOR": "2"})
    window = p.only_window("Auswahl")
    wait_for_frame(desktop, window, lambda top_left, _: top_left == (192, 216),
                   "Auswahl's frame at 192,216")
    caption, _ = steps.range_of(16)
    steps.choose(p, caption)
    window = p.only_window(caption)
    want = oversize_places(wm)
    top_left, _ = wait_for_frame(desktop, window, lambda top_left, _: top_left in want,
                                 f"the frame of {caption!r} at one of {sorted(want)}")
    if top_left != (192, 0):
        note(f"{wm} puts {caption!r}, taller than the screen, at {top_left}")
    desktop.x("wmctrl", "-F", "-c", caption)
    p.expect_exit(0)


def close_request(desktop, p, title):
    # _NET_CLOSE_WINDOW to the manager, as a task bar or pager asks it.
    desktop.x("wmctrl", "-F", "-c", title)


def alt_f4(desktop, p, title):
    desktop.x("xdotool", "key", "alt+F4")


WAYS = [("close-request", close_request), ("alt-f4", alt_f4)]
STAGES = [("selection", steps.at_selection), ("registration", steps.at_registration),
          ("pairing", steps.at_pairing)]


@pytest.mark.parametrize("stage, how, way",
                         [(stage, how, way) for _, stage in STAGES for how, way in WAYS],
                         ids=[f"{s}-{how}" for s, _ in STAGES for how, _ in WAYS])
def test_close_by_manager(desktop, exe, stage, how, way):
    wm = desktop.window_manager
    p = steps.start(desktop, exe)
    title = stage(p)
    way(desktop, p, title)
    if steps.close_refused(wm, title, how):
        note(f"{wm} keeps {title!r} open on {how}")
        steps.expect_close_refused(p, title)
    else:
        p.expect_exit(0)
