# SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The program in the Wayland sessions users log in to, through XWayland: a compositor (mutter,
as GNOME's, KWin, as Plasma's, or sway) started headless in place of Xvfb and the window
manager. The first window at its designed place where the compositor places windows (sway
tiles, and that is right there), a whole tournament through the GUI, the file dialog writing
nothing into a fresh home, and exit 0 with nothing on stderr after "Beenden", after the
compositor's close action and when the compositor ends.

    /usr/bin/python3 -m pytest tests/e2e/test_wayland.py --program PROGRAM --compositor NAME

A compositor that is not installed skips the file (exit code 77)."""

import contextlib
import subprocess

import pytest

import test_files as files
import test_managers as managers
from harness import steps
from harness.processes import DEADLINE, Failure, check, wait_until

# The printed table of 5 or 6 players, by draw number; the bye is number 6.
SIX = {
    1: [(1, 6), (2, 5), (3, 4)],
    2: [(6, 4), (5, 3), (1, 2)],
    3: [(2, 6), (3, 1), (4, 5)],
    4: [(6, 5), (1, 4), (2, 3)],
    5: [(3, 6), (4, 2), (5, 1)],
}


def expect_design(desktop, window, title):
    """As under the X11 managers; KWin 6.7 without its decoration plugin draws no frame, and
    says nothing of it (no _NET_FRAME_EXTENTS), where the others say 0, 0, 0, 0."""
    if desktop.compositor != "kwin" or managers.frame_extents(desktop, window) is not None:
        managers.expect_design(desktop, window, title)
        return
    left, top, width, height = managers.DESIGNS[title]
    want = (left, top, width - managers.DESIGN_FRAME[0], height - managers.DESIGN_FRAME[1])
    wait_until(lambda: managers.client_area(desktop, window) == want,
               f"{title!r}'s client area at {want} "
               f"(it is at {managers.client_area(desktop, window)})", timeout=3)


def expect_placed(desktop, window, title):
    """At its designed place where the compositor lets a window ask for one; sway tiles it,
    or floats it, inside the screen at its designed size at least."""
    if desktop.compositor != "sway":
        expect_design(desktop, window, title)
        return
    x, y, w, h = managers.client_area(desktop, window)
    managers.note(f"sway puts {title!r}'s client area at {x},{y}, {w}x{h}")
    left, top, width, height = managers.DESIGNS[title]
    check(0 <= x and 0 <= y and x + w <= 1280 and y + h <= 1024,
          f"{title!r} is not wholly on the screen: {w}x{h} at {x},{y}")


def test_tournament(desktop, exe):
    p = steps.start(desktop, exe)
    expect_placed(desktop, p.only_window("Auswahl"), "Auswahl")
    # Pointer and keyboard through XWayland, umlauts included.
    caption, n = steps.range_of(5)
    registration = steps.choose(p, caption, how="click")
    fields = steps.name_fields(p, registration, n)
    names = ["Jürgen", "Özlem", "Käthe", "Dieter", "Ewa"]
    steps.type_into(p, fields[0], names[0])
    steps.fill(p, fields[1:5], names[1:])
    pairing = steps.Pairing(p, steps.confirm(p, registration, how="click"), n)
    expect_placed(desktop, p.only_window("Paarungen"), "Paarungen")
    draw = dict(enumerate(names + [steps.BYE], start=1))
    for k in (1, 2, 3, 4, 5, 1):
        if k != 1 or pairing.heading.get_name() != "1. Runde":
            pairing.show_round(k, how="click")
        want = [(draw[w], draw[b]) for w, b in SIX[k]]
        check(pairing.boards() == want, f"round {k}: boards {pairing.boards()}, expected {want}")
    pairing.finish(how="click")


def test_open_dialog_writes_nothing(desktop, exe):
    run = files.TracedRun(desktop, exe, files=files.LISTED)
    p = run.program
    caption = steps.WITH_MENU
    steps.choose(p, caption)
    files.open_dialog(p, caption, "ctrl+f", "Öffnen")
    desktop.x("xdotool", "key", "Escape")
    p.only_window(caption)
    desktop.x("xdotool", "key", "ctrl+b")
    run.expect_nothing_written()


@pytest.mark.parametrize("stage", [steps.at_selection, steps.at_registration, steps.at_pairing],
                         ids=["selection", "registration", "pairing"])
def test_close_by_compositor(desktop, exe, stage):
    p = steps.start(desktop, exe)
    title = stage(p)
    desktop.close(title)
    if steps.close_refused(desktop.compositor, title, "close-request"):
        managers.note(f"{desktop.compositor} keeps {title!r} open on its close")
        steps.expect_close_refused(p, title)
    else:
        p.expect_exit(0)


@pytest.mark.ends_desktop
def test_compositor_ends(desktop, exe):
    """The session ends under the program, as at a logout: exit code 0, nothing printed."""
    p = steps.start(desktop, exe)
    steps.at_pairing(p)
    desktop.server.stop()
    p.expect_exit(0)


NO_XWAYLAND = ("Tavorin braucht XWayland, das dieser Wayland-Sitzung fehlt (DISPLAY ist nicht "
               "gesetzt); ohne XWayland startet es mit QT_QPA_PLATFORM=wayland tavorin.\n")


def test_without_xwayland(desktop, exe):
    # A session whose XWayland is off: one German line that says what to do, exit code 1.
    p = desktop.launch(exe, env={"DISPLAY": None, "XAUTHORITY": None})
    check(p.wait_exit() == 1, f"exit code {p.exit_code}; stderr {p.stderr()!r}")
    check(p.stderr() == NO_XWAYLAND, f"stderr {p.stderr()!r}")


def xwayland_answers(desktop):
    return subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=desktop.env,
                          capture_output=True, timeout=DEADLINE).returncode == 0


def test_input_devices_come_and_go(desktop, exe):
    """A mouse and a keyboard plugged in and pulled out while a window is open: the program
    goes on answering, and ends with 0. sway's virtual devices, made by wlrctl, each live as
    long as its command. Broke: Qt 6.8 and 6.11's xcb plugin died of XWayland's first new
    pointer (xi2HandleDeviceChangedEvent, populateTouchDevices, QInputDevice::seatName)."""
    import shutil
    if desktop.compositor != "sway" or shutil.which("wlrctl") is None:
        pytest.skip("devices are added only through sway's virtual input, with wlrctl")
    p = steps.start(desktop, exe)
    caption = steps.range_of(3)[0]
    registration = steps.choose(p, caption)

    @contextlib.contextmanager
    def answering(after):
        try:
            yield
        except Exception:  # a wait that timed out, or libatspi's word that the program is gone
            if p.proc.running():
                raise
            code = p.wait_exit()
            if code == 0 and not p.stderr().strip() and not xwayland_answers(desktop):
                # Debian 13's XWayland itself dies at times of a keyboard after a pointer, and
                # the program then ends as with any lost display: quietly, with 0. It may die
                # a moment after the device's own step has passed.
                pytest.skip(f"XWayland ended after {after}; the program with 0")
            raise Failure(f"the program ended after {after} with exit code {code}: "
                          f"{p.stderr()!r}")
    for device in (["pointer", "move", "5", "5"], ["keyboard", "type", "a"],
                   ["pointer", "move", "-5", "-5"], ["keyboard", "type", "b"]):
        desktop.x("wlrctl", *device)
        with answering(f"wlrctl {' '.join(device)}"):
            # Still answering: a name set and read back.
            field = steps.name_fields(p, registration, 4)[2]
            steps.fill(p, [field], [device[0]])
    with answering("the last device"):
        steps.fill(p, steps.name_fields(p, registration, 4)[:2], ["A", "B"])
        steps.Pairing(p, steps.confirm(p, registration), 4).finish()


def test_shell_matches_the_desktop_entry(desktop, exe):
    """GNOME shows the name and icon of the desktop entry its window tracker matches to a
    window, by WM_CLASS; with none (a build tree) GNOME 48 on shows a generic icon."""
    if desktop.compositor != "gnome-shell":
        pytest.skip("asked of GNOME Shell's window tracker")
    p = steps.start(desktop, exe)
    app = desktop.shell_windows().get("Auswahl", "")
    if desktop.entry_installed():
        check(app == "tavorin.desktop", f"the shell matched {app!r} to the installed entry")
    else:
        check(app.startswith("window:"), f"without a desktop entry the shell matched {app!r}")
    desktop.close("Auswahl")
    p.expect_exit(0)
    if desktop.entry_installed():
        return

    desktop.install_entry(exe)
    p = steps.start(desktop, exe)
    wait_until(lambda: desktop.shell_windows().get("Auswahl") == "tavorin.desktop",
               "the shell to match tavorin.desktop to the window "
               f"(it matched {desktop.shell_windows().get('Auswahl')!r})")
    desktop.close("Auswahl")
    p.expect_exit(0)


def test_kwin_takes_the_desktop_entry(desktop, exe):
    """Plasma's task manager shows the name and icon of the desktop entry KWin takes for a
    window, the one Qt names in _KDE_NET_WM_DESKTOP_FILE (Qt 6.8 on; KWin 5 with Qt 6.4 takes
    none, and Plasma 5 matches by WM_CLASS). Its icon is then the entry's, and without an
    installed entry (a build tree) the window's own, built into the program."""
    if desktop.compositor != "kwin":
        pytest.skip("asked of KWin's scripting interface")
    p = steps.start(desktop, exe)
    window = desktop.kwin_windows()["Auswahl"]
    if not window["desktop"]:
        pytest.skip(f"this KWin takes no desktop entry from the window: {window}")
    check(window["desktop"] == "tavorin", f"KWin took {window['desktop']!r} for the window, not "
          "the program's tavorin.desktop")
    # KWin 6.7 no longer describes an icon to its scripts ("QIcon()").
    if window["icon"] != "QIcon()":
        themed = '"tavorin"' in window["icon"]
        check(themed == desktop.entry_installed() and "availableSizes" in window["icon"],
              f"the window's icon in KWin: {window['icon']}")
    desktop.close("Auswahl")
    p.expect_exit(0)
