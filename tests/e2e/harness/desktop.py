# SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""A private desktop for end-to-end runs of the real program.

Each test process gets its own X server (Xvfb, display chosen by -displayfd), window manager
(openbox unless told otherwise; keyboard focus needs one), session bus and accessibility bus,
all in a fresh temporary folder. The program is started as a user would start it and driven
from outside: the mouse and keyboard through xdotool, the widgets read and pressed through
AT-SPI, the windows seen over an X connection of the harness's own.

libatspi connects to one accessibility bus once per process: one desktop per process.
Teardown ends every process group the desktop started, then looks for any process still
carrying the marker, ends it by PID and reports it as a problem."""

import contextlib
import glob
import os
import shutil
import socket
import struct
import subprocess
import tempfile
import time
import uuid

from . import processes
from .processes import DEADLINE, MARKER, Failure, Spawned, check, wait_until

HERE = os.path.dirname(os.path.abspath(__file__))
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


def window_manager_installed(name):
    return shutil.which(WINDOW_MANAGERS[name][0]) is not None


def manages_x11(window_manager):
    """mutter 50 (Debian testing) dropped X11: it rejects its --x11 option."""
    if window_manager != "mutter":
        return True
    usage = subprocess.run(["mutter", "--help"], capture_output=True, text=True).stdout
    return "--x11" in usage


def require_tools(window_manager="openbox"):
    missing = [t for t in TOOLS + WINDOW_MANAGERS[window_manager][:1] if shutil.which(t) is None]
    if not os.access(BUS_LAUNCHER, os.X_OK):
        missing.append(BUS_LAUNCHER)
    check(not missing, "required tools are missing: " + ", ".join(missing))
    # German texts are typed (xdotool reads them in the locale) and read back.
    locales = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.split()
    check(any(name.lower() in ("de_de.utf8", "de_de.utf-8") for name in locales),
          "the locale de_DE.UTF-8 is not generated (scripts/deps --test does it)")


def write_cookie(path):
    """An X authority file whose cookie lets in every display's clients on this host: the X
    server then refuses any client without it. Roots without a network namespace of their own
    reach each other's X servers through their abstract sockets, and a client of another root
    that took our display for its own would otherwise act on this desktop."""
    cookie = os.urandom(16)

    def field(data):
        return struct.pack(">H", len(data)) + data
    # A local connection's entry (what libXau and Python's Xlib look for), for any display
    # number (an empty one), and the same cookie for any address.
    local, wild = 256, 65535
    entries = b"".join(struct.pack(">H", family) + field(address) + field(b"")
                       + field(b"MIT-MAGIC-COOKIE-1") + field(cookie)
                       for family, address in ((local, socket.gethostname().encode()),
                                               (wild, b"")))
    with open(path, "wb") as f:
        f.write(entries)
    os.chmod(path, 0o600)
    return path


class Desktop:
    def __init__(self, window_manager="openbox"):
        self.window_manager = window_manager
        self.procs = []
        self.programs = []
        self.root = tempfile.mkdtemp(prefix="tavorin-e2e-")
        self.display = None
        self.xauthority = None
        self.bus = None
        self.a11y_bus = None
        self._runs = 0
        self._atspi = None
        self._xlib = None
        self._screen_reader = None
        self._wm_proc = None
        self._ended_programs = []
        self._a11y_connection = None
        self._keyboard, self._wait_for_keys = None, False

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
        if self.xauthority:
            env["XAUTHORITY"] = self.xauthority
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

    def start_x_server(self, xauthority, xvfb_args=()):
        """Xvfb on a display it picks itself, admitting only clients with the cookie in the
        file xauthority; returns its process."""
        read_end, write_end = os.pipe()
        server = self.spawn(
            "Xvfb",
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
             "-nolisten", "tcp", "-noreset", "-auth", xauthority, *xvfb_args],
            self.env, log=os.path.join(self.root, "xvfb.log"), pass_fds=(write_end,),
            stdout=subprocess.DEVNULL,
        )
        os.close(write_end)
        self.display = ":" + processes.read_line(read_end, "Xvfb to announce its display")
        os.close(read_end)
        self.env["DISPLAY"] = self.display
        self.env["XAUTHORITY"] = xauthority
        return server

    def start(self, accessibility=True, keyboard="de", wait_for_keys=True, xvfb_args=()):
        """Brings the desktop up. bench/ and scripts/ leave out what they do not need: the
        accessibility bus, the German keyboard, the wait for the manager's Alt+F4."""
        if self.window_manager:
            require_tools(self.window_manager)
        else:  # a bare X server and bus, for bench/
            missing = [t for t in ("Xvfb", "dbus-daemon") if shutil.which(t) is None]
            check(not missing, "required tools are missing: " + ", ".join(missing))
        os.environ[MARKER] = uuid.uuid4().hex
        processes.become_subreaper()
        home = os.path.join(self.root, "desktop")
        os.makedirs(home)
        self.env = self.base_env(home)

        self.xauthority = write_cookie(os.path.join(self.root, "Xauthority"))
        self.start_x_server(self.xauthority, xvfb_args)
        os.environ["XAUTHORITY"] = self.xauthority

        self.bus = self.session_bus("the session bus address")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.bus

        if self.window_manager == "kwin":
            self._start_shortcut_daemon()
        self._keyboard, self._wait_for_keys = keyboard, wait_for_keys
        self._start_window_manager()

        if accessibility:
            # Accessibility is switched on over the bus, as Orca does: at-spi2-core 2.62
            # (Debian testing) stops at its own "--a11y=1" with its usage line.
            self.spawn("at-spi-bus-launcher", [BUS_LAUNCHER, "--launch-immediately"], self.env,
                       log=os.path.join(self.root, "atspi.log"), stdout=subprocess.DEVNULL)
            self.a11y_bus = self._accessibility_bus_address()
            self._switch_accessibility_on()
            # libatspi reads these once, on its first use in this process. The program finds
            # the accessibility bus through the session bus instead: given
            # AT_SPI_BUS_ADDRESS, Qt 6.4 registers with the registry before it has
            # connected, and never shows up.
            os.environ["DISPLAY"] = self.display
            os.environ["DBUS_SESSION_BUS_ADDRESS"] = self.bus
            os.environ["AT_SPI_BUS_ADDRESS"] = self.a11y_bus
        return self

    def _start_window_manager(self):
        wm = self.window_manager
        if wm:
            self._wm_proc = self.spawn(wm, WINDOW_MANAGERS[wm], self.env,
                                       log=os.path.join(self.root, wm + ".log"),
                                       stdout=subprocess.DEVNULL)
            # The heavier managers take a few seconds to come up on a loaded machine.
            wait_until(self._window_manager_running, f"{wm} to manage the screen", timeout=30)
        if self._keyboard:
            # German keyboard, so that xdotool types umlauts as a German user would.
            self.x("setxkbmap", self._keyboard)
        if wm and self._wait_for_keys:
            self._wait_for_window_manager_keys()

    def windows_left_unshown(self, windows):
        """Those of windows that the window manager took as mapped but never shows; a
        compositor says (WaylandDesktop)."""
        return []

    def window_manager_ended(self):
        """Why the window manager is gone (its exit code and last words), or None while it
        runs."""
        proc = self._wm_proc
        if proc is None or proc.running():
            return None
        with open(os.path.join(self.root, self.window_manager + ".log"), errors="replace") as f:
            last = f.read().strip().splitlines()[-12:]
        return (f"{self.window_manager} ended with exit code {proc.popen.returncode}; its last "
                "lines: " + " | ".join(line.strip() for line in last if line.strip()))

    def restart_window_manager(self):
        """Once the manager has let go of the ended programs' windows, starts it again if it
        ended meanwhile, and says why it ended; returns that, or None.

        mutter 43 ends now and then (3 runs in 8 beside load) as it lets go of the window of a
        program that closed on Alt+F4: an X error of its own (BadWindow in
        ChangeWindowAttributes) reaches GDK's handler, which ends it. The program did nothing
        wrong there, so the cases after it get a manager again rather than fail for want of
        one; the warning in pytest's summary tells it."""
        if self._wm_proc is None:
            return None
        wait_until(lambda: not self._wm_proc.running() or not self._managed_of_ended(),
                   f"{self.window_manager} to let go of the ended programs' windows")
        ended = self.window_manager_ended()
        if ended:
            self._start_window_manager()
        return ended

    def _managed_of_ended(self):
        """The windows in the manager's client list that belong to programs that ended."""
        from Xlib import X, error

        clients = {program.x_client for program in self._ended_programs} - {None}
        if not clients:
            return []
        try:
            xlib = self.xlib
            listed = xlib.screen().root.get_full_property(
                xlib.intern_atom("_NET_CLIENT_LIST"), X.AnyPropertyType)
        except (error.XError, error.ConnectionClosedError):
            return []  # the X server went first: nothing is managed any more
        mask = xlib.display.info.resource_id_mask
        return [w for w in (listed.value if listed else []) if w & ~mask in clients]

    def session_bus(self, what):
        """Starts a session bus; returns its address."""
        bus = self.spawn(
            "dbus-daemon",
            ["dbus-daemon", "--session", "--nofork", "--nopidfile",
             "--address=unix:dir=" + self.root, "--print-address=1"],
            self.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
        )
        return processes.read_line(bus.popen.stdout.fileno(), what)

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

    @contextlib.contextmanager
    def session_bus_connection(self):
        """A connection of the harness's own to the desktop's session bus."""
        import gi
        gi.require_version("Gio", "2.0")
        from gi.repository import Gio

        connection = Gio.DBusConnection.new_for_address_sync(
            self.bus,
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
            | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
            None, None)
        try:
            yield connection
        finally:
            connection.close_sync(None)

    def accessibility_bus_pid(self, name):
        """The PID of the process that holds the bus name name on the accessibility bus."""
        from gi.repository import Gio, GLib

        if self._a11y_connection is None:
            self._a11y_connection = Gio.DBusConnection.new_for_address_sync(
                self.a11y_bus,
                Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
                | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
                None, None)
        answer = self._a11y_connection.call_sync(
            "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "GetConnectionUnixProcessID", GLib.Variant("(s)", (name,)), GLib.VariantType("(u)"),
            Gio.DBusCallFlags.NONE, 3000, None)
        return answer.unpack()[0]

    def _session_bus_call(self, name, path, interface, method, args, reply):
        with self.session_bus_connection() as connection:
            from gi.repository import Gio, GLib

            answer = connection.call_sync(name, path, interface, method,
                                          GLib.Variant(*args) if args else None,
                                          GLib.VariantType(reply) if reply else None,
                                          Gio.DBusCallFlags.NONE, 3000, None)
            return answer.unpack()[0] if reply else None

    def _switch_accessibility_on(self):
        from gi.repository import GLib

        self._session_bus_call("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties",
                               "Set", ("(ssv)", ("org.a11y.Status", "IsEnabled",
                                                 GLib.Variant("b", True))), None)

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

    @property
    def xlib(self):
        """The harness's own X connection, for what it reads of windows while it polls: one
        tool started per poll and window costs more than all the rest of a case."""
        if self._xlib is None:
            from Xlib import display
            self._xlib = display.Display(self.display)
        return self._xlib

    def x(self, *argv, check_rc=True):
        """Runs an X client tool on this display and returns its output."""
        result = subprocess.run(argv, env=self.env, capture_output=True, text=True,
                                timeout=DEADLINE)
        if check_rc and result.returncode != 0:
            raise Failure(f"{' '.join(argv)} failed ({result.returncode}): {result.stderr.strip()}")
        return result.stdout

    def click(self, x, y, button=1):
        """A mouse click at x, y on the screen."""
        # No --sync: it waits for motion, and there is none when the pointer is there already.
        # The server handles the move before the click anyway.
        self.x("xdotool", "mousemove", str(x), str(y), "click", str(button))

    def end_programs(self):
        for program in self.programs:
            program.kill()
        self._ended_programs = self.programs[:]
        self.programs.clear()

    def close_xlib(self):
        """Drops the harness's own X connection, if it has one."""
        if self._xlib is not None:
            try:
                self._xlib.close()
            except Exception:
                pass  # the server went first
            self._xlib = None

    def close_accessibility_connection(self):
        """Drops the harness's own connection to the accessibility bus, if it has one."""
        if self._a11y_connection is not None:
            try:
                self._a11y_connection.close_sync(None)
            except Exception:
                pass  # the bus went first
            self._a11y_connection = None

    def stop(self):
        """Ends everything; returns what was left running or could not be stopped."""
        problems = []
        self.end_programs()
        self.close_xlib()
        self.close_accessibility_connection()
        # Services the session bus started for the desktop (xfwm4's settings daemon, say)
        # run in sessions of their own: the bus's children, ended as part of the desktop.
        for bus in [proc for proc in self.procs if proc.name == "dbus-daemon"]:
            for pid in processes.children_of(bus.pid):
                processes.kill_checked(pid, lambda p: processes.parent_of(p) == bus.pid)
        for proc in reversed(self.procs):
            try:
                proc.stop()
            except Exception as error:
                problems.append(f"could not stop {proc.name}: {error!r}")
        # A service the bus started (xfwm4's settings daemon) is reparented to us and ends by
        # itself once its X server and bus are gone, but under load not at once: only what is
        # still there after a grace period was left running.
        marker = os.environ.get(MARKER)
        left = processes.marked_processes(marker)
        deadline = time.monotonic() + 3.0
        while left and time.monotonic() < deadline:
            time.sleep(0.05)
            left = processes.marked_processes(marker)
        for pid in left:
            command = processes.command_of(pid)
            if processes.kill_checked(pid, lambda p: processes.is_marked(p, marker)):
                problems.append(f"process {pid} ({command}) was left running")
        problems += processes.reap_orphans()
        shutil.rmtree(self.root, ignore_errors=True)
        return problems

    def start_screen_reader(self):
        """Starts Orca, ending the one an earlier case started: Orca runs only once per user.
        Start it before the program, so that it hears the first window."""
        from .orca import ScreenReader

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
        from .program import Program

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
            ["/usr/bin/python3", os.path.join(HERE, "accessibility_service.py"), self.address,
             self.desktop.a11y_bus],
            self.desktop.env, log=os.path.join(self.desktop.root, "accessibility-service.log"),
            stdout=subprocess.PIPE, stdin=subprocess.DEVNULL)
        owned = processes.read_line(service.popen.stdout.fileno(), "org.a11y.Bus on the late bus")
        check(owned == "owned 1", f"the late bus's org.a11y.Bus: {owned!r}")
