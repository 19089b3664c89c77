# SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Every way out of the program, at every stage: it ends at once with exit code 0 and asks
nothing (a question would keep it running past the deadline)."""

import os
import shutil
import signal
import subprocess
import sys

import desktop
import steps
from desktop import check

NO_DESKTOP = "Tavorin braucht eine grafische Arbeitsoberfläche, aber es ist keine erreichbar.\n"


# Stages: how to get there from a fresh start; each returns the title of the window that then
# has the focus.

def at_selection(d, p):
    return steps.at_selection(p)


def at_registration(d, p):
    return steps.at_registration(p)


def at_registration_with_menu(d, p):
    # With the focus in a name field that has text, as after typing a name.
    registration = steps.choose(p, steps.WITH_MENU)
    steps.type_into(p, steps.name_fields(p, registration, 6)[1], "Anna")
    return steps.WITH_MENU


def at_pairing(d, p):
    registration = steps.choose(p, "3 bis 4 Spieler")
    steps.fill(p, steps.name_fields(p, registration, 3), ["A", "B", "C"])
    steps.Pairing(p, steps.confirm(p, registration), 4).show_round(2)
    return "Paarungen"


def at_open_menu(d, p):
    registration = steps.choose(p, steps.WITH_MENU)
    p.click(p.find(registration, "MENU_ITEM", "Datei"))
    beenden = p.find(registration, "MENU_ITEM", "Beenden")
    desktop.wait_until(lambda: p.showing(beenden), "the Datei menu to open")
    return steps.WITH_MENU


def menu_item(caption):
    def way(d, p, title):
        item = p.find(p.frame(title), "MENU_ITEM", caption)
        p.click(item)
    return way


def at_dialog(key, title):
    def stage(d, p):
        steps.choose(p, steps.WITH_MENU)
        d.x("xdotool", "key", key)
        p.shown_with(steps.WITH_MENU, title)
        return title
    return stage


at_open_dialog = at_dialog("ctrl+f", "Öffnen")
at_save_dialog = at_dialog("ctrl+s", "Speichern unter")


# Ways out.

def close_request(d, p, title):
    d.x("wmctrl", "-F", "-c", title)


def alt_f4(d, p, title):
    d.x("xdotool", "key", "alt+F4")


def click_button(caption):
    def way(d, p, title):
        frame = p.frame(title)
        steps.act(p, p.find(frame, "PUSH_BUTTON", caption), "click")
    return way


def key(name):
    def way(d, p, title):
        d.x("xdotool", "key", name)
    return way


def send(sig):
    def way(d, p, title):
        p.send_signal(sig)
    return way


STAGES = [
    ("selection", at_selection, [("close-request", close_request), ("alt-f4", alt_f4)]),
    ("registration", at_registration, [("abbrechen", click_button("Abbrechen")),
                                       ("close-request", close_request)]),
    ("registration-menu", at_registration_with_menu, [("ctrl-b", key("ctrl+b")),
                                                      ("close-request", close_request)]),
    ("menu", at_open_menu, [("beenden-click", menu_item("Beenden")),
                            ("close-request", close_request)]),
    ("pairing", at_pairing, [("beenden", click_button("Beenden")),
                             ("close-request", close_request),
                             ("alt-f4", alt_f4)]),
    ("open-dialog", at_open_dialog, []),
    ("save-dialog", at_save_dialog, []),
]
SIGNALS = [("sigterm", signal.SIGTERM), ("sighup", signal.SIGHUP), ("sigint", signal.SIGINT)]


def way_out(stage, way, how):
    def case(d, exe):
        p = steps.start(d, exe)
        title = stage(d, p)
        way(d, p, title)
        if steps.close_refused(d.window_manager, title, how):
            steps.expect_close_refused(p, title)
        else:
            p.expect_exit(0)
    return case


def without_desktop(d, exe):
    # Started from a text console: a German message and exit code 1, no crash.
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": d.root,
           "LANG": "de_DE.UTF-8", "LC_ALL": "de_DE.UTF-8",
           desktop.MARKER: os.environ[desktop.MARKER]}
    result = subprocess.run([exe], env=env, capture_output=True, text=True,
                            timeout=desktop.DEADLINE, stdin=subprocess.DEVNULL)
    check(result.returncode == 1, f"exit code {result.returncode} without a display")
    check("grafische Arbeitsoberfläche" in result.stderr, f"stderr {result.stderr!r}")


def xkill_registration(d, exe):
    # xkill closes the program's X connection, as some logoffs do: a way out like the others.
    p = steps.start(d, exe)
    steps.choose(p, "3 bis 4 Spieler")
    window = p.only_window("3 bis 4 Spieler")
    d.x("xkill", "-id", str(window.id))
    p.expect_exit(0)


def sigterm_without_threads(d, exe):
    # Too little address space for Qt's threads: the event loop may never come back to see
    # the signal, and the process must end all the same, within a few seconds.
    p = d.launch(exe, wrapper=["sh", "-c", 'ulimit -v 250000 && exec "$0"'])
    desktop.wait_until(lambda: [w for w in p.visible_windows() if w.title == "Auswahl"],
                       "Auswahl to show")
    p.send_signal(signal.SIGTERM)
    code = p.wait_exit(timeout=5)
    check(code == 0, f"exit code {code}; stderr: {p.stderr()!r}")


def tree(root):
    return sorted(os.path.relpath(os.path.join(top, name), root)
                  for top, dirs, files in os.walk(root) for name in dirs + files)


def runtime_dir_unset(home_mode):
    # As under su or cron: no XDG_RUNTIME_DIR, no /run/user/UID. Nothing is created, in the
    # temporary folder or the home folder, and nothing is said about it.
    def case(d, exe):
        tmp = os.path.join(d.root, f"tmp-{home_mode:o}")
        os.makedirs(tmp)
        home = os.path.join(d.root, f"home-{home_mode:o}")
        os.makedirs(home)
        os.chmod(home, home_mode)
        p = d.launch(exe, env={"XDG_RUNTIME_DIR": None, "TMPDIR": tmp, "HOME": home})
        p.only_window("Auswahl")
        steps.choose(p, "3 bis 4 Spieler")
        d.x("wmctrl", "-F", "-c", "3 bis 4 Spieler")
        p.expect_exit(0)
        check(not os.listdir(tmp), f"created in TMPDIR: {tree(tmp)}")
        check(not os.listdir(home), f"created in the home: {tree(home)}")
    return case


def refused_x_connection(d, exe):
    # Regression: when the X server refused the connection (sudo, another account), Xlib's
    # English reason and an empty line showed on stderr before the one German line.
    auth = os.path.join(d.root, "xauthority-of-the-server")
    open(auth, "w").close()
    subprocess.run(["xauth", "-q", "-f", auth, "add", ":0", ".", os.urandom(16).hex()],
                   check=True)
    read_end, write_end = os.pipe()
    d.spawn("Xvfb-with-auth", ["Xvfb", "-displayfd", str(write_end), "-auth", auth,
                               "-nolisten", "tcp"],
            d.base_env(d.root), log=os.path.join(d.root, "xvfb-auth.log"),
            pass_fds=(write_end,), stdout=subprocess.DEVNULL)
    os.close(write_end)
    display = ":" + desktop._read_line(read_end, "Xvfb to announce its display")
    os.close(read_end)
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": d.root,
           "LANG": "de_DE.UTF-8", "LC_ALL": "de_DE.UTF-8", "DISPLAY": display,
           "XAUTHORITY": os.path.join(d.root, "no-cookie-here"),
           desktop.MARKER: os.environ[desktop.MARKER]}
    result = subprocess.run([exe], env=env, capture_output=True, text=True,
                            timeout=desktop.DEADLINE, stdin=subprocess.DEVNULL)
    check(result.returncode == 1, f"exit code {result.returncode}; stderr {result.stderr!r}")
    check(result.stderr == NO_DESKTOP, f"stderr {result.stderr!r}")


def without_session_bus(d, exe):
    # Regression: without a session bus (ssh -X, sudo, a bare startx) libdbus started
    # dbus-launch for Qt's accessibility bridge, which stayed running and wrote ~/.dbus.
    check(shutil.which("dbus-launch"), "dbus-launch is not installed (dbus-x11)")
    before = set(desktop._marked_processes(os.environ[desktop.MARKER]))
    p = d.launch(exe, env={"DBUS_SESSION_BUS_ADDRESS": None})
    p.only_window("Auswahl")
    home = p.env["HOME"]
    d.x("wmctrl", "-F", "-c", "Auswahl")
    p.expect_exit(0)
    check(not os.path.exists(os.path.join(home, ".dbus")), f"home: {tree(home)}")
    left = set(desktop._marked_processes(os.environ[desktop.MARKER])) - before
    check(not left, "left running: " + ", ".join(desktop._command(pid) for pid in left))


CASES = []
for stage_name, stage, ways in STAGES:
    for way_name, way in ways + [(n, send(s)) for n, s in SIGNALS]:
        CASES.append((f"{stage_name}-{way_name}", way_out(stage, way, way_name)))
CASES.append(("without-desktop", without_desktop))
CASES.append(("registration-xkill", xkill_registration))
CASES.append(("selection-sigterm-without-threads", sigterm_without_threads))
CASES.append(("runtime-dir-unset", runtime_dir_unset(0o700)))
CASES.append(("runtime-dir-unset-open-home", runtime_dir_unset(0o755)))
CASES.append(("refused-x-connection", refused_x_connection))
CASES.append(("without-session-bus", without_session_bus))

if __name__ == "__main__":
    sys.exit(desktop.run(CASES))
