# SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""A private desktop for end-to-end runs of the real program.

Each test process gets its own X server (Xvfb, display chosen by -displayfd), window manager
(openbox unless told otherwise; keyboard focus needs one), session bus and accessibility bus,
all in a fresh temporary folder. The program is started as a user would start it and driven from outside:
the mouse and keyboard through xdotool, the widgets read and pressed through AT-SPI, the
windows seen through xprop and xwininfo.

Every process this module starts runs in a process group of its own and carries a marker in
its environment. Teardown ends those groups, then looks for any process still carrying the
marker (a daemon a bus activated, say), ends it by PID and reports it as a failure.
"""

import contextlib
import ctypes
import fnmatch
import glob
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback
import uuid

BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
TOOLS = ["Xvfb", "dbus-daemon", "xdotool", "xprop", "xwininfo", "wmctrl", "setxkbmap"]

# The window managers a desktop can run, and how each is started on a bare X server: no
# session manager, no compositor where it has one.
WINDOW_MANAGERS = {
    "openbox": ["openbox", "--sm-disable"],
    "xfwm4": ["xfwm4", "--compositor=off", "--sm-client-disable"],
    "icewm": ["icewm"],  # with its task bar
    "metacity": ["metacity", "--sm-disable", "--no-composite"],
    "mutter": ["mutter", "--x11", "--replace", "--sm-disable"],
    "kwin": ["kwin_x11", "--replace"],
}

MARKER = "TAVORIN_E2E_RUN"
DEADLINE = 10.0  # seconds any single step may take before the run counts as failed
# The first window of a start: on a freshly installed machine, the first desktops of a run start
# at once, and one of their programs was seen to miss DEADLINE for its first window.
START_DEADLINE = 30.0
GIVE_UP_AFTER = 3  # failed cases in a row
SKIPPED = 77  # exit code of a test file whose window manager is not installed
# A test file stops its cases after this many seconds, so that it cleans up before CTest's
# TIMEOUT would kill it outright (which leaves zombies where nothing reaps orphans).
TIME_BUDGET = int(os.environ.get("TAVORIN_E2E_BUDGET", "90"))

_libc = ctypes.CDLL(None, use_errno=True)
_PR_SET_PDEATHSIG = 1
_PR_SET_CHILD_SUBREAPER = 36


def _die_with_harness():
    # A harness killed outright (a CTest timeout) must not leave its X server behind.
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)


class Failure(AssertionError):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_until(predicate, what, timeout=DEADLINE):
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
        time.sleep(0.02)


def require_tools(window_manager="openbox"):
    missing = [t for t in TOOLS + WINDOW_MANAGERS[window_manager][:1] if shutil.which(t) is None]
    if not os.access(BUS_LAUNCHER, os.X_OK):
        missing.append(BUS_LAUNCHER)
    check(not missing, "required tools are missing: " + ", ".join(missing))
    # German texts are typed (xdotool reads them in the locale) and read back.
    locales = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.split()
    check(any(name.lower() in ("de_de.utf8", "de_de.utf-8") for name in locales),
          "the locale de_DE.UTF-8 is not generated (scripts/deps --test does it)")


# --- processes -------------------------------------------------------------------------------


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
        for pid in _marked_processes(os.environ.get(MARKER)):
            if _process_group(pid) == self.pid:
                _kill_pid(pid)


def _marked_processes(marker):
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


def _process_group(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return int(f.read().rsplit(")", 1)[1].split()[2])
    except (OSError, IndexError, ValueError):
        return None


def _process_state(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0]
    except (OSError, IndexError):
        return None


def _kill_pid(pid):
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


def _read_line(fd, what, timeout=DEADLINE):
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


# --- the desktop -----------------------------------------------------------------------------


class Desktop:
    def __init__(self, window_manager="openbox"):
        self.window_manager = window_manager
        self.procs = []
        self.programs = []
        self.root = tempfile.mkdtemp(prefix="tavorin-e2e-")
        self.display = None
        self.bus = None
        self.a11y_bus = None
        self._runs = 0
        self._atspi = None
        self._screen_reader = None

    # The environment every helper gets: nothing of the caller's desktop, X or Qt settings.
    def base_env(self, home):
        env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": home,
            MARKER: os.environ[MARKER],
            "LANG": "de_DE.UTF-8",
            "LC_ALL": "de_DE.UTF-8",
        }
        if "TZ" in os.environ:  # the clock labels are compared with this process's clock
            env["TZ"] = os.environ["TZ"]
        for name in ("XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"):
            env[name] = os.path.join(home, "." + name.split("_")[1].lower())
            os.makedirs(env[name], exist_ok=True)
        runtime = os.path.join(home, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        os.chmod(runtime, 0o700)
        env["XDG_RUNTIME_DIR"] = runtime
        if self.display:
            env["DISPLAY"] = self.display
        if self.bus:
            env["DBUS_SESSION_BUS_ADDRESS"] = self.bus
        return env

    def spawn(self, name, argv, env, log=None, **kwargs):
        """Starts a helper; its stderr goes to the file log, if given."""
        if log:
            with open(log, "w") as stderr:
                proc = Spawned(name, argv, env, stderr=stderr, **kwargs)
        else:
            proc = Spawned(name, argv, env, **kwargs)
        self.procs.append(proc)
        return proc

    def start(self):
        require_tools(self.window_manager)
        os.environ[MARKER] = uuid.uuid4().hex
        # Orphans of our helpers (the accessibility bus outlives its launcher by a moment)
        # become our children, to be reaped here rather than left as zombies.
        _libc.prctl(_PR_SET_CHILD_SUBREAPER, 1)
        home = os.path.join(self.root, "desktop")
        os.makedirs(home)
        self.env = self.base_env(home)

        read_end, write_end = os.pipe()
        self.spawn(
            "Xvfb",
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
             "-nolisten", "tcp", "-noreset"],
            self.env, log=os.path.join(self.root, "xvfb.log"), pass_fds=(write_end,),
            stdout=subprocess.DEVNULL,
        )
        os.close(write_end)
        self.display = ":" + _read_line(read_end, "Xvfb to announce its display")
        os.close(read_end)
        self.env["DISPLAY"] = self.display

        self.bus = self.session_bus("the session bus address")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.bus

        wm = self.window_manager
        if wm == "kwin":
            self._start_shortcut_daemon()
        self.spawn(wm, WINDOW_MANAGERS[wm], self.env, log=os.path.join(self.root, wm + ".log"),
                   stdout=subprocess.DEVNULL)
        # The heavier managers take a few seconds to come up on a loaded machine.
        wait_until(self._window_manager_running, f"{wm} to manage the screen", timeout=30)
        # German keyboard, so that xdotool types umlauts as a German user would.
        self.x("setxkbmap", "de")
        self._wait_for_window_manager_keys()

        # Accessibility is switched on over the bus, as Orca does: at-spi2-core 2.62 (Debian
        # testing) stops at its own "--a11y=1" with its usage line.
        self.spawn("at-spi-bus-launcher", [BUS_LAUNCHER, "--launch-immediately"],
                   self.env, log=os.path.join(self.root, "atspi.log"), stdout=subprocess.DEVNULL)
        self.a11y_bus = self._accessibility_bus_address()
        self._switch_accessibility_on()

        # libatspi reads these once, on its first use in this process. The program finds the
        # accessibility bus through the session bus instead: given AT_SPI_BUS_ADDRESS, Qt 6.4
        # registers with the registry before it has connected, and never shows up.
        os.environ["DISPLAY"] = self.display
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = self.bus
        os.environ["AT_SPI_BUS_ADDRESS"] = self.a11y_bus
        return self

    def session_bus(self, what):
        """Starts a session bus; returns its address."""
        bus = self.spawn(
            "dbus-daemon",
            ["dbus-daemon", "--session", "--nofork", "--nopidfile",
             "--address=unix:dir=" + self.root, "--print-address=1"],
            self.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
        )
        return _read_line(bus.popen.stdout.fileno(), what)

    def _wait_for_window_manager_keys(self):
        """Waits until Alt+F4 closes a window of a probe: until then the manager is not ready
        for the cases. A window mapped just after openbox announced itself is now and then
        never managed, so an unmanaged probe is started again. The first Alt+F4 xdotool sends
        on a fresh X server is now and then lost, under every manager and for any client, even
        seconds after the manager came up. And kwin's keys go through KDE's shortcut daemon,
        which come up only some seconds after kwin."""
        def start_probe():
            return self.spawn("xmessage", ["xmessage", "-name", "tavorin-probe", "Probe"],
                              self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        probe, started = start_probe(), time.monotonic()

        def closed_by_alt_f4():
            nonlocal probe, started
            if not probe.running():
                return True
            out = self.x("xdotool", "search", "--onlyvisible", "--classname", "^tavorin-probe$",
                         check_rc=False).split()
            if out:
                self.x("xdotool", "windowactivate", "--sync", out[0], check_rc=False)
                self.x("xdotool", "key", "alt+F4")
            elif time.monotonic() - started > 2:
                probe.stop()
                probe, started = start_probe(), time.monotonic()
            time.sleep(0.3)
            return not probe.running()
        wait_until(closed_by_alt_f4, f"{self.window_manager}'s Alt+F4 to close a window",
                   timeout=30)

    def _start_shortcut_daemon(self):
        """kwin 6 has its keys (Alt+F4 too) from KDE's shortcut daemon, which has no D-Bus
        service file for the bus to start it by: a Plasma session starts it as a service of
        its own before kwin, and so does this. kwin 5's daemon is started by the bus."""
        daemons = glob.glob("/usr/lib/*/libexec/kglobalacceld")
        if not daemons:
            return
        self.spawn("kglobalacceld", daemons[:1], self.env,
                   log=os.path.join(self.root, "kglobalacceld.log"), stdout=subprocess.DEVNULL)
        self._wait_for_bus_name("org.kde.kglobalaccel", timeout=30)

    def _window_manager_running(self):
        out = self.x("xprop", "-root", "-notype", "_NET_SUPPORTING_WM_CHECK", check_rc=False)
        return "window id" in out

    def _session_bus_call(self, name, path, interface, method, args, reply):
        import gi
        gi.require_version("Gio", "2.0")
        from gi.repository import Gio, GLib

        connection = Gio.DBusConnection.new_for_address_sync(
            self.bus,
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
            | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
            None, None)
        try:
            return connection.call_sync(name, path, interface, method,
                                        GLib.Variant(*args) if args else None,
                                        GLib.VariantType(reply), Gio.DBusCallFlags.NONE,
                                        3000, None).unpack()[0]
        finally:
            connection.close_sync(None)

    def _switch_accessibility_on(self):
        import gi
        gi.require_version("Gio", "2.0")
        from gi.repository import Gio, GLib

        connection = Gio.DBusConnection.new_for_address_sync(
            self.bus,
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
            | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
            None, None)
        try:
            connection.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties",
                                 "Set", GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled",
                                                               GLib.Variant("b", True))),
                                 None, Gio.DBusCallFlags.NONE, 3000, None)
        finally:
            connection.close_sync(None)

    def _wait_for_bus_name(self, name, timeout=DEADLINE):
        wait_until(lambda: self._session_bus_call(
            "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "NameHasOwner", ("(s)", (name,)), "(b)"), f"{name} on the session bus", timeout)

    def _accessibility_bus_address(self):
        # Asking for the address before the launcher owns its name would make the bus
        # start a second launcher.
        self._wait_for_bus_name("org.a11y.Bus")
        address = self._session_bus_call("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                                         "GetAddress", None, "(s)")
        check(address, "the accessibility bus has no address")
        return address

    @property
    def atspi(self):
        if self._atspi is None:
            import gi
            gi.require_version("Atspi", "2.0")
            from gi.repository import Atspi
            Atspi.init()
            self._atspi = Atspi
        return self._atspi

    def x(self, *argv, check_rc=True):
        """Runs an X client tool on this display and returns its output."""
        result = subprocess.run(argv, env=self.env, capture_output=True, text=True,
                                timeout=DEADLINE)
        if check_rc and result.returncode != 0:
            raise Failure(f"{' '.join(argv)} failed ({result.returncode}): {result.stderr.strip()}")
        return result.stdout

    def stop(self):
        problems = []
        for program in reversed(self.programs):
            program.kill()
        # Services the session bus started for the desktop (xfwm4's settings daemon, say)
        # run in sessions of their own: the bus's children, ended as part of the desktop.
        for bus in [proc for proc in self.procs if proc.name == "dbus-daemon"]:
            for pid in children_of(bus.pid):
                _kill_pid(pid)
        for proc in reversed(self.procs):
            try:
                proc.stop()
            except Exception as error:
                problems.append(f"could not stop {proc.name}: {error!r}")
        # A service the bus started (xfwm4's settings daemon) is reparented to us and ends by
        # itself once its X server and bus are gone, but under load not at once: only what is
        # still there after a grace period was left running.
        marker = os.environ.get(MARKER)
        left = _marked_processes(marker)
        deadline = time.monotonic() + 3.0
        while left and time.monotonic() < deadline:
            time.sleep(0.05)
            left = _marked_processes(marker)
        for pid in left:
            problems.append(f"process {pid} ({_command(pid)}) was left running")
            _kill_pid(pid)
        problems += _reap_orphans()
        shutil.rmtree(self.root, ignore_errors=True)
        return problems

    def start_screen_reader(self):
        """Starts Orca, ending the one an earlier case started: Orca runs only once per user.
        Start it before the program, so that it hears the first window."""
        if self._screen_reader:
            self._screen_reader.proc.stop()
        self._screen_reader = ScreenReader(self)
        return self._screen_reader

    def late_accessibility(self):
        """A session bus of its own on which accessibility comes up only when asked; until
        then a program started on it has no screen reader bridge."""
        return LateAccessibility(self)

    # --- the program ---

    def launch(self, exe, wrapper=(), cwd=None, home_files=None, env=None):
        """Starts the program with a fresh home and XDG folders of its own, holding home_files
        ({path under the home: text}), in the folder cwd (default: the harness's); env changes
        the environment (None as a value removes a variable)."""
        self._runs += 1
        run_dir = os.path.join(self.root, f"run{self._runs}")
        home = os.path.join(run_dir, "home")
        os.makedirs(home, mode=0o700)  # private, as Debian 12 makes home folders
        program_env = self.base_env(home)
        program_env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        for path, text in (home_files or {}).items():
            os.makedirs(os.path.dirname(os.path.join(home, path)), exist_ok=True)
            with open(os.path.join(home, path), "w") as f:
                f.write(text)
        for name, value in (env or {}).items():
            if value is None:
                program_env.pop(name, None)
            else:
                program_env[name] = value
        program = Program(self, exe, list(wrapper), program_env, run_dir, cwd)
        self.programs.append(program)
        return program


# --- a screen reader ---------------------------------------------------------------------------

ORCA = "/usr/bin/orca"

# Orca 43 writes its debug log through a buffered file; this runs it unchanged but for that one
# file, which it opens line-buffered, so that each utterance can be waited for as it is spoken.
# Speech stays on, as a user has it, but without a speech server (the speech-dispatcher client
# module cannot be imported): Orca then logs each utterance instead of speaking it. With speech
# off, Orca 48 and 51 log no notification or announcement, which they speak as messages.
_LINE_BUFFERED_ORCA = """
import builtins, runpy, sys
sys.modules["speechd"] = None
log = sys.argv[sys.argv.index("--debug-file") + 1]
real_open = builtins.open
def open_log(file, mode="r", *args, **kwargs):
    if file == log and "w" in mode:
        return real_open(file, mode, buffering=1)
    return real_open(file, mode, *args, **kwargs)
builtins.open = open_log
sys.argv[0] = %r
runpy.run_path(sys.argv[0], run_name="__main__")
""" % ORCA

# "... - SPEECH OUTPUT: 'text' {'established': False}" or with " voice=..." between
_UTTERANCE = re.compile(r" - SPEECH OUTPUT: '(.*)'(?: voice=\w+)?\s*\{'established'")


# Orca starts only if "pgrep -u UID -x orca" finds no other Orca of its user (Orca 43, 48 and 51
# alike), so a user's own Orca, or another test's, would keep it from starting. All else that
# this desktop's Orca uses is its own already: X display, session and accessibility buses, home,
# XDG folders and preferences. This pgrep, first on its PATH, shows it the Orcas of this desktop
# alone: those with its marker in their environment.
_OWN_PGREP = r"""#!/usr/bin/python3
import os, subprocess, sys
needle = ("%s=" + os.environ["%s"]).encode()
found = subprocess.run(["/usr/bin/pgrep", *sys.argv[1:]], stdout=subprocess.PIPE, text=True)
def ours(pid):
    try:
        with open(f"/proc/{pid}/environ", "rb") as f:
            return needle in f.read().split(b"\0")
    except OSError:
        return False
mine = [pid for pid in found.stdout.split() if ours(pid)]
print("\n".join(mine))
sys.exit(0 if mine else 1)
""" % (MARKER, MARKER)


class ScreenReader:
    """Orca on the desktop's buses, speaking into its debug log only: braille is off, and
    speech has no server, so no sound device or speech server is needed."""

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
        with open(os.path.join(tools, "pgrep"), "w") as f:
            f.write(_OWN_PGREP)
        os.chmod(os.path.join(tools, "pgrep"), 0o755)
        env = dict(desktop.env, PATH=tools + os.pathsep + desktop.env["PATH"])
        open(self.log, "w").close()
        self.proc = desktop.spawn(
            "orca",
            ["/usr/bin/python3", "-c", _LINE_BUFFERED_ORCA, "--debug-file", self.log,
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


# Owns org.a11y.Bus on a session bus and answers as at-spi-bus-launcher does, with the address of
# the desktop's accessibility bus and accessibility switched on; prints a line once it owns it.
_ACCESSIBILITY_SERVICE = """
import sys
from gi.repository import Gio, GLib
session, address = sys.argv[1], sys.argv[2]
node = Gio.DBusNodeInfo.new_for_xml('''<node>
  <interface name="org.a11y.Bus">
    <method name="GetAddress"><arg type="s" direction="out"/></method>
  </interface>
  <interface name="org.a11y.Status">
    <property name="IsEnabled" type="b" access="read"/>
    <property name="ScreenReaderEnabled" type="b" access="read"/>
  </interface>
</node>''')
bus = Gio.DBusConnection.new_for_address_sync(
    session, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
    | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
def call(connection, sender, path, interface, method, parameters, invocation):
    invocation.return_value(GLib.Variant("(s)", (address,)))
def get(connection, sender, path, interface, name):
    return GLib.Variant("b", True)
for interface in node.interfaces:
    bus.register_object("/org/a11y/bus", interface, call, get, None)
owned = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                      "RequestName", GLib.Variant("(su)", ("org.a11y.Bus", 0)),
                      GLib.VariantType("(u)"), Gio.DBusCallFlags.NONE, 3000, None)
print("owned", owned.unpack()[0], flush=True)
GLib.MainLoop().run()
"""


class LateAccessibility:
    """A session bus without accessibility, and the X root window without the accessibility
    bus's address, which Qt would read instead; come_up() brings accessibility onto the bus."""

    def __init__(self, desktop):
        self.desktop = desktop
        self.address = desktop.session_bus("the late session bus address")
        desktop.x("xprop", "-root", "-remove", "AT_SPI_BUS")

    def come_up(self):
        service = self.desktop.spawn(
            "accessibility-service",
            ["/usr/bin/python3", "-c", _ACCESSIBILITY_SERVICE, self.address,
             self.desktop.a11y_bus],
            self.desktop.env, log=os.path.join(self.desktop.root, "accessibility-service.log"),
            stdout=subprocess.PIPE, stdin=subprocess.DEVNULL)
        owned = _read_line(service.popen.stdout.fileno(), "org.a11y.Bus on the late bus")
        check(owned == "owned 1", f"the late bus's org.a11y.Bus: {owned!r}")


def _reap_orphans(timeout=3.0):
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


def _command(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            return f.read().replace(b"\0", b" ").decode(errors="replace").strip()
    except OSError:
        return "?"


# --- one run of the program ------------------------------------------------------------------


class Window:
    def __init__(self, wid, title, wm_class, viewable, motif):
        self.id = wid
        self.title = title
        self.wm_class = wm_class
        self.viewable = viewable
        self.motif = motif

    def __repr__(self):
        return f"<window {self.id:#x} {self.title!r}>"


class Program:
    def __init__(self, desktop, exe, wrapper, env, run_dir, cwd=None):
        self.desktop = desktop
        self.env = env
        self.run_dir = run_dir
        self.stderr_path = os.path.join(run_dir, "stderr.txt")
        self.exe = os.path.realpath(exe)
        self.proc = desktop.spawn("tavorin", wrapper + [exe], env, log=self.stderr_path,
                                  stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, cwd=cwd)
        self._pid = self.proc.pid if not wrapper else None
        self._app = None
        self.exit_code = None

    @property
    def Atspi(self):
        return self.desktop.atspi

    @property
    def pid(self):
        """The program's own PID, also when it runs under a wrapper such as strace."""
        if self._pid is None:
            # Not just the first child: strace forks short-lived probes of its own first. A
            # wrapper that ends in exec (a shell setting limits) becomes the program itself.
            def child():
                for kid in [self.proc.pid] + children_of(self.proc.pid):
                    try:
                        if os.readlink(f"/proc/{kid}/exe") == self.exe:
                            return kid
                    except OSError:
                        pass
                return None
            self._pid = wait_until(child, "the wrapped program to start")
        return self._pid

    def stderr(self):
        with open(self.stderr_path, errors="replace") as f:
            return f.read()

    # --- ending ---

    def wait_exit(self, timeout=DEADLINE):
        try:
            self.exit_code = self.proc.popen.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end; windows still shown: "
                          f"{[w.title for w in self.visible_windows()]}")
        return self.exit_code

    def expect_exit(self, code=0):
        got = self.wait_exit()
        check(got == code, f"exit code {got}, expected {code}; stderr: {self.stderr()!r}")
        # A clean run prints nothing: a Qt warning on the way out points at a fault.
        check(code != 0 or not self.stderr().strip(), f"output on stderr: {self.stderr()!r}")

    def send_signal(self, sig):
        os.kill(self.pid, sig)

    @contextlib.contextmanager
    def frozen(self):
        """Holds the program still, so that input sent meanwhile queues up for it exactly as
        the server routed it, however fast the program would have reacted."""
        os.kill(self.pid, signal.SIGSTOP)
        try:
            wait_until(lambda: _process_state(self.pid) == "T", "the program to stop")
            yield
        finally:
            os.kill(self.pid, signal.SIGCONT)

    def kill(self):
        self.proc.stop()

    # --- accessibility ---

    @property
    def app(self):
        if self._app is None:
            Atspi = self.Atspi

            def find_app():
                desktop = Atspi.get_desktop(0)
                for i in range(desktop.get_child_count()):
                    try:
                        app = desktop.get_child_at_index(i)
                        if app is not None and app.get_process_id() == self.pid:
                            return app
                    except Exception:
                        pass  # an earlier run that is going away
                return None

            try:
                self._app = wait_until(find_app, "the program on the accessibility bus")
            except Failure:
                raise Failure(f"the program (PID {self.pid}) is not on the accessibility bus; "
                              f"there are {self._registered()}; stderr: {self.stderr()!r}")
            # Captions change while the test watches: ask the program every time.
            self._app.set_cache_mask(Atspi.Cache.NONE)
        return self._app

    def _registered(self):
        desktop = self.Atspi.get_desktop(0)
        out = []
        for i in range(desktop.get_child_count()):
            try:
                app = desktop.get_child_at_index(i)
                out.append((app.get_name(), app.get_process_id()))
            except Exception as error:
                out.append(repr(error))
        return out

    def _walk(self, node):
        yield node
        for i in range(node.get_child_count()):
            child = node.get_child_at_index(i)
            if child is not None:
                yield from self._walk(child)

    def showing(self, node):
        states = node.get_state_set()
        return states.contains(self.Atspi.StateType.SHOWING)

    def frames(self):
        """The program's top-level windows that are shown."""
        app = self.app
        out = []
        for i in range(app.get_child_count()):
            child = app.get_child_at_index(i)
            if child is not None and self.showing(child):
                out.append(child)
        return out

    def frame(self, title):
        def find():
            matches = [f for f in self.frames() if f.get_name() == title]
            return matches[0] if len(matches) == 1 else None
        return wait_until(find, f"the window {title!r} to show")

    def find_all(self, root, role, name=None, description=None):
        wanted = getattr(self.Atspi.Role, role)
        return [n for n in self._walk(root)
                if n != root and n.get_role() == wanted
                and (name is None or n.get_name() == name)
                and (description is None or n.get_description() == description)]

    def find(self, root, role, name=None, description=None):
        def find():
            found = self.find_all(root, role, name, description)
            return found if len(found) == 1 else None
        return wait_until(find, f"exactly one {role} named {name or description!r}")[0]

    def find_each(self, root, role, names):
        """One widget for each name, in the order given, from a single walk of the window."""
        wanted = getattr(self.Atspi.Role, role)

        def find():
            found = {}
            for n in self._walk(root):
                if n.get_role() == wanted:
                    found.setdefault(n.get_name(), []).append(n)
            if all(len(found.get(name, ())) == 1 for name in names):
                return [found[name][0] for name in names]
            return None
        return wait_until(find, f"one {role} each named {names}")

    def text(self, node):
        return self.Atspi.Text.get_text(node, 0, self.Atspi.Text.get_character_count(node))

    def set_text(self, node, text):
        self.Atspi.EditableText.set_text_contents(node, text)

    def press(self, node):
        """The accessibility "Press": it returns at once and the click follows later."""
        check(self.Atspi.Action.do_action(node, 0), f"Press on {node.get_name()!r} refused")

    def focused(self, node):
        return node.get_state_set().contains(self.Atspi.StateType.FOCUSED)

    def focus(self, node):
        self.Atspi.Component.grab_focus(node)
        wait_until(lambda: self.focused(node), f"focus on {node.get_name()!r}")

    def center(self, node):
        r = self.Atspi.Component.get_extents(node, self.Atspi.CoordType.SCREEN)
        return r.x + r.width // 2, r.y + r.height // 2

    def click(self, node):
        """A real mouse click in the middle of the widget."""
        x, y = self.center(node)
        # No --sync: it waits for motion, and there is none when the pointer is there already.
        # The server handles the move before the click anyway.
        self.desktop.x("xdotool", "mousemove", str(x), str(y), "click", "1")

    # --- X windows ---

    def windows(self):
        """Every X window of the program, mapped or not: by its PID, and by its class."""
        ids = set()
        for query in (["--pid", str(self.pid)], ["--class", "^Tavorin$"]):
            out = self.desktop.x("xdotool", "search", *query, check_rc=False)
            ids.update(int(line) for line in out.split())
        result = []
        for wid in sorted(ids):
            info = self.desktop.x("xwininfo", "-id", str(wid), check_rc=False)
            if not info:
                continue  # gone meanwhile
            props = self.desktop.x("xprop", "-id", str(wid), "-notype", "_NET_WM_NAME",
                                   "WM_CLASS", "_MOTIF_WM_HINTS", check_rc=False)
            title = re.search(r'^_NET_WM_NAME = "(.*)"$', props, re.M)
            wm_class = re.search(r'^WM_CLASS = (.*)$', props, re.M)
            motif = re.search(r'^_MOTIF_WM_HINTS = (.*)$', props, re.M)
            result.append(Window(
                wid,
                title.group(1) if title else None,
                re.findall(r'"([^"]*)"', wm_class.group(1)) if wm_class else [],
                "Map State: IsViewable" in info,
                [int(v, 16) for v in motif.group(1).split(", ")] if motif else None,
            ))
        return result

    def visible_windows(self):
        return [w for w in self.windows() if w.viewable]

    def focus_window(self):
        out = self.desktop.x("xdotool", "getwindowfocus", "-f", check_rc=False).strip()
        return int(out) if out.isdigit() else None

    def only_window(self, title, timeout=DEADLINE):
        """Waits until exactly one window of the program is shown, titled title, with the
        keyboard focus, and returns it."""
        def settled():
            shown = self.visible_windows()
            if len(shown) == 1 and shown[0].title == title and self.focus_window() == shown[0].id:
                return shown[0]
            return None
        try:
            return wait_until(settled, f"{title!r} as the only, focused window", timeout)
        except Failure:
            raise Failure(f"expected only {title!r} to show, with focus; shown: "
                          f"{self.visible_windows()}, focus {self.focus_window()}")

    def shown_with(self, title, dialog):
        """Waits until the window title and its dialog show, and nothing else, with the dialog
        focused; returns the dialog's window."""
        def settled():
            shown = {w.title: w for w in self.visible_windows()}
            if sorted(shown) == sorted([title, dialog]) and self.focus_window() == shown[dialog].id:
                return shown[dialog]
            return None
        try:
            return wait_until(settled, f"{dialog!r} to show over {title!r}")
        except Failure:
            raise Failure(f"expected {dialog!r} over {title!r}, with focus; shown: "
                          f"{self.visible_windows()}, focus {self.focus_window()}")


# --- running a test file ---------------------------------------------------------------------


def manages_x11(window_manager):
    """mutter 50 (Debian testing) dropped X11: it rejects its --x11 option."""
    if window_manager != "mutter":
        return True
    usage = subprocess.run(["mutter", "--help"], capture_output=True, text=True).stdout
    return "--x11" in usage


def run(cases, argv=None):
    """Runs named cases on one desktop, each on its own program runs, and reports them.

    A case is a callable taking (desktop, program path). The command line is the program
    path, optionally --wm NAME (a window manager other than openbox; exit code 77 when it is
    not installed), then either --part K/N (every N-th case from the K-th: CTest splits a file into
    parts that run in parallel, and no case can be left out) or patterns (fnmatch) naming
    the cases to run, for a run by hand."""
    argv = list(sys.argv[1:] if argv is None else argv)
    window_manager = "openbox"
    if "--wm" in argv:  # --wm NAME: another window manager than openbox
        at = argv.index("--wm")
        window_manager = argv[at + 1] if at + 1 < len(argv) else ""
        del argv[at:at + 2]
        if window_manager not in WINDOW_MANAGERS:
            print(f"unknown window manager {window_manager!r}", file=sys.stderr)
            return 2
        binary = WINDOW_MANAGERS[window_manager][0]
        if shutil.which(binary) is None:
            print(f"SKIP: {binary} is not installed (scripts/deps --test installs it)", flush=True)
            return SKIPPED
        if not manages_x11(window_manager):
            print(f"SKIP: this {binary} manages no X11 screen (mutter 50 on is Wayland only)",
                  flush=True)
            return SKIPPED
    if not argv:
        print("usage: TEST PROGRAM [--wm NAME] [--part K/N | CASE-PATTERN ...]", file=sys.stderr)
        return 2
    exe = os.path.abspath(argv[0])
    if len(argv) == 3 and argv[1] == "--part":
        k, n = map(int, argv[2].split("/"))
        selected = cases[k - 1::n]
    else:
        patterns = argv[1:] or ["*"]
        selected = [(n, c) for n, c in cases if any(fnmatch.fnmatchcase(n, p) for p in patterns)]
    if not selected:
        print(f"no case selected by {argv[1:]}", file=sys.stderr)
        return 2
    if not os.access(exe, os.X_OK):
        print(f"FAIL: no program at {exe}", file=sys.stderr)
        return 1

    # Ended from outside (Ctrl+C, a signal): clean up all the same.
    def on_signal(sig, _frame):
        raise SystemExit(128 + sig)
    signal.signal(signal.SIGTERM, on_signal)
    signal.signal(signal.SIGHUP, on_signal)

    over_budget = []

    def on_alarm(_sig, _frame):
        over_budget.append(True)
        raise Failure(f"the test file ran over its {TIME_BUDGET} s")
    signal.signal(signal.SIGALRM, on_alarm)
    signal.alarm(TIME_BUDGET)

    passed, failed, in_a_row = 0, 0, 0
    desktop = Desktop(window_manager)
    try:
        desktop.start()
        for index, (name, case) in enumerate(selected):
            # A broken build fails every case at its deadline: give up early instead of
            # running into CTest's timeout.
            if in_a_row == GIVE_UP_AFTER or over_budget:
                left = [n for n, _ in selected[index:]]
                why = "over time" if over_budget else f"after {in_a_row} failures in a row"
                print(f"FAIL: not run {why}: {left}", flush=True)
                failed += len(left)
                break
            try:
                case(desktop, exe)
                print(f"PASS: {name}", flush=True)
                passed += 1
                in_a_row = 0
            except Exception:
                print(f"FAIL: {name}", flush=True)
                traceback.print_exc(file=sys.stdout)
                failed += 1
                in_a_row += 1
            finally:
                for program in desktop.programs:
                    program.kill()
                desktop.programs.clear()
    except Exception:
        print("FAIL: the harness", flush=True)
        traceback.print_exc(file=sys.stdout)
        failed += 1
    finally:
        signal.alarm(0)
        for problem in desktop.stop():
            print(f"FAIL: {problem}", flush=True)
            failed += 1
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0
