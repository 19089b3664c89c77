# SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Logging out through an X session manager (xsm) while the program runs: it ends with 0,
asks nothing, writes nothing, and leaves no command in the saved session to start it again at
the next login. xsm is driven through its own windows, as a user logs out with it. A session
manager that dies under the program leaves it running as before."""

import os
import re
import shutil
import subprocess

import pytest

from harness import steps
from harness.processes import check, wait_until

TOOLS = ["xsm", "iceauth", "xkill"]


def children(desktop, window):
    """The widget windows of an Xaw window: (x, y, width, height) on the screen."""
    out = desktop.x("xwininfo", "-tree", "-id", str(window))
    found = re.findall(r"^\s+0x[0-9a-f]+ \(has no name\): \(\)\s+(\d+)x(\d+)\+-?\d+\+-?\d+"
                       r"\s+\+(-?\d+)\+(-?\d+)$", out, re.M)
    return [(int(x), int(y), int(w), int(h)) for w, h, x, y in found]


def center(box):
    x, y, w, h = box
    return x + w // 2, y + h // 2


def find_window(desktop, pattern, what):
    def find():
        out = desktop.x("xdotool", "search", "--onlyvisible", "--name", pattern, check_rc=False)
        ids = out.split()
        return int(ids[0]) if len(ids) == 1 else None
    return wait_until(find, what)


class SessionManager:
    def __init__(self, desktop):
        self.desktop = desktop
        self.home = os.path.join(desktop.root, f"xsm{len(desktop.procs)}")
        os.makedirs(self.home, mode=0o700)
        self.address_file = os.path.join(self.home, "address")
        # The session's only client at start: one that tells us where the manager listens.
        with open(os.path.join(self.home, ".xsmstartup"), "w") as f:
            f.write(f'sh -c "echo $SESSION_MANAGER > {self.address_file}.new && '
                    f'mv {self.address_file}.new {self.address_file}"\n')
        self.env = desktop.base_env(self.home)
        self.env["ICEAUTHORITY"] = os.path.join(self.home, ".ICEauthority")
        self.proc = desktop.spawn("xsm", ["xsm"], self.env, log=os.path.join(self.home, "xsm.log"),
                            stdout=subprocess.DEVNULL)
        wait_until(lambda: os.path.exists(self.address_file), "xsm to start its session")
        with open(self.address_file) as f:
            self.address = f.read().strip()
        self.window = find_window(desktop, "^xsm: ", "the xsm window")

    def client_env(self):
        """What a client started in this session finds in its environment."""
        return {"SESSION_MANAGER": self.address, "ICEAUTHORITY": self.env["ICEAUTHORITY"]}

    def log_out(self, session_name):
        """Shutdown, With Checkpoint, under a session name: the logout that asks every client
        to save its state first."""
        desktop = self.desktop
        # Client List, Session Log / Checkpoint, Shutdown: Shutdown is the lower right one.
        buttons = children(desktop, self.window)[-4:]
        shutdown = max(buttons, key=lambda b: (b[1], b[0]))
        x, y = center(shutdown)
        desktop.x("xdotool", "mousemove", str(x), str(y), "mousedown", "1")
        # The menu drops below the button, while the button is held: "With Checkpoint", then
        # "Immediately".
        below = shutdown[1] + shutdown[3]

        def menu_open():
            out = desktop.x("xwininfo", "-root", "-children")
            return any(abs(int(mx) - shutdown[0]) <= 10 and abs(int(my) - below) <= 10
                       for mx, my in re.findall(r"\d+x\d+\+(-?\d+)\+(-?\d+)\s", out))
        wait_until(menu_open, "xsm's Shutdown menu")
        desktop.x("xdotool", "mousemove", str(shutdown[0] + 40), str(below + 12), "mouseup", "1")
        dialog = find_window(desktop, "^Shutdown$", "xsm's Shutdown dialog")
        # Session name field at the top right, the Shutdown button at the bottom left.
        widgets = children(desktop, dialog)
        top = min(b[1] for b in widgets)
        field = max((b for b in widgets if b[1] == top), key=lambda b: b[0])
        bottom = max(b[1] for b in widgets)
        confirm = min((b for b in widgets if b[1] == bottom), key=lambda b: b[0])
        desktop.x("xdotool", "mousemove", *map(str, center(field)), "click", "1")
        desktop.x("xdotool", "type", session_name)
        desktop.x("xdotool", "mousemove", *map(str, center(confirm)), "click", "1")

    def saved(self, session_name):
        path = os.path.join(self.home, ".XSM-" + session_name)
        wait_until(lambda: not self.proc.running() and os.path.exists(path),
                   "xsm to save the session and end")
        with open(path, errors="replace") as f:
            return f.read()


def tree(root):
    return sorted(os.path.relpath(os.path.join(top, name), root)
                  for top, dirs, files in os.walk(root) for name in dirs + files)


@pytest.fixture
def session(desktop, exe):
    """The program started as a client of a session manager of its own, "Auswahl" shown: the
    manager and the program."""
    missing = [t for t in TOOLS if shutil.which(t) is None]
    check(not missing, f"missing: {missing} (scripts/deps --test installs them)")
    manager = SessionManager(desktop)
    p = desktop.launch(exe, env=manager.client_env())
    p.only_window("Auswahl")
    return manager, p


@pytest.mark.parametrize("stage", [steps.at_registration, steps.at_pairing],
                         ids=["logout-at-registration", "logout-at-pairing"])
def test_logout(session, stage):
    manager, p = session
    home = p.env["HOME"]
    before = tree(home)
    stage(p)
    manager.log_out("Probe")
    p.expect_exit(0)  # at once, nothing asked, nothing printed
    check(tree(home) == before, f"home changed: {sorted(set(tree(home)) ^ set(before))}")
    saved = manager.saved("Probe")
    check("tavorin" not in saved.lower(),
          f"the saved session would start the program again: {saved!r}")


def test_session_manager_death_ended_program(desktop, session):
    """Broke: when the session manager died, libICE printed its farewell and ended us with 1."""
    manager, p = session
    manager.proc.popen.kill()
    manager.proc.popen.wait()
    # The program goes on as if nothing had happened, and ends as ever.
    caption = steps.at_registration(p)
    steps.type_into(p, steps.name_fields(p, p.frame(caption), 4)[0], "Anna")
    desktop.x("wmctrl", "-F", "-c", caption)
    p.expect_exit(0)
