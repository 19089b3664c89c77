# SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Processes of a test run, and waiting for their effects.

Every process the harness starts runs in a process group of its own, dies with the harness
(PDEATHSIG) and carries a marker in its environment, so that whatever it leaves behind (a
daemon a bus activated, say) is found by the marker, ended by PID and reported."""

import ctypes
import os
import select
import signal
import subprocess
import time

MARKER = "TAVORIN_E2E_RUN"
DEADLINE = 10.0  # seconds any single step may take before the run counts as failed
# The first window of a start: on a freshly installed machine, the first desktops of a run start
# at once, and one of their programs was seen to miss DEADLINE for its first window.
START_DEADLINE = 30.0

_libc = ctypes.CDLL(None, use_errno=True)
_PR_SET_PDEATHSIG = 1
_PR_SET_CHILD_SUBREAPER = 36


class Failure(AssertionError):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_until(predicate, what, timeout=DEADLINE, interval=0.02):
    """Polls predicate until it returns something truthy, and returns that; fails at the
    deadline."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = predicate()
            if value:
                return value
        except Failure:
            raise
        except Exception as error:  # a widget that went away mid-query: try again
            last_error = error
        if time.monotonic() > deadline:
            detail = f" (last error: {last_error!r})" if last_error else ""
            raise Failure(f"timed out waiting for {what}{detail}")
        time.sleep(interval)


def _die_with_harness():
    # A harness killed outright (a CTest timeout) must not leave its X server behind.
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)


def become_subreaper():
    """Orphans of our helpers (the accessibility bus outlives its launcher by a moment) become
    our children, to be reaped here rather than left as zombies: PID 1 on these machines does
    not reap them."""
    _libc.prctl(_PR_SET_CHILD_SUBREAPER, 1)


class Spawned:
    """A process started in a group of its own; stop() ends that group and nothing else."""

    def __init__(self, name, argv, env, **kwargs):
        self.name = name
        self.popen = subprocess.Popen(
            argv, env=env, start_new_session=True, preexec_fn=_die_with_harness, **kwargs
        )
        self.pid = self.popen.pid

    def running(self):
        return self.popen.poll() is None

    def stop(self):
        if self.running():
            try:
                os.killpg(self.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                self.popen.wait(timeout=3)
            except subprocess.TimeoutExpired:
                os.killpg(self.pid, signal.SIGKILL)
                self.popen.wait(timeout=3)
        # Members of the group that outlived its leader, still ours by the marker.
        for pid in marked_processes(os.environ.get(MARKER)):
            if process_group(pid) == self.pid:
                kill_pid(pid)


def marked_processes(marker):
    if not marker:
        return []
    needle = f"{MARKER}={marker}".encode()
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == os.getpid():
            continue
        try:
            with open(f"/proc/{entry}/environ", "rb") as f:
                if needle in f.read().split(b"\0"):
                    found.append(int(entry))
        except OSError:
            pass
    return found


def _stat_fields(pid):
    with open(f"/proc/{pid}/stat") as f:
        return f.read().rsplit(")", 1)[1].split()


def process_group(pid):
    try:
        return int(_stat_fields(pid)[2])
    except (OSError, IndexError, ValueError):
        return None


def process_state(pid):
    try:
        return _stat_fields(pid)[0]
    except (OSError, IndexError):
        return None


def kill_pid(pid):
    try:
        os.kill(pid, signal.SIGKILL)
    except ProcessLookupError:
        pass


def children_of(pid):
    try:
        with open(f"/proc/{pid}/task/{pid}/children") as f:
            return [int(p) for p in f.read().split()]
    except OSError:
        return []


def command_of(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            return f.read().replace(b"\0", b" ").decode(errors="replace").strip()
    except OSError:
        return "?"


def reap_orphans(timeout=3.0):
    """Reaps the children we inherited; returns a problem if some still run at the end."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return []
        if pid == 0:
            if time.monotonic() > deadline:
                return [f"children still running: {children_of(os.getpid())}"]
            time.sleep(0.02)


def read_line(fd, what, timeout=DEADLINE):
    deadline = time.monotonic() + timeout
    data = b""
    while b"\n" not in data:
        left = deadline - time.monotonic()
        check(left > 0, f"timed out waiting for {what}")
        ready, _, _ = select.select([fd], [], [], left)
        if ready:
            chunk = os.read(fd, 4096)
            check(chunk, f"{what}: the process closed its output")
            data += chunk
    return data.split(b"\n", 1)[0].decode().strip()
