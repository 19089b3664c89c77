# SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The Orca screen reader on a desktop, heard through its debug log."""

import os
import re
import subprocess
import tempfile

from . import processes
from .processes import DEADLINE, MARKER, Failure, check, wait_until

ORCA = "/usr/bin/orca"
LINE_BUFFERED_ORCA = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                  "line_buffered_orca.py")

# "... - SPEECH OUTPUT: 'text' {'established': False}" or with " voice=..." between
_UTTERANCE = re.compile(r" - SPEECH OUTPUT: '(.*)'(?: voice=\w+)?\s*\{'established'")


def orca_running_elsewhere():
    """PIDs of Orca processes of this user that are not ours: Orca refuses to start beside one."""
    mine = set(processes.marked_processes(os.environ.get(MARKER)))
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) in mine:
            continue
        try:
            with open(f"/proc/{entry}/comm") as f:
                name = f.read().strip()
            owner = os.stat(f"/proc/{entry}").st_uid
        except OSError:
            continue
        if name == "orca" and owner == os.getuid():
            found.append(int(entry))
    return found


class ScreenReader:
    """Orca on the desktop's buses, speaking into its debug log only: speech and braille are
    off, so no sound device or speech server is needed, and the log still says each utterance."""

    def __init__(self, desktop):
        check(os.access(ORCA, os.X_OK), "orca is not installed (scripts/deps --test installs it)")
        self.desktop = desktop
        folder = tempfile.mkdtemp(prefix="orca-", dir=desktop.root)
        self.log = os.path.join(folder, "orca.log")
        self.stderr_log = os.path.join(folder, "orca.stderr")
        prefs = os.path.join(folder, "prefs")
        os.makedirs(prefs)
        others = orca_running_elsewhere()
        check(not others, f"another Orca of this user runs (PIDs {others}); Orca 43 starts "
                          "only once per user, so screen reader tests cannot run beside it")
        open(self.log, "w").close()
        self.proc = desktop.spawn(
            "orca",
            ["/usr/bin/python3", LINE_BUFFERED_ORCA, ORCA, "--debug-file", self.log,
             "--user-prefs", prefs, "--disable", "speech", "--disable", "braille"],
            desktop.env, log=self.stderr_log,
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
        self.heard = 0  # utterances already matched

        def ready():
            check(self.proc.running(), f"Orca ended at start: {self._stderr()!r}")
            with open(self.log, errors="replace") as f:
                return "ORCA: Starting registry" in f.read()
        wait_until(ready, "Orca to start", timeout=30)

    def _stderr(self):
        with open(self.stderr_log, errors="replace") as f:
            return f.read()[-2000:]

    def said(self):
        """Every utterance so far, in order."""
        with open(self.log, errors="replace") as f:
            return [m.group(1) for m in map(_UTTERANCE.search, f) if m]

    def hear(self, expected, timeout=DEADLINE):
        """Waits for an utterance equal to expected, after those heard already, and returns the
        utterances between (the one heard last)."""
        def find():
            check(self.proc.running(), f"Orca ended: {self._stderr()!r}")
            said = self.said()
            for i in range(self.heard, len(said)):
                if said[i] == expected:
                    return said[self.heard:i + 1]
            return None
        try:
            between = wait_until(find, f"Orca to say {expected!r}", timeout=timeout)
        except Failure:
            raise Failure(f"Orca did not say {expected!r}; since the last step it said "
                          f"{self.said()[self.heard:]!r}")
        self.heard += len(between)
        return between
