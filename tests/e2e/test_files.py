# SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The program keeps nothing on disk and reads nothing of the user's: whole runs under strace,
with the file dialogs used, must create, change or remove no file, open no file in the folders
the dialogs show, and never look for Qt's settings file; the name chosen in the save dialog
must not appear. On GTK desktops (GNOME, MATE), where Qt would load GTK's platform theme, GTK
writes nothing either, and a dark GTK theme leaves the windows light.
"""

import glob
import os
import re
import shutil
import signal
import tempfile

import pytest

from harness import steps
from harness.processes import check, wait_until

# System calls that change the file system. The log also holds the read-only ones.
CHANGING = {
    "creat", "mkdir", "mkdirat", "mknod", "mknodat", "rename", "renameat", "renameat2",
    "unlink", "unlinkat", "rmdir", "link", "linkat", "symlink", "symlinkat", "truncate",
    "chmod", "fchmodat", "chown", "lchown", "fchownat", "utime", "utimes", "utimensat",
    "futimesat", "setxattr", "lsetxattr", "removexattr", "lremovexattr",
}
OPENING = {"open", "openat", "openat2"}
WRITE_FLAGS = re.compile(r"\bO_(WRONLY|RDWR|CREAT|TRUNC|APPEND)\b")
SETTINGS_FILE = "QtProject.conf"
# What a dialog lists: a file without a dot, tournament files in both cases, and a folder.
LISTED = ["ohneendung", "x.brv", "GROSS.BRV"]
SUBFOLDER = "Unterordner"
# As another Qt program may leave it.
LIST_VIEW = {os.path.join(".config", SETTINGS_FILE): "[FileDialog]\nviewMode=List\n"}
# Qt's GTK platform theme, which Qt loads on GTK desktops where it is installed.
GTK_THEME = next(iter(glob.glob("/usr/lib/*/qt6/plugins/platformthemes/libqgtk3.so")),
                 "libqgtk3.so")
DARK_GTK = {os.path.join(".config", "gtk-3.0", "settings.ini"):
            "[Settings]\ngtk-theme-name=Adwaita\ngtk-application-prefer-dark-theme=1\n"}
CALL = re.compile(r"^(\d+)\s+(\w+)\((.*)\)\s+=\s+(-?\d+|\?)")


def strace_wrapper(log):
    return ["strace", "-f", "-qq", "-s", "4096", "-e", "trace=%file", "-o", log]


def calls(log):
    """(name, arguments, result) of each call in the log, halves of interrupted calls joined."""
    pending = {}
    with open(log, errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            pid = line.split(" ", 1)[0]
            if line.endswith("<unfinished ...>"):
                pending[pid] = line[: -len("<unfinished ...>")].rstrip()
                continue
            resumed = re.match(r"^(\d+)\s+<\.\.\. \w+ resumed>(.*)$", line)
            if resumed:
                line = pending.pop(pid, pid + " ?(") + resumed.group(2)
            m = CALL.match(line)
            if m:
                yield m.group(2), m.group(3), m.group(4)


def changes(log, allowed):
    """The successful calls that changed or opened for writing a path not under allowed."""
    found = []
    for name, args, result in calls(log):
        if result.startswith("-"):
            continue  # refused: nothing happened (e.g. mkdir of a folder that exists)
        if name in CHANGING or (name in OPENING and WRITE_FLAGS.search(args)):
            paths = re.findall(r'"((?:[^"\\]|\\.)*)"', args)
            if not paths or not all(any(_under(p, a) for a in allowed) for p in paths):
                found.append(f"{name}({args}) = {result}")
    return found


def _under(path, folder):
    path = os.path.normpath(path)
    return path == folder or path.startswith(folder + os.sep)


def opened_files(log, folders, cwd):
    """The opens of anything but a folder under folders (a listing opens the folder only)."""
    found = []
    for name, args, result in calls(log):
        if name not in OPENING or "O_DIRECTORY" in args:
            continue
        for path in re.findall(r'"((?:[^"\\]|\\.)*)"', args)[:1]:
            path = os.path.join(cwd, path)
            if any(_under(path, f) for f in folders) and not os.path.isdir(path):
                found.append(f"{name}({args}) = {result}")
    return found


def settings_looked_up(log):
    """Every look for Qt's settings file (or its lock) in a folder where one could be."""
    found = []
    for name, args, result in calls(log):
        for path in re.findall(r'"((?:[^"\\]|\\.)*)"', args):
            if os.path.basename(path).startswith(SETTINGS_FILE) and \
                    os.path.isdir(os.path.dirname(path) or "."):
                found.append(f"{name}({args}) = {result}")
    return found


def entries(folder):
    out = set()
    for base, dirs, names in os.walk(folder):
        out.update(os.path.join(base, e) for e in dirs + names)
    return out


class TracedRun:
    def __init__(self, desktop, exe, home_files=None, files=(), env=None):
        check(shutil.which("strace"), "strace is not installed")
        self.log = os.path.join(tempfile.mkdtemp(dir=desktop.root, prefix="strace-"), "log")
        # Where a user might save a tournament: a folder the program has no business in. The
        # program starts in it, so that the dialogs show it first.
        self.folder = tempfile.mkdtemp(dir=desktop.root, prefix="turniere-")
        # Another such folder, reached by typing a path.
        self.elsewhere = tempfile.mkdtemp(dir=desktop.root, prefix="anderswo-")
        for folder in (self.folder, self.elsewhere):
            for name in files:
                with open(os.path.join(folder, name), "w") as f:
                    f.write("Turnier\n")
            if files:
                os.mkdir(os.path.join(folder, SUBFOLDER))
        self.program = steps.start(desktop, exe, wrapper=strace_wrapper(self.log), cwd=self.folder,
                                   home_files=home_files, env=env)
        env = self.program.env
        self.home = env["HOME"]
        # fontconfig writes its cache on a first run with a fresh XDG_CACHE_HOME, unless the
        # system's cache is current: that is fontconfig's, not the program's.
        self.allowed = [os.path.join(env["XDG_CACHE_HOME"], "fontconfig"),
                        # Where the program sends what no one is to read: no file.
                        os.devnull]
        self.before = entries(self.home) | entries(self.folder) | entries(self.elsewhere)

    def expect_nothing_written(self):
        self.program.expect_exit(0)
        check(any(name in OPENING for name, _, _ in calls(self.log)),
              f"strace logged no file access at all in {self.log}")
        found = changes(self.log, self.allowed)
        check(not found, "the program changed files:\n  " + "\n  ".join(found))
        found = opened_files(self.log, [self.folder, self.elsewhere], self.folder)
        check(not found, "the program opened files it has no business with:\n  " +
              "\n  ".join(found))
        found = settings_looked_up(self.log)
        check(not found, f"the program looked for {SETTINGS_FILE}:\n  " + "\n  ".join(found))
        # Whatever strace may not have seen: the home holds only the folders made for the run.
        env = self.program.env
        made = {env[v] for v in ("XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME",
                                 "XDG_RUNTIME_DIR")}
        now = entries(self.home) | entries(self.folder) | entries(self.elsewhere)
        left = [e for e in now - self.before
                if e not in made and not any(_under(e, a) for a in self.allowed)]
        check(not left, f"files left behind: {sorted(left)}")
        gone = self.before - now
        check(not gone, f"files removed: {sorted(gone)}")


def type_file_name(run, title, path):
    """Types a full path into the file name field of the dialog that shows."""
    p = run.program
    dialog = p.frame(title)
    field = wait_until(lambda: next((f for f in p.find_all(dialog, "TEXT") if p.focused(f)), None),
                       f"the focus in a field of {title!r}")
    run.program.desktop.x("xdotool", "type", "--", path)
    wait_until(lambda: p.text(field) == path, f"{path!r} in the file name field")


def open_dialog(p, caption, key, title):
    """Opens a dialog by its shortcut and waits until it lists its folder in the detail view."""
    p.desktop.x("xdotool", "key", key)
    p.shown_with(caption, title)
    dialog = p.frame(title)

    def details():
        views = [v for v in p.find_all(dialog, "TREE") if p.showing(v)]
        return len(views) == 1 and {"Größe", "Typ"} <= {
            h.get_name() for h in p.find_all(views[0], "TABLE_COLUMN_HEADER")}
    wait_until(details, f"{title!r} to show the detail view")
    return dialog


def cell(p, dialog, name):
    return wait_until(lambda: next((c for c in p.find_all(dialog, "TABLE_CELL", name)
                                    if p.showing(c)), None), f"{name!r} listed")


def ask_for_a_gone_object(p):
    """Asks the program, on the accessibility bus, about an object it does not have (a screen
    reader does so when an object went away after it learnt of it); true if it answered."""
    from gi.repository import Gio, GLib
    flags = (Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
             Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)
    bus = Gio.DBusConnection.new_for_address_sync(p.desktop.a11y_bus, flags, None, None)
    answered = False
    # Qt words each question's failure its own way.
    for interface, method in [("org.a11y.atspi.Accessible", "GetIndexInParent"),
                              ("org.freedesktop.DBus.Introspectable", "Introspect")]:
        try:
            reply = bus.call_sync(p.app.app.bus_name, "/org/a11y/atspi/accessible/2147400000",
                                  interface, method, None, None, Gio.DBusCallFlags.NONE, 5000,
                                  None)
            # An introspection without the object's interfaces is no answer about it.
            answered = answered or "org.a11y.atspi.Accessible" in str(reply)
        except GLib.Error:
            pass
    bus.close_sync(None)
    return answered


def try_to_change_the_folder(p, dialog):
    """Makes a new folder and deletes a file, if the dialog lets a user."""
    desktop = p.desktop
    new_folder = p.find(dialog, "PUSH_BUTTON", "Neuen Ordner erstellen")
    # A dialog that lets a user make a folder lets him delete a file too (both are off in a
    # read-only one).
    writable = p.showing(new_folder) and new_folder.get_state_set().contains(
        p.Atspi.StateType.ENABLED)
    if writable:
        p.click(new_folder)
        desktop.x("xdotool", "key", "Escape")  # ends editing the new folder's name
    # The context menu is no accessible object: it is seen as a window, and driven by keys.
    x, y = p.center(cell(p, dialog, "x.brv"))
    shown = {w.id for w in p.visible_windows()}
    desktop.x("xdotool", "mousemove", str(x), str(y), "click", "3")
    wait_until(lambda: {w.id for w in p.visible_windows()} - shown, "the context menu")
    desktop.x("xdotool", "key", "l")  # "&Löschen"
    if writable:  # the question, answered yes
        def question():
            return next((b for f in p.frames() for b in p.find_all(f, "PUSH_BUTTON", "Ja")),
                        None)
        p.click(wait_until(question, "the question whether to delete"))
    else:  # "l" found no item to delete: the menu stays until Escape
        desktop.x("xdotool", "key", "Escape")
    wait_until(lambda: {w.id for w in p.visible_windows()} == shown, "the context menu to close")


@pytest.mark.parametrize("env", [None, {"XDG_CURRENT_DESKTOP": "GNOME"}],
                         ids=["dialogs-read-and-write-nothing",
                              "dialogs-read-and-write-nothing-on-gnome"])
def test_dialogs_read_and_write_nothing(desktop, exe, env):
    run = TracedRun(desktop, exe, home_files=LIST_VIEW, files=LISTED, env=env)
    p = run.program
    caption = steps.WITH_MENU
    registration = steps.choose(p, caption)
    field = steps.name_fields(p, registration, 6)[1]
    steps.type_into(p, field, "Anna")

    # A file chosen, then the dialog cancelled.
    dialog = open_dialog(p, caption, "ctrl+f", "Öffnen")
    # A screen reader that asks for a cell the list no longer has (it counted before the list
    # changed), or for an object that is gone, gets none, and the user's log no word of it.
    view = next(v for v in p.find_all(dialog, "TREE") if p.showing(v))
    check(view.get_child_at_index(view.get_child_count() + 40) is None, "a cell past the end")
    check(not ask_for_a_gone_object(p), "an answer about an object that is gone")
    p.click(cell(p, dialog, "GROSS.BRV"))
    desktop.x("xdotool", "key", "Return")
    p.only_window(caption)
    open_dialog(p, caption, "ctrl+f", "Öffnen")
    desktop.x("xdotool", "key", "Escape")
    p.only_window(caption)

    # Nothing made or deleted; a name typed in another folder, which the completion lists.
    dialog = open_dialog(p, caption, "ctrl+s", "Speichern unter")
    try_to_change_the_folder(p, dialog)
    # A new name that begins like a listed one, so that the completion list shows.
    chosen = os.path.join(run.elsewhere, "x")
    p.focus(p.find(dialog, "TEXT", "Dateiname:"))
    desktop.x("xdotool", "key", "ctrl+a")  # the name of the file clicked before
    shown = {w.id for w in p.visible_windows()}
    type_file_name(run, "Speichern unter", chosen)

    def completion_shown():
        if {w.id for w in p.visible_windows()} - shown:
            return True
        # Typed before the folder was read: the last letter again asks anew.
        desktop.x("xdotool", "key", "BackSpace", "x")
        return False
    wait_until(completion_shown, "the completion list")
    wait_until(lambda: p.text(p.find(dialog, "TEXT", "Dateiname:")) == chosen, "the name typed")
    desktop.x("xdotool", "key", "Return")
    p.only_window(caption)
    # The keyboard is back in the name field that had it.
    desktop.x("xdotool", "type", "Bernd")
    wait_until(lambda: p.text(field) == "AnnaBernd",
               f"typing to reach the name field (it shows {p.text(field)!r})")
    desktop.x("xdotool", "key", "ctrl+b")
    run.expect_nothing_written()
    check(not os.path.exists(chosen), f"{chosen} was written")


def test_quit_writes_nothing(desktop, exe):
    run = TracedRun(desktop, exe)
    steps.choose(run.program, steps.WITH_MENU)
    desktop.x("xdotool", "key", "ctrl+b")
    run.expect_nothing_written()


def test_signal_in_dialog_writes_nothing(desktop, exe):
    # Files to list: Qt warns when a screen reader walks an empty detail view.
    run = TracedRun(desktop, exe, files=LISTED)
    p = run.program
    steps.choose(p, steps.WITH_MENU)
    desktop.x("xdotool", "key", "ctrl+s")
    p.shown_with(steps.WITH_MENU, "Speichern unter")
    type_file_name(run, "Speichern unter", os.path.join(run.folder, "halb"))
    p.send_signal(signal.SIGTERM)
    run.expect_nothing_written()


@pytest.mark.parametrize("desktop_name", ["GNOME", "MATE"])
def test_gtk_dialog_wrote_home(desktop, exe, desktop_name):
    """Broke: on GTK desktops a file dialog made GTK's too, which wrote into home and runtime."""
    # Where Qt loaded GTK's platform theme (GNOME, MATE), making a file dialog made GTK's native
    # one too, which wrote ~/.config/gtk-3.0, ~/.config/ibus, ~/.local/share and the runtime
    # folder's dconf/user.
    check(os.path.exists(GTK_THEME), f"{GTK_THEME} is missing (qt6-gtk-platformtheme)")
    run = TracedRun(desktop, exe, files=LISTED, env={"XDG_CURRENT_DESKTOP": desktop_name})
    p = run.program
    steps.choose(p, steps.WITH_MENU)
    open_dialog(p, steps.WITH_MENU, "ctrl+f", "Öffnen")
    # GTK's own accessibility bridge had the process show a second time, empty.
    apps = p.registrations()
    check(len(apps) == 1, f"the program is on the accessibility bus as {[a.get_name() for a in apps]}")
    desktop.x("xdotool", "key", "Escape")
    p.only_window(steps.WITH_MENU)
    desktop.x("xdotool", "key", "ctrl+b")
    run.expect_nothing_written()


def window_colour(p, title):
    """The colour of a window's background, beside its first control, once it is painted."""
    window = p.only_window(title)

    def painted():
        colour = p.desktop.x("import", "-window", str(window.id), "-crop", "1x1+3+3", "txt:-")
        # Mapped but not yet painted, the window shows the X server's black; no theme is that.
        return None if "#000000000000" in colour else colour
    return wait_until(painted, f"{title!r} painted")


def test_dark_gtk_theme_darkened_windows(desktop, exe):
    """Broke: with a dark GTK theme chosen on GNOME, every window of the program turned dark."""
    check(os.path.exists(GTK_THEME), f"{GTK_THEME} is missing (qt6-gtk-platformtheme)")
    plain = steps.start(desktop, exe)
    expected = window_colour(plain, "Auswahl")
    desktop.x("wmctrl", "-F", "-c", "Auswahl")
    plain.expect_exit(0)
    dark = steps.start(desktop, exe, env={"XDG_CURRENT_DESKTOP": "GNOME"}, home_files=DARK_GTK)
    got = window_colour(dark, "Auswahl")
    desktop.x("wmctrl", "-F", "-c", "Auswahl")
    dark.expect_exit(0)
    check(got == expected, f"background {got!r} instead of {expected!r}")
