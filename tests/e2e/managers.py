# SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The program under the window managers of common desktops, one manager per test process:
the frame at the designed place, the client area as the frame rule gives it, one window at a
time, typing right after a mouse click landing in "Spieler 1", and the manager's own ways to
close a window (a close request, Alt+F4) ending the program with 0 at every stage, where the
manager passes them on.

    managers.py PROGRAM --wm NAME [CASE-PATTERN ...]

A manager that is not installed skips the file (exit code 77); scripts/deps --test installs
them all. The other test files take --wm too, for runs by hand."""

import re
import subprocess
import sys

import desktop
import steps
from desktop import check, wait_until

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
    print(f"NOTE: {text}", flush=True)


def frame_extents(d, window):
    out = d.x("xprop", "-id", str(window.id), "-notype", "_NET_FRAME_EXTENTS", check_rc=False)
    found = re.search(r"= (\d+), (\d+), (\d+), (\d+)", out)
    return tuple(map(int, found.groups())) if found else None


def client_area(d, window):
    info = d.x("xwininfo", "-id", str(window.id))
    values = {key: int(re.search(rf"{key}:\s+(-?\d+)", info).group(1))
              for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")}
    return (values["Absolute upper-left X"], values["Absolute upper-left Y"], values["Width"],
            values["Height"])


def expect_design(d, window, title):
    """The frame's top-left at the designed place, the client area the designed outer size
    less the classic frame; the manager's own frame may be thicker or thinner."""
    left, top, width, height = DESIGNS[title]
    want_client = (width - DESIGN_FRAME[0], height - DESIGN_FRAME[1])

    def placed():
        extents = frame_extents(d, window)
        if extents is None:
            return None
        x, y, w, h = client_area(d, window)
        frame = (x - extents[0], y - extents[2])
        return (frame, (w, h), extents) if frame == (left, top) and (w, h) == want_client else None
    try:
        wait_until(placed, f"{title!r} at its designed place", timeout=3)
    except desktop.Failure:
        extents = frame_extents(d, window)
        x, y, w, h = client_area(d, window)
        raise desktop.Failure(
            f"{title!r}: client area {w}x{h} at {x},{y}, frame extents {extents}; expected the "
            f"frame at {left},{top} and the client area {want_client[0]}x{want_client[1]}")


def allowed_actions(d, window):
    out = d.x("xprop", "-id", str(window.id), "-notype", "_NET_WM_ALLOWED_ACTIONS",
              check_rc=False)
    return set(re.findall(r"_NET_WM_ACTION_(\w+)", out))


def tournament(wm):
    def case(d, exe):
        p = steps.start(d, exe)
        window = p.only_window("Auswahl")
        expect_design(d, window, "Auswahl")
        note(f"{wm} frame extents (left, right, top, bottom): {frame_extents(d, window)}")
        caption = "3 bis 4 Spieler"
        steps.act(p, p.find(p.frame("Auswahl"), "PUSH_BUTTON", caption), "click")
        window = p.only_window(caption)
        # Typed at once, without a click into the field: the focus is in Spieler 1.
        d.x("xdotool", "type", "Jürgen")
        registration = p.frame(caption)
        fields = steps.name_fields(p, registration, 4)
        wait_until(lambda: p.text(fields[0]) == "Jürgen",
                   f"the typed name in Spieler 1 (it holds {p.text(fields[0])!r})")
        expect_design(d, window, caption)
        steps.fill(p, fields[1:3], ["Anna", "Bernd"])

        pairing = steps.Pairing(p, steps.confirm(p, registration, how="click"), 4)
        window = p.only_window("Paarungen")
        expect_design(d, window, "Paarungen")
        actions = allowed_actions(d, window)
        if wm in OFFERS_NO_CLOSE:
            check(actions and "CLOSE" not in actions,
                  f"{wm} offers a close for Paarungen: allowed actions {sorted(actions)}")
        else:
            note(f"{wm} allows on Paarungen: {sorted(actions) or 'no _NET_WM_ALLOWED_ACTIONS'}")
        check(pairing.boards() == [("Jürgen", steps.BYE), ("Anna", "Bernd")],
              f"round 1: {pairing.boards()}")
        pairing.show_round(3, how="click")
        pairing.finish(how="click")
    return case


def frame_at(d, window):
    def placed():
        extents = frame_extents(d, window)
        if extents is None:
            return None
        x, y, _, _ = client_area(d, window)
        return x - extents[0], y - extents[2]
    return wait_until(placed, "the frame extents")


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


def scaled_screen(wm):
    # At scale 2 the 1280 x 1024 screen is 640 x 512 to the program: the windows move just
    # enough to fit (Auswahl from 200 to 96), or to the top where they are taller than that.
    def case(d, exe):
        p = d.launch(exe, env={"QT_SCALE_FACTOR": "2"})
        window = p.only_window("Auswahl")
        wait_until(lambda: frame_at(d, window) == (192, 216),
                   f"Auswahl's frame at 192,216 (it is at {frame_at(d, window)})", timeout=3)
        caption = "15 bis 16 Spieler"
        steps.choose(p, caption)
        window = p.only_window(caption)
        want = oversize_places(wm)
        wait_until(lambda: frame_at(d, window) in want,
                   f"the frame of {caption!r} at one of {want} (it is at {frame_at(d, window)})",
                   timeout=3)
        if frame_at(d, window) != (192, 0):
            note(f"{wm} puts {caption!r}, taller than the screen, at {frame_at(d, window)}")
        d.x("wmctrl", "-F", "-c", caption)
        p.expect_exit(0)
    return case


def close_request(d, p, title):
    # _NET_CLOSE_WINDOW to the manager, as a task bar or pager asks it.
    d.x("wmctrl", "-F", "-c", title)


def alt_f4(d, p, title):
    d.x("xdotool", "key", "alt+F4")


WAYS = [("close-request", close_request), ("alt-f4", alt_f4)]
STAGES = [("selection", steps.at_selection), ("registration", steps.at_registration),
          ("pairing", steps.at_pairing)]


def close_by_manager(wm, stage, how, way):
    def case(d, exe):
        p = steps.start(d, exe)
        title = stage(p)
        way(d, p, title)
        if steps.close_refused(wm, title, how):
            note(f"{wm} keeps {title!r} open on {how}")
            steps.expect_close_refused(p, title)
        else:
            p.expect_exit(0)
    return case


def cases_for(wm):
    cases = [("tournament", tournament(wm)), ("scaled-screen", scaled_screen(wm))]
    for stage_name, stage in STAGES:
        for how, way in WAYS:
            cases.append((f"{stage_name}-{how}", close_by_manager(wm, stage, how, way)))
    return cases


def main(argv):
    # desktop.run checks the manager; the cases need its name first.
    wm = argv[argv.index("--wm") + 1] if "--wm" in argv[:-1] else "openbox"
    return desktop.run(cases_for(wm), argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
