# SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The X server ends under the program, as at a logout or shutdown: exit code 0, nothing
printed, at every window. Each case has an X server of its own, ended with SIGTERM (what a
display manager sends) or SIGKILL, on the buses of the session's desktop: this process reaches
one accessibility bus only."""

import os
import shutil
import signal
import subprocess

import pytest

from harness import desktop as desktops
from harness import processes, steps


class ServerOfItsOwn(desktops.Desktop):
    """An X server and window manager for one case, on the session desktop's buses."""

    def __init__(self, session):
        super().__init__(session.window_manager)
        self.bus = session.bus
        self.a11y_bus = session.a11y_bus
        # The session's cookie, which the harness's own connections carry.
        self.xauthority = session.xauthority

    def start(self):
        home = os.path.join(self.root, "desktop")
        os.makedirs(home)
        self.env = self.base_env(home)
        self.server = self.start_x_server(
            self.xauthority or desktops.write_cookie(os.path.join(self.root, "Xauthority")))
        wm = self.window_manager
        self.spawn(wm, desktops.WINDOW_MANAGERS[wm], self.env,
                   log=os.path.join(self.root, wm + ".log"), stdout=subprocess.DEVNULL)
        processes.wait_until(self._window_manager_running, f"{wm} to manage the screen",
                             timeout=30)
        self.x("setxkbmap", "de")
        self._wait_for_window_manager_keys()
        return self

    def stop(self):
        # Only what this server brought: the session's desktop carries the same marker.
        self.end_programs()
        self.close_xlib()
        self.close_accessibility_connection()
        for proc in reversed(self.procs):
            proc.stop()
        processes.reap_orphans()
        shutil.rmtree(self.root, ignore_errors=True)


@pytest.fixture
def server(desktop):
    own = ServerOfItsOwn(desktop).start()
    try:
        yield own
    finally:
        own.stop()


def open_file_dialog(p):
    caption = steps.WITH_MENU
    steps.choose(p, caption)
    p.desktop.x("xdotool", "key", "ctrl+f")
    p.shown_with(caption, "Öffnen")
    return "Öffnen"


def point_at_a_field(p, title):
    """Rests the pointer on the window's first edit field, as an organiser's mouse does: Qt
    then loads the field's cursor through Xlib, which from then on shares the connection and
    may be the first to find it gone."""
    fields = p.find_all(p.frame(title), "TEXT")
    if fields:
        x, y = p.center(fields[0])
        for dx in (0, 1):
            p.desktop.x("xdotool", "mousemove", str(x + dx), str(y))


def registration(caption):
    def reach(p):
        steps.choose(p, caption)
        return caption
    return reach


# Each window the program may show when the server ends, and the way there from "Auswahl".
WINDOWS = {
    "selection": steps.at_selection,
    **{f"registration_{n}": registration(caption) for caption, n in steps.RANGES},
    "open_dialog": open_file_dialog,
    "pairing": steps.at_pairing,
}


# SIGTERM at every window; a SIGKILLed server says nothing to its clients either way, so once
# at the first window and once at the last.
CASES = [(window, signal.SIGTERM) for window in WINDOWS] + [
    ("selection", signal.SIGKILL), ("pairing", signal.SIGKILL)]


@pytest.mark.parametrize("window,sig", CASES,
                         ids=[f"{w}-{signal.Signals(s).name}" for w, s in CASES])
def test_server_end_printed_or_exited_1(server, exe, window, sig):
    """Broke: past "Auswahl", Xlib's handler printed "XIO: fatal IO error" (or "X connection
    to :N broken"), and a write to the closed socket killed the program with SIGPIPE (141);
    before that, Qt's farewell ended it with 1."""
    p = steps.start(server, exe)
    point_at_a_field(p, WINDOWS[window](p))
    server.server.signal(sig)
    p.expect_exit(0)
