# SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Every way out of the program, at every stage: it ends at once with exit code 0 and asks
nothing (a question would keep it running past the deadline). And the ends a desktop that
lacks something brings: no display, or an X server that refuses the connection (one German
line and exit code 1); the X connection closed by xkill; too little address space for Qt's
threads; no runtime folder and no session bus, which the program must not make or start."""

import os
import shutil
import signal
import subprocess

import pytest

from harness import processes, steps
from harness.processes import DEADLINE, MARKER, check, wait_until

NO_DESKTOP = "Tavorin braucht eine grafische Arbeitsoberfläche, aber es ist keine erreichbar.\n"


# Stages: how to get there from a fresh start; each returns the title of the window that then
# has the focus.

def at_registration_with_menu(desktop, p):
    # With the focus in a name field that has text, as after typing a name.
    registration = steps.choose(p, steps.WITH_MENU)
    steps.type_into(p, steps.name_fields(p, registration, 6)[1], "Anna")
    return steps.WITH_MENU


def at_open_menu(desktop, p):
    registration = steps.choose(p, steps.WITH_MENU)
    p.click(p.find(registration, "MENU_ITEM", "Datei"))
    beenden = p.find(registration, "MENU_ITEM", "Beenden")
    wait_until(lambda: p.showing(beenden), "the Datei menu to open")
    return steps.WITH_MENU


def menu_item(caption):
    def way(desktop, p, title):
        item = p.find(p.frame(title), "MENU_ITEM", caption)
        p.click(item)
    return way


def at_dialog(key, title):
    def stage(desktop, p):
        steps.choose(p, steps.WITH_MENU)
        desktop.x("xdotool", "key", key)
        p.shown_with(steps.WITH_MENU, title)
        return title
    return stage


at_open_dialog = at_dialog("ctrl+f", "Öffnen")
at_save_dialog = at_dialog("ctrl+s", "Speichern unter")


# Ways out.

def close_request(desktop, p, title):
    desktop.x("wmctrl", "-F", "-c", title)


def click_button(caption):
    def way(desktop, p, title):
        frame = p.frame(title)
        steps.act(p, p.find(frame, "PUSH_BUTTON", caption), "click")
    return way


def key(name):
    def way(desktop, p, title):
        desktop.x("xdotool", "key", name)
    return way


def send(sig):
    def way(desktop, p, title):
        p.send_signal(sig)
    return way


# The manager's own ways out, a close request and Alt+F4, at the selection, the registration and
# the pairing: test_managers.py, under every manager, openbox among them.
STAGES = [
    ("selection", lambda d, p: steps.at_selection(p), []),
    ("registration", lambda d, p: steps.at_registration(p),
     [("abbrechen", click_button("Abbrechen"))]),
    ("registration-menu", at_registration_with_menu, [("ctrl-b", key("ctrl+b")),
                                                      ("close-request", close_request)]),
    ("menu", at_open_menu, [("beenden-click", menu_item("Beenden")),
                            ("close-request", close_request)]),
    ("pairing", lambda d, p: steps.at_pairing(p), [("beenden", click_button("Beenden"))]),
    ("open-dialog", at_open_dialog, []),
    ("save-dialog", at_save_dialog, []),
]
SIGNALS = [("sigterm", signal.SIGTERM), ("sighup", signal.SIGHUP), ("sigint", signal.SIGINT)]


WAYS_OUT = [(stage_name, stage, way_name, way)
            for stage_name, stage, ways in STAGES
            for way_name, way in ways + [(n, send(s)) for n, s in SIGNALS]]


@pytest.mark.parametrize("stage, way, how", [(stage, way, how) for _, stage, how, way in WAYS_OUT],
                         ids=[f"{stage}-{how}" for stage, _, how, _ in WAYS_OUT])
def test_way_out(desktop, exe, stage, way, how):
    p = steps.start(desktop, exe)
    title = stage(desktop, p)
    way(desktop, p, title)
    if steps.close_refused(desktop.window_manager, title, how):
        steps.expect_close_refused(p, title)
    else:
        p.expect_exit(0)


def test_without_desktop(desktop, exe):
    # Started from a text console: a German message and exit code 1, no crash.
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": desktop.root,
           "LANG": "de_DE.UTF-8", "LC_ALL": "de_DE.UTF-8",
           MARKER: os.environ[MARKER]}
    result = subprocess.run([exe], env=env, capture_output=True, text=True,
                            timeout=DEADLINE, stdin=subprocess.DEVNULL)
    check(result.returncode == 1, f"exit code {result.returncode} without a display")
    check("grafische Arbeitsoberfläche" in result.stderr, f"stderr {result.stderr!r}")


def test_xkill_ended_with_error(desktop, exe):
    """Broke: a lost X connection made Qt print its English farewell and exit with 1."""
    # xkill closes the program's X connection, as some logoffs do: a way out like the others.
    p = steps.start(desktop, exe)
    caption, _ = steps.range_of(3)
    steps.choose(p, caption)
    window = p.only_window(caption)
    desktop.x("xkill", "-id", str(window.id))
    p.expect_exit(0)


def test_sigterm_went_unseen_without_threads(desktop, exe):
    """Broke: without address space for Qt's threads, SIGTERM went unseen and the program ran on."""
    # Too little address space for Qt's threads: the event loop may never come back to see
    # the signal, and the process must end all the same, within a few seconds.
    p = desktop.launch(exe, wrapper=["sh", "-c", 'ulimit -v 250000 && exec "$0"'])
    wait_until(lambda: [w for w in p.visible_windows() if w.title == "Auswahl"],
               "Auswahl to show")
    p.send_signal(signal.SIGTERM)
    code = p.wait_exit(timeout=5)
    check(code == 0, f"exit code {code}; stderr: {p.stderr()!r}")


def tree(root):
    return sorted(os.path.relpath(os.path.join(top, name), root)
                  for top, dirs, files in os.walk(root) for name in dirs + files)


@pytest.mark.parametrize("home_mode", [0o700, 0o755],
                         ids=["runtime-dir-unset", "runtime-dir-unset-open-home"])
def test_runtime_dir_was_made_when_unset(desktop, exe, home_mode):
    """Broke: without XDG_RUNTIME_DIR, Qt made a runtime folder in the temporary folder."""
    # As under su or cron: no XDG_RUNTIME_DIR, no /run/user/UID. Nothing is created, in the
    # temporary folder or the home folder, and nothing is said about it.
    tmp = os.path.join(desktop.root, f"tmp-{home_mode:o}")
    os.makedirs(tmp)
    home = os.path.join(desktop.root, f"home-{home_mode:o}")
    os.makedirs(home)
    os.chmod(home, home_mode)
    p = desktop.launch(exe, env={"XDG_RUNTIME_DIR": None, "TMPDIR": tmp, "HOME": home})
    p.only_window("Auswahl")
    caption = steps.at_registration(p)
    desktop.x("wmctrl", "-F", "-c", caption)
    p.expect_exit(0)
    check(not os.listdir(tmp), f"created in TMPDIR: {tree(tmp)}")
    check(not os.listdir(home), f"created in the home: {tree(home)}")


def test_refused_x_connection_printed_xlib_reason(desktop, exe):
    """Broke: a refused X connection showed Xlib's English reason before the German line."""
    # When the X server refuses the connection (sudo, another account).
    auth = os.path.join(desktop.root, "xauthority-of-the-server")
    open(auth, "w").close()
    subprocess.run(["xauth", "-q", "-f", auth, "add", ":0", ".", os.urandom(16).hex()],
                   check=True)
    read_end, write_end = os.pipe()
    desktop.spawn("Xvfb-with-auth", ["Xvfb", "-displayfd", str(write_end), "-auth", auth,
                                     "-nolisten", "tcp"],
                  desktop.base_env(desktop.root), log=os.path.join(desktop.root, "xvfb-auth.log"),
                  pass_fds=(write_end,), stdout=subprocess.DEVNULL)
    os.close(write_end)
    display = ":" + processes.read_line(read_end, "Xvfb to announce its display")
    os.close(read_end)
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": desktop.root,
           "LANG": "de_DE.UTF-8", "LC_ALL": "de_DE.UTF-8", "DISPLAY": display,
           "XAUTHORITY": os.path.join(desktop.root, "no-cookie-here"),
           MARKER: os.environ[MARKER]}
    result = subprocess.run([exe], env=env, capture_output=True, text=True,
                            timeout=DEADLINE, stdin=subprocess.DEVNULL)
    check(result.returncode == 1, f"exit code {result.returncode}; stderr {result.stderr!r}")
    check(result.stderr == NO_DESKTOP, f"stderr {result.stderr!r}")


def test_dbus_launch_stayed_running_without_session_bus(desktop, exe):
    """Broke: without a session bus, dbus-launch started for Qt stayed running and wrote ~/.dbus."""
    # As under ssh -X, sudo, a bare startx.
    check(shutil.which("dbus-launch"), "dbus-launch is not installed (dbus-x11)")
    def marked():
        # By PID and start time: a PID may have come round to another process meanwhile.
        return set(map(processes.identity, processes.marked_processes(os.environ[MARKER])))
    before = marked()
    p = desktop.launch(exe, env={"DBUS_SESSION_BUS_ADDRESS": None})
    p.only_window("Auswahl")
    home = p.env["HOME"]
    desktop.x("wmctrl", "-F", "-c", "Auswahl")
    p.expect_exit(0)
    check(not os.path.exists(os.path.join(home, ".dbus")), f"home: {tree(home)}")
    left = marked() - before - {None}
    check(not left, "left running: " + ", ".join(processes.command_of(pid) for pid, _ in left))
