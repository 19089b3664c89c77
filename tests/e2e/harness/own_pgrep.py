#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""pgrep, as a desktop's Orca sees it: only the processes that carry that desktop's marker.

Orca starts only if "pgrep -u UID -x orca" finds no other Orca of its user (Orca 43, 48 and 51
alike), so a user's own Orca, or another test's, would keep it from starting. All else that a
desktop's Orca uses is its own already: X display, session and accessibility buses, home, XDG
folders and preferences. Linked as "pgrep" first on that Orca's PATH."""

import os
import signal
import subprocess
import sys

MARKER = "TAVORIN_E2E_RUN"  # as harness.processes names it
needle = (MARKER + "=" + os.environ[MARKER]).encode()


def pgrep():
    found = subprocess.run(["/usr/bin/pgrep", *sys.argv[1:]], stdout=subprocess.PIPE, text=True)
    return [int(pid) for pid in found.stdout.split()]


def ours(pid):
    try:
        with open(f"/proc/{pid}/environ", "rb") as f:
            return needle in f.read().split(b"\0")
    except OSError:
        return False


def alive(pidfd):
    try:
        signal.pidfd_send_signal(pidfd, 0)
        return True
    except ProcessLookupError:
        return False


# A PID comes round again within minutes: each one found is held by a pidfd, then pgrep and the
# marker are asked again, so that all three answers are about the same process, the one still
# held at the end.
held = {}
for pid in pgrep():
    try:
        held[pid] = os.pidfd_open(pid)
    except OSError:
        pass  # gone already
again = set(pgrep())
mine = [pid for pid, pidfd in held.items() if pid in again and ours(pid) and alive(pidfd)]
print("\n".join(map(str, mine)))
sys.exit(0 if mine else 1)
