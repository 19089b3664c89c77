# SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The Orca screen reader on a desktop, heard through its debug log."""

import os
import re
import subprocess
import tempfile

from .processes import DEADLINE, Failure, check, wait_until

ORCA = "/usr/bin/orca"
HERE = os.path.dirname(os.path.abspath(__file__))
LINE_BUFFERED_ORCA = os.path.join(HERE, "line_buffered_orca.py")

# "... - SPEECH OUTPUT: 'text' {'established': False}" or with " voice=..." between
_UTTERANCE = re.compile(r" - SPEECH OUTPUT: '(.*)'(?: voice=\w+)?\s*\{'established'")


class ScreenReader:
    """Orca on the desktop's buses, speaking into its debug log only: braille is off, and
    speech has no server, so no sound device or speech server is needed. It sees no Orca but
    its desktop's (own_pgrep.py), so it runs beside any other."""

    def __init__(self, desktop):
        check(os.access(ORCA, os.X_OK), "orca is not installed (scripts/deps --test installs it)")
        self.desktop = desktop
        folder = tempfile.mkdtemp(prefix="orca-", dir=desktop.root)
        self.log = os.path.join(folder, "orca.log")
        self.stderr_log = os.path.join(folder, "orca.stderr")
        prefs = os.path.join(folder, "prefs")
        os.makedirs(prefs)
        tools = os.path.join(folder, "bin")
        os.makedirs(tools)
        os.symlink(os.path.join(HERE, "own_pgrep.py"), os.path.join(tools, "pgrep"))
        env = dict(desktop.env, PATH=tools + os.pathsep + desktop.env["PATH"])
        open(self.log, "w").close()
        self.proc = desktop.spawn(
            "orca",
            ["/usr/bin/python3", LINE_BUFFERED_ORCA, ORCA, "--debug-file", self.log,
             "--user-prefs", prefs, "--disable", "braille"],
            env, log=self.stderr_log,
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
        self.heard = 0  # utterances already matched

        def ready():
            check(self.proc.running(), f"Orca ended at start: {self._stderr()!r}")
            with open(self.log, errors="replace") as f:
                text = f.read()
            # Orca 43's word that it listens; Orca 48's and 51's.
            return "ORCA: Starting registry" in text or "Starting Atspi main event loop" in text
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
        return self.hear_any([expected], timeout)

    def hear_any(self, alternatives, timeout=DEADLINE):
        """As hear(), for the first utterance equal to one of alternatives."""
        expected = alternatives[0] if len(alternatives) == 1 else alternatives

        def find():
            check(self.proc.running(), f"Orca ended: {self._stderr()!r}")
            said = self.said()
            for i in range(self.heard, len(said)):
                if said[i] in alternatives:
                    return said[self.heard:i + 1]
            return None
        try:
            between = wait_until(find, f"Orca to say {expected!r}", timeout=timeout)
        except Failure:
            raise Failure(f"Orca did not say {expected!r}; since the last step it said "
                          f"{self.said()[self.heard:]!r}")
        self.heard += len(between)
        return between
