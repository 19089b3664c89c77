# SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The program keeps nothing on disk: whole runs under strace, with the file dialogs used,
must create, change or remove no file, and the name chosen in the save dialog must not appear.
"""

import os
import re
import shutil
import signal
import sys
import tempfile

import desktop
import steps
from desktop import check, wait_until

# System calls that change the file system. The log also holds the read-only ones.
CHANGING = {
    "creat", "mkdir", "mkdirat", "mknod", "mknodat", "rename", "renameat", "renameat2",
    "unlink", "unlinkat", "rmdir", "link", "linkat", "symlink", "symlinkat", "truncate",
    "chmod", "fchmodat", "chown", "lchown", "fchownat", "utime", "utimes", "utimensat",
    "futimesat", "setxattr", "lsetxattr", "removexattr", "lremovexattr",
}
OPENING = {"open", "openat", "openat2"}
WRITE_FLAGS = re.compile(r"\bO_(WRONLY|RDWR|CREAT|TRUNC|APPEND)\b")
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


def entries(folder):
    out = set()
    for base, dirs, names in os.walk(folder):
        out.update(os.path.join(base, e) for e in dirs + names)
    return out


class TracedRun:
    def __init__(self, d, exe):
        check(shutil.which("strace"), "strace is not installed")
        self.log = os.path.join(tempfile.mkdtemp(dir=d.root, prefix="strace-"), "log")
        self.program = steps.start(d, exe, wrapper=strace_wrapper(self.log))
        env = self.program.env
        self.home = env["HOME"]
        # fontconfig writes its cache on a first run with a fresh XDG_CACHE_HOME, unless the
        # system's cache is current: that is fontconfig's, not the program's.
        self.allowed = [os.path.join(env["XDG_CACHE_HOME"], "fontconfig")]
        # Where a user might save a tournament: a folder the program has no business in.
        self.folder = tempfile.mkdtemp(dir=d.root, prefix="turniere-")

    def expect_nothing_written(self):
        self.program.expect_exit(0)
        check(any(name in OPENING for name, _, _ in calls(self.log)),
              f"strace logged no file access at all in {self.log}")
        found = changes(self.log, self.allowed)
        check(not found, "the program changed files:\n  " + "\n  ".join(found))
        # Whatever strace may not have seen: the home holds only the folders made for the run.
        env = self.program.env
        made = {env[v] for v in ("XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME",
                                 "XDG_RUNTIME_DIR")}
        left = [e for e in entries(self.home) | entries(self.folder)
                if e not in made and not any(_under(e, a) for a in self.allowed)]
        check(not left, f"files left behind: {sorted(left)}")


def type_file_name(run, title, path):
    """Types a full path into the file name field of the dialog that shows."""
    p = run.program
    dialog = p.frame(title)
    field = wait_until(lambda: next((f for f in p.find_all(dialog, "TEXT") if p.focused(f)), None),
                       f"the focus in a field of {title!r}")
    run.program.desktop.x("xdotool", "type", "--", path)
    wait_until(lambda: p.text(field) == path, f"{path!r} in the file name field")


def dialogs_write_nothing(d, exe):
    run = TracedRun(d, exe)
    p = run.program
    caption = steps.WITH_MENU
    steps.choose(p, caption)
    d.x("xdotool", "key", "ctrl+f")
    p.shown_with(caption, "Öffnen")
    d.x("xdotool", "key", "Escape")
    p.only_window(caption)

    d.x("xdotool", "key", "ctrl+s")
    p.shown_with(caption, "Speichern unter")
    chosen = os.path.join(run.folder, "Vereinsturnier.brv")
    type_file_name(run, "Speichern unter", chosen)
    d.x("xdotool", "key", "Return")
    p.only_window(caption)
    d.x("xdotool", "key", "ctrl+b")
    run.expect_nothing_written()
    check(not os.path.exists(chosen), f"{chosen} was written")


def quit_writes_nothing(d, exe):
    run = TracedRun(d, exe)
    steps.choose(run.program, steps.WITH_MENU)
    d.x("xdotool", "key", "ctrl+b")
    run.expect_nothing_written()


def signal_in_dialog_writes_nothing(d, exe):
    run = TracedRun(d, exe)
    p = run.program
    steps.choose(p, steps.WITH_MENU)
    d.x("xdotool", "key", "ctrl+s")
    p.shown_with(steps.WITH_MENU, "Speichern unter")
    type_file_name(run, "Speichern unter", os.path.join(run.folder, "halb"))
    p.send_signal(signal.SIGTERM)
    run.expect_nothing_written()


CASES = [
    ("dialogs-write-nothing", dialogs_write_nothing),
    ("quit-writes-nothing", quit_writes_nothing),
    ("signal-in-dialog-writes-nothing", signal_in_dialog_writes_nothing),
]

if __name__ == "__main__":
    sys.exit(desktop.run(CASES))
