# SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Input devices that change while the program runs, on the X server itself: a second master
device (a second pointer and keyboard, as multi-pointer X makes) added, a slave moved to it,
another floated, the master removed. The program goes on taking the pointer and the keyboard,
and ends with 0 and nothing on stderr. And under sway, nested on an X server of its own
(--compositor sway --nested), a touch device and a pointer with gestures that XWayland adds while
the program runs. (Devices plugged in under headless sway: test_wayland.py.)"""

import contextlib
import json
import shutil

import pytest

from harness import steps
from harness.processes import Failure, wait_until

CORE_POINTER = "Virtual core pointer"
CORE_KEYBOARD = "Virtual core keyboard"
# Xvfb's own slaves; xdotool's clicks and keys come from the core devices' XTEST slaves, which
# belong to their master for good.
MOUSE, KEYBOARD = "Xvfb mouse", "Xvfb keyboard"

# What becomes of the slaves still attached to the master at its removal: floated (xinput's
# default), and attached back later; or attached to the core devices at once.
RETURNS = {
    "floating": ([], [["reattach", MOUSE, CORE_POINTER]]),
    "attached": (["AttachToMaster", CORE_POINTER, CORE_KEYBOARD], []),
}


@contextlib.contextmanager
def alive(p, after):
    """Turns a step that failed because the program died into that news."""
    try:
        yield
    except Failure:
        if p.proc.running():
            raise
        raise Failure(f"the program ended after {after} with exit code {p.wait_exit()}: "
                      f"{p.stderr()!r}") from None


@pytest.mark.parametrize("returned", sorted(RETURNS))
@pytest.mark.parametrize("stage", ["selection", "registration"])
def test_master_devices_come_and_go(desktop, exe, stage, returned):
    """Broke: Qt 6.8 and 6.11's xcb plugin segfaulted at the master's removal, deleting a
    slave twice, once with its master (QXcbConnection::xi2SetupDevices)."""
    if getattr(desktop, "compositor", None):
        pytest.skip("master devices are made on Xvfb")
    if shutil.which("xinput") is None:
        pytest.skip("xinput is not installed (scripts/deps --test installs it)")
    p = steps.start(desktop, exe)
    caption, n = steps.range_of(3)
    if stage == "registration":
        steps.choose(p, caption)
    title = "Auswahl" if stage == "selection" else caption
    removal, afterwards = RETURNS[returned]
    try:
        for change in [["create-master", "Zweiter"],
                       ["reattach", MOUSE, "Zweiter pointer"],
                       ["float", KEYBOARD],
                       ["remove-master", "Zweiter pointer", *removal],
                       *afterwards,
                       ["reattach", KEYBOARD, CORE_KEYBOARD]]:
            desktop.x("xinput", *change)
    finally:
        # The next case's devices as Xvfb made them, however this one ended.
        desktop.x("xinput", "remove-master", "Zweiter pointer", check_rc=False)
        desktop.x("xinput", "reattach", MOUSE, CORE_POINTER, check_rc=False)
        desktop.x("xinput", "reattach", KEYBOARD, CORE_KEYBOARD, check_rc=False)
    # The program handles the device events before the clicks and keys that follow them, so
    # a click that acts and a name typed show it took them all.
    with alive(p, "the master's removal"):
        p.only_window(title)
        if stage == "selection":
            p.click(p.find(p.frame(title), "PUSH_BUTTON", caption))
            p.only_window(caption)
        registration = p.frame(caption)
        fields = steps.name_fields(p, registration, n)
        steps.type_into(p, fields[0], "Anna")
    steps.fill(p, fields[1:3], ["B", "C"])
    steps.Pairing(p, steps.confirm(p, registration), n).finish()


def test_touch_devices_come_and_go(desktop, exe):
    """sway's seat hands XWayland one device of each kind: a device moved to a second seat
    comes to X as a device of its own (a touch screen, a pointer with a touchpad's gestures),
    and the one left on the first seat is floated (XWayland 24) or disabled; moved back, they
    are attached again. Qt 6.8 and 6.11 set up the new pointer from its DeviceChanged event,
    without its master, before the hierarchy event: a touch device set up that way would crash
    them (see toolkit/x11.h)."""
    if not getattr(desktop, "nested", False):
        pytest.skip("a touch device comes only with sway on an X server of its own "
                    "(--compositor sway --nested)")
    inputs = json.loads(desktop.x("swaymsg", "-r", "-t", "get_inputs"))
    moved = [i["identifier"] for i in inputs if i["type"] in ("touch", "pointer")]
    if not any(i["type"] == "touch" for i in inputs):
        pytest.skip(f"sway's X11 backend gave it no touch device: {inputs}")

    def touch_devices():
        names = desktop.x("xinput", "list", "--name-only").splitlines()
        return {name for name in names if name.startswith("xwayland-touch")}

    p = steps.start(desktop, exe)
    caption, n = steps.range_of(3)
    registration = steps.choose(p, caption)
    fields = steps.name_fields(p, registration, n)
    for seat, name, field in [("zweiter", "Anna", fields[0]), ("seat0", "Bert", fields[1])]:
        before = touch_devices()
        for device in moved:
            desktop.x("swaymsg", f"seat {seat} attach {device}")
        if seat == "zweiter":
            wait_until(lambda: touch_devices() - before,
                       f"XWayland to add a touch device (it has {touch_devices()})")
        # Clicks and keys that come after the device events: taken, the program lives.
        with alive(p, f"the devices' move to {seat}"):
            steps.type_into(p, field, name)
    steps.fill(p, fields[2:3], ["C"])
    steps.Pairing(p, steps.confirm(p, registration), n).finish()
