# SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Processes of a test run, and waiting for their effects.

Every process the harness starts runs in a process group of its own, dies with the harness
(PDEATHSIG) and carries a marker in its environment, so that whatever it leaves behind (a
daemon a bus activated, say) is found by the marker, ended and reported.

PIDs come round again within minutes on a busy machine (pid_max 32768), so a PID read from
/proc or from a bus may name another process by the time it is used. A process is signalled
through a pidfd only: opened while the process is known to be ours (our own child, which keeps
its PID until we reap it), or opened first and checked after, so that the check is about the
process the pidfd holds."""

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


_spawned = {}  # PID: the Spawned started with it last


class Spawned:
    """A process started in a group of its own; stop() ends that group and nothing else."""

    def __init__(self, name, argv, env, **kwargs):
        self.name = name
        self.popen = subprocess.Popen(
            argv, env=env, start_new_session=True, preexec_fn=_die_with_harness, **kwargs
        )
        self.pid = self.popen.pid
        # Our child, not reaped yet: the pidfd is of this process.
        self.pidfd = os.pidfd_open(self.pid)
        _spawned[self.pid] = self

    def running(self):
        return self.popen.poll() is None

    def signal(self, sig):
        """sig to this process, if it has not ended."""
        if self.pidfd is not None:
            send(self.pidfd, sig)

    def _signal_group(self, sig):
        # The group's ID is the leader's PID, which stays ours until the leader is reaped:
        # poll() reaps it, so ask first.
        if self.running():
            try:
                os.killpg(self.pid, sig)
            except ProcessLookupError:
                pass

    def stop(self):
        if self.running():
            self._signal_group(signal.SIGTERM)
            try:
                self.popen.wait(timeout=3)
            except subprocess.TimeoutExpired:
                self._signal_group(signal.SIGKILL)
                self.popen.wait(timeout=3)
        if self.pidfd is not None:
            os.close(self.pidfd)
            self.pidfd = None
        # Members of the group that outlived its leader, still ours by the marker.
        marker = os.environ.get(MARKER)
        for pid in marked_processes(marker):
            kill_checked(pid, lambda p: process_group(p) == self.pid and is_marked(p, marker))


def open_pidfd(pid):
    try:
        return os.pidfd_open(pid)
    except (ProcessLookupError, OSError):
        return None


def alive(pidfd):
    """Whether the process of pidfd is not reaped yet (a zombie counts): until then its PID is
    its own."""
    try:
        signal.pidfd_send_signal(pidfd, 0)
        return True
    except ProcessLookupError:
        return False


def send(pidfd, sig):
    try:
        signal.pidfd_send_signal(pidfd, sig)
    except ProcessLookupError:
        pass


def kill_checked(pid, still_ours, sig=signal.SIGKILL):
    """Sends sig to the process pid if still_ours(pid) holds, asked after a pidfd of it is open
    and true while the pidfd's process is not reaped: a PID read a moment ago may have passed
    to another process. Returns whether it was sent."""
    pidfd = open_pidfd(pid)
    if pidfd is None:
        return False
    try:
        if not still_ours(pid) or not alive(pidfd):
            return False
        send(pidfd, sig)
        return True
    finally:
        os.close(pidfd)


def _needle(marker):
    return f"{MARKER}={marker}".encode()


def is_marked(pid, marker):
    try:
        with open(f"/proc/{pid}/environ", "rb") as f:
            return bool(marker) and _needle(marker) in f.read().split(b"\0")
    except OSError:
        return False


def marked_processes(marker):
    """The PIDs of the processes that carry marker, as /proc lists them now: to act on one,
    use kill_checked."""
    if not marker:
        return []
    return [int(entry) for entry in os.listdir("/proc")
            if entry.isdigit() and int(entry) != os.getpid() and is_marked(entry, marker)]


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


def identity(pid):
    """The PID with the process's start time (clock ticks since boot), which no later process
    with the same PID shares; None once it is gone."""
    try:
        return pid, int(_stat_fields(pid)[19])
    except (OSError, IndexError, ValueError):
        return None


def parent_of(pid):
    try:
        return int(_stat_fields(pid)[1])
    except (OSError, IndexError, ValueError):
        return None


def children_of(pid):
    return children_of_task(pid, pid)


def children_of_task(pid, task):
    try:
        with open(f"/proc/{pid}/task/{task}/children") as f:
            return [int(p) for p in f.read().split()]
    except OSError:
        return []


def command_of(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            return f.read().replace(b"\0", b" ").decode(errors="replace").strip()
    except OSError:
        return "?"


def _children():
    found = []
    for task in os.listdir("/proc/self/task"):
        found += children_of_task(os.getpid(), task)
    return found


def reap_orphans(timeout=3.0):
    """Reaps the children we inherited, and those we started through their Popen, which keeps
    their exit codes (waitpid(-1) would take them from it, and free their PIDs while a Spawned
    still holds them); returns a problem if some still run at the end."""
    deadline = time.monotonic() + timeout
    while True:
        for pid in _children():
            spawned = _spawned.get(pid)
            try:
                if spawned is not None and spawned.popen.returncode is None:
                    spawned.popen.poll()
                else:
                    os.waitpid(pid, os.WNOHANG)
            except ChildProcessError:
                pass
        running = _children()
        if not running:
            return []
        if time.monotonic() > deadline:
            return [f"children still running: {running}"]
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
