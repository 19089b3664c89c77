# SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""A private Wayland desktop: a compositor started headless, with its XWayland, in place of
Xvfb and an X11 window manager. The program runs through XWayland, as it does in a GNOME or
Plasma session, and the harness drives it through that X server as it drives it on Xvfb.

Each compositor picks its own X display (the first free one, skipping those other roots'
servers hold), and hands it to a probe it starts, as it hands it to every program of its
session: the probe writes its environment into a file. GNOME's shell starts no such program;
its log names its displays. sway refuses to run as root: as root it runs as nobody, and lets
root into its XWayland."""

import glob
import os
import re
import shlex
import shutil
import subprocess
import time
import uuid

from . import pointer, processes
from .desktop import BUS_LAUNCHER, Desktop, write_cookie
from .processes import MARKER, Failure, check, wait_until

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..")
# The screen of every compositor, as Xvfb's.
WIDTH, HEIGHT = 1280, 1024
# What each compositor's session says of itself to its programs.
SESSIONS = {
    "gnome-shell": "GNOME",
    "mutter": "GNOME",
    "kwin": "KDE",
    "sway": "sway",
}
BINARIES = {"gnome-shell": "gnome-shell", "mutter": "mutter", "kwin": "kwin_wayland",
            "sway": "sway"}
NOBODY = 65534  # the user Debian has for what must not run as root
TOOLS = ["xhost", "Xwayland", "dbus-daemon", "xdotool", "xprop", "xwininfo", "wmctrl", "setxkbmap"]


def installed(name):
    return shutil.which(BINARIES[name]) is not None and shutil.which("Xwayland") is not None


class NoFreeDisplay(Failure):
    """The machine, not the program: the compositor's XWayland has no display number left."""


class WaylandDesktop(Desktop):
    def __init__(self, compositor, nested=False):
        super().__init__(window_manager=None)
        self.compositor = compositor
        # sway only: nested on an X server of its own (wlroots' X11 backend) instead of
        # headless, which brings its seat a pointer, a keyboard and a touch device.
        self.nested = nested
        self.window_manager = compositor  # for the steps that ask what manages the windows
        self.wayland = {}  # what the compositor gives its programs beyond DISPLAY
        self._pointer = None  # the compositor's own mouse, made at the first click

    def base_env(self, home):
        env = super().base_env(home)
        env.update(self.wayland)
        return env

    def start(self, accessibility=True, keyboard="de", **_):
        missing = [t for t in TOOLS + [BINARIES[self.compositor]] if shutil.which(t) is None]
        if not os.access(BUS_LAUNCHER, os.X_OK):
            missing.append(BUS_LAUNCHER)
        check(not missing, "required tools are missing: " + ", ".join(missing))
        os.environ[MARKER] = uuid.uuid4().hex
        processes.become_subreaper()
        home = os.path.join(self.root, "desktop")
        os.makedirs(home)
        self.env = self.base_env(home)
        self.bus = self.session_bus("the session bus address")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.bus

        # The probe the compositor starts as a program of its session; the session's own
        # folder, its home.
        self.session = os.path.join(self.root, "session")
        os.makedirs(os.path.join(self.session, "runtime"), mode=0o700)
        found = os.path.join(self.session, "session.env")
        probe = f"env -0 > {shlex.quote(found)}.part && mv {shlex.quote(found)}.part " \
                f"{shlex.quote(found)}"
        self._x11_socket_folder()
        getattr(self, "_start_" + self.compositor.replace("-", "_"))(["sh", "-c", probe])
        log = os.path.join(self.root, self.compositor + ".log")

        def announced():
            if self.compositor == "gnome-shell":
                return self._gnome_shell_session(log)
            if self.compositor == "sway" and not os.path.exists(found):
                with open(log, errors="replace") as f:
                    if "No display available in the first" in f.read():
                        raise NoFreeDisplay(
                            "sway's XWayland found no free X display: wlroots tries only :0 to "
                            ":32, and other X servers on this machine hold them all (every root "
                            "reaches every abstract socket)")
                self._run_sway_probe()
            if not os.path.exists(found):
                return None
            with open(found, "rb") as f:
                return dict(item.decode().split("=", 1) for item in f.read().split(b"\0")
                            if b"=" in item)
        try:
            session = wait_until(announced, f"{self.compositor} to start its session",
                                 timeout=30)
        except NoFreeDisplay:
            raise
        except AssertionError:
            with open(log, errors="replace") as f:
                text = f.read()
            raise AssertionError(f"{self.compositor} started no session; its log:\n" +
                                 text[-3000:])
        check(session.get("DISPLAY"), f"{self.compositor} gave its session no X display")
        self.display = session["DISPLAY"]
        runtime = session.get("XDG_RUNTIME_DIR", self.env["XDG_RUNTIME_DIR"])
        socket = session.get("WAYLAND_DISPLAY", "wayland-0")
        self.wayland = {
            # The program has a runtime folder of its own: the socket by its full path.
            "WAYLAND_DISPLAY": os.path.join(runtime, socket),
            "XDG_SESSION_TYPE": "wayland",
            "XDG_CURRENT_DESKTOP": SESSIONS[self.compositor],
        }
        if session.get("XAUTHORITY"):
            self.wayland["XAUTHORITY"] = session["XAUTHORITY"]
        for name in ("SWAYSOCK",):
            if session.get(name):
                self.wayland[name] = session[name]
        self.env.update(self.wayland)
        self.env["DISPLAY"] = self.display
        os.environ["DISPLAY"] = self.display
        if "XAUTHORITY" in self.wayland:
            os.environ["XAUTHORITY"] = self.wayland["XAUTHORITY"]
        # GNOME's shell starts its XWayland only when the first X client comes: on a loaded
        # machine, with its window manager, that took 30 s.
        wait_until(self._window_manager_running, f"{self.compositor} to manage XWayland's screen",
                   timeout=60)
        if self.compositor == "gnome-shell":
            self._leave_overview()
        if keyboard:
            self.x("setxkbmap", keyboard)
        # sway 1.12's XWayland drops the first synthetic key it is sent.
        self.x("xdotool", "key", "shift")

        if accessibility:
            self.spawn("at-spi-bus-launcher", [BUS_LAUNCHER, "--launch-immediately"], self.env,
                       log=os.path.join(self.root, "atspi.log"), stdout=subprocess.DEVNULL)
            self.a11y_bus = self._accessibility_bus_address()
            self._switch_accessibility_on()
            os.environ["DBUS_SESSION_BUS_ADDRESS"] = self.bus
            os.environ["AT_SPI_BUS_ADDRESS"] = self.a11y_bus
        return self

    def click(self, x, y, button=1):
        """xdotool's pointer does not reach the program through KWin 6.7's XWayland, which
        takes only keys from XWayland's synthetic input, and headless sway's seat has no
        pointer of its own: under both, a mouse of the compositor's own clicks, as a user's
        does. It is made at the first click, not at the start, so that a device added by a
        case is still the session's first. Nested sway has its X11 backend's pointer, and a
        case moves that seat's devices about: xdotool clicks there."""
        if self.compositor not in ("kwin", "sway") or self.nested:
            super().click(x, y, button)
            return
        if self._pointer is None:
            self._pointer = pointer.connect(self.compositor, self.wayland["WAYLAND_DISPLAY"],
                                            WIDTH, HEIGHT)
        self._pointer.move(x, y)

        # The button only once XWayland has the pointer there: a new pointer's first moves
        # reach it before it has asked the compositor for the pointer's events, and are lost.
        def there():
            at = self.xlib.screen().root.query_pointer()
            if (at.root_x, at.root_y) == (x, y):
                return True
            # A move to where the cursor is already sends nothing.
            self._pointer.move(x + 1, y)
            self._pointer.move(x, y)
            return False
        wait_until(there, f"XWayland's pointer at {x},{y}", interval=0.1)
        self._pointer.button(button, pointer.PRESSED)
        self._pointer.button(button, pointer.RELEASED)

    def stop(self):
        if self._pointer is not None:
            self._pointer.close()
            self._pointer = None
        return super().stop()

    @property
    def server(self):
        """The compositor's process: its end is the session's."""
        return next(proc for proc in self.procs if proc.name == self.compositor)

    def _spawn_compositor(self, argv, env):
        self.spawn(self.compositor, argv, env,
                   log=os.path.join(self.root, self.compositor + ".log"),
                   stdout=subprocess.DEVNULL, stdin=subprocess.DEVNULL)

    @staticmethod
    def _x11_socket_folder():
        """XWayland puts its socket there, and neither mutter nor KWin 6 makes the folder:
        on a real system systemd-tmpfiles does, as this does."""
        try:
            os.mkdir("/tmp/.X11-unix")
            os.chmod("/tmp/.X11-unix", 0o1777)
        except FileExistsError:
            pass

    def _start_mutter(self, probe):
        self._spawn_compositor(
            ["mutter", "--wayland", "--headless", "--virtual-monitor", f"{WIDTH}x{HEIGHT}",
             # mutter ends with the program it was given: this one waits in mutter's group.
             "--", probe[0], probe[1], probe[2] + " && exec sleep infinity"], self.env)

    def _start_gnome_shell(self, probe):
        """GNOME's shell runs no program given to it: its session is read from its log."""
        # It asks the system bus for logind where systemd runs; a private one answers no.
        system = self.session_bus("the shell's system bus address")
        # Where install_entry() puts the program's desktop entry, as a package would; the
        # shell watches the folder from its start.
        self.data = os.path.join(self.root, "share")
        os.makedirs(os.path.join(self.data, "applications"))
        programs = os.path.join(self.root, "bin")
        os.makedirs(programs)
        self._spawn_compositor(
            ["gnome-shell", "--wayland", "--headless", "--virtual-monitor", f"{WIDTH}x{HEIGHT}"],
            dict(self.env, DBUS_SYSTEM_BUS_ADDRESS=system, PATH=programs + ":" + self.env["PATH"],
                 XDG_DATA_DIRS=f"{self.data}:/usr/local/share:/usr/share"))

    @staticmethod
    def entry_installed():
        """Whether the program's desktop entry is installed for every user (its package, or
        cmake --install): every compositor then finds it, whichever program runs."""
        return any(os.path.exists(os.path.join(folder, "applications", "tavorin.desktop"))
                   for folder in ("/usr/local/share", "/usr/share"))

    def install_entry(self, exe):
        """The program's desktop entry and icon where the shell looks, as its package has them,
        and the program exe in the shell's PATH: GLib ignores an entry whose Exec it cannot
        find."""
        os.symlink(exe, os.path.join(self.root, "bin", "tavorin"))
        icons = os.path.join(self.data, "icons", "hicolor", "scalable", "apps")
        os.makedirs(icons)
        shutil.copy(os.path.join(SOURCE, "app", "tavorin.svg"), icons)
        shutil.copy(os.path.join(SOURCE, "app", "tavorin.desktop"),
                    os.path.join(self.data, "applications"))

    def _gnome_shell_session(self, log):
        with open(log, errors="replace") as f:
            text = f.read()
        display = re.search(r"Using public X11 display (:\d+)", text)
        wayland = re.search(r"Using Wayland display name '([^']+)'", text)
        runtime = self.env["XDG_RUNTIME_DIR"]
        auth = glob.glob(os.path.join(runtime, ".mutter-Xwaylandauth.*"))
        if not (display and wayland and auth):
            return None
        return {"DISPLAY": display.group(1), "WAYLAND_DISPLAY": wayland.group(1),
                "XAUTHORITY": auth[0], "XDG_RUNTIME_DIR": runtime}

    def _leave_overview(self):
        """GNOME starts in its overview, with the keyboard in its search field; a user's first
        program started from there leaves it. The overview opens only at the end of the
        shell's start-up animation, which waits for an idle main loop: on a busy machine that
        came seconds after the first windows, and the overview then took the keyboard from
        them. The shell logs the end of its start-up."""
        from gi.repository import GLib

        log = os.path.join(self.root, self.compositor + ".log")

        def started():
            with open(log, errors="replace") as f:
                return "GNOME Shell started at" in f.read()
        wait_until(started, "GNOME Shell to end its start-up", timeout=60)

        def left():
            self._session_bus_call("org.gnome.Shell", "/org/gnome/Shell",
                                   "org.freedesktop.DBus.Properties", "Set",
                                   ("(ssv)", ("org.gnome.Shell", "OverviewActive",
                                              GLib.Variant("b", False))), None)
            return not self._session_bus_call(
                "org.gnome.Shell", "/org/gnome/Shell", "org.freedesktop.DBus.Properties", "Get",
                ("(ss)", ("org.gnome.Shell", "OverviewActive")), "(v)")
        wait_until(left, "GNOME Shell to leave its overview", timeout=30)

    def shell_windows(self):
        """GNOME Shell's own view of the windows: {title: its app id ("tavorin.desktop" when
        it matched a desktop entry, "window:N" when not)}, asked as GNOME's portal asks it."""
        with self.session_bus_connection() as connection:
            from gi.repository import Gio, GLib

            portal = "org.freedesktop.impl.portal.desktop.gnome"
            connection.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                 "org.freedesktop.DBus", "RequestName",
                                 GLib.Variant("(su)", (portal, 0)), None,
                                 Gio.DBusCallFlags.NONE, 3000, None)

            def ask():
                answer = connection.call_sync(
                    "org.gnome.Shell", "/org/gnome/Shell/Introspect",
                    "org.gnome.Shell.Introspect", "GetWindows", None, None,
                    Gio.DBusCallFlags.NONE, 3000, None).unpack()[0]
                return {props.get("title"): props.get("app-id") for props in answer.values()}
            # The shell learns of the name's owner a moment after it changed.
            return wait_until(lambda: ask(), "GNOME Shell to answer GetWindows")

    def _start_kwin(self, probe):
        # kwin_wayland has its shortcuts in itself: no daemon of them, unlike kwin_x11 6.
        # KWin 6.7 passes XWayland's synthetic input (XTEST, as xdotool sends it) on only once
        # the user allowed it in a prompt, or for good in the settings ("Legacy X11 App
        # Support"), as here; the older ones pass it on anyway.
        # Its keys go through KWin's keyboard layout, which is then German, as the harness
        # makes XWayland's (umlauts are keys of their own there).
        with open(os.path.join(self.env["XDG_CONFIG_HOME"], "kwinrc"), "w") as f:
            f.write("[Xwayland]\nXwaylandEisNoPrompt=true\n")
        with open(os.path.join(self.env["XDG_CONFIG_HOME"], "kxkbrc"), "w") as f:
            f.write("[Layout]\nLayoutList=de\nUse=true\n")
        binary = shutil.which("kwin_wayland")
        # Its fake input, the harness's mouse (click()), it offers only to the programs its
        # permission checks trust.
        # What kwin_windows() has its scripts print goes to its log.
        env = dict(self.env, KWIN_WAYLAND_NO_PERMISSION_CHECKS="1",
                   QT_LOGGING_RULES="js.debug=true")
        try:
            subprocess.run([binary, "--version"], capture_output=True, env=env, timeout=30)
        except PermissionError:
            # Debian gives kwin_wayland CAP_SYS_RESOURCE; where that is outside the bounding
            # set (a container), the kernel refuses to start it at all. A copy has none.
            copy = os.path.join(self.root, "kwin_wayland")
            shutil.copy(binary, copy)
            binary = copy
        self.kwin = binary
        self._spawn_compositor(
            [binary, "--virtual", "--xwayland", "--no-lockscreen", "--width", str(WIDTH), "--height", str(HEIGHT),
             shlex.join(probe)], env)

    def kwin_windows(self):
        """KWin's own view of the windows, as Plasma's task manager gets it: {title: {"desktop":
        the desktop entry it took for the window, "icon": its icon as Qt describes it}}, printed
        into KWin's log by a script of its scripting interface."""
        import json

        from gi.repository import GLib

        self._scripts = getattr(self, "_scripts", 0) + 1
        mark = f"tavorin-windows-{self._scripts}"
        script = os.path.join(self.root, mark + ".js")
        with open(script, "w") as f:
            # windowList() from KWin 6 on, clientList() before.
            f.write("const all = workspace.windowList ? workspace.windowList() : "
                    "workspace.clientList();\n"
                    "for (const w of all)\n"
                    f"    print('{mark} ' + JSON.stringify({{title: w.caption, "
                    "desktop: w.desktopFileName, icon: String(w.icon)}));\n"
                    f"print('{mark} end');\n")
        number = self._session_bus_call("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting",
                                        "loadScript", ("(ss)", (script, mark)), "(i)")
        # KWin 5 and 6 name a loaded script's object differently.
        for path in (f"/Scripting/Script{number}", f"/{number}"):
            try:
                self._session_bus_call("org.kde.KWin", path, "org.kde.kwin.Script", "run", None,
                                       None)
                break
            except GLib.Error:
                continue
        log = os.path.join(self.root, self.compositor + ".log")

        def printed():
            with open(log, errors="replace") as f:
                lines = [line.split(mark + " ", 1)[1] for line in f if mark + " " in line]
            return lines if lines and lines[-1].strip() == "end" else None
        lines = wait_until(printed, "KWin's script to list its windows")
        self._session_bus_call("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting",
                               "unloadScript", ("(s)", (mark,)), "(b)")
        return {window["title"]: window for window in map(json.loads, lines[:-1])}

    def _start_sway(self, probe):
        config = os.path.join(self.session, "sway.config")
        env = dict(self.env, WLR_BACKENDS="headless", WLR_RENDERER="pixman",
                   WLR_LIBINPUT_NO_DEVICES="1")
        if self.nested:
            # The cookie where sway, as nobody, reads it; the session's X display comes from
            # the probe, as headless.
            cookie = write_cookie(os.path.join(self.session, "parent.Xauthority"))
            if os.geteuid() == 0:
                os.chown(cookie, NOBODY, NOBODY)
            self.start_x_server(cookie)
            env.update(WLR_BACKENDS="x11", DISPLAY=self.display, XAUTHORITY=cookie)
            del env["WLR_LIBINPUT_NO_DEVICES"]
        argv = ["sway", "-c", config]
        if os.geteuid() == 0:
            # sway refuses to run as root: it runs as nobody, with a home and runtime folder
            # of that user's, and lets root into its XWayland, which admits only its own user.
            # (In a user namespace XWayland 24 refuses sway itself.)
            os.chmod(self.root, 0o711)
            for folder in (self.session, os.path.join(self.session, "runtime")):
                os.chown(folder, NOBODY, NOBODY)
            env.update(HOME=self.session, XDG_RUNTIME_DIR=os.path.join(self.session, "runtime"))
            probe = [probe[0], probe[1],
                     "until xhost +si:localuser:root >/dev/null; do sleep 0.05; done; " +
                     probe[2]]
            argv = ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups",
                    "--pdeathsig", "KILL", *argv]
        # sway hands its programs DISPLAY only once its XWayland is up, which under load is
        # after it ran its configuration's programs: the probe, given no display, ends without
        # a word, and is started again over sway's socket until it has one.
        self._sway_probe = shlex.join([probe[0], probe[1], '[ -n "$DISPLAY" ] || exit 0; ' +
                                       probe[2]])
        self._sway_runtime = env["XDG_RUNTIME_DIR"]
        self._sway_asked = 0.0
        with open(config, "w") as f:
            f.write("xwayland force\n"
                    f"output * resolution {WIDTH}x{HEIGHT}\n"
                    "input * xkb_layout de\n")
        self._spawn_compositor(argv, env)

    def _run_sway_probe(self):
        if time.monotonic() - self._sway_asked < 0.5:
            return  # the last one may still be waiting for xhost
        sockets = glob.glob(os.path.join(self._sway_runtime, "sway-ipc.*.sock"))
        if sockets:
            self._sway_asked = time.monotonic()
            subprocess.run(["swaymsg", "-s", sockets[0], "exec", self._sway_probe],
                           capture_output=True, timeout=10)

    # --- what the compositor does with windows ---

    def windows_left_unshown(self, windows):
        """Those of windows (X IDs) that XWayland shows, and the compositor's window manager
        took as mapped (WM_STATE Normal), but the compositor has no view of: it never shows
        them, and no program can have it do so. sway 1.12 does this now and then to the
        window a program shows as it hides another (about one sway run in 15 beside load):
        its tree keeps none, seconds later too. Only sway is asked."""
        import json

        if self.compositor != "sway":
            return []
        tree = json.loads(self.x("swaymsg", "-t", "get_tree", "-r"))
        viewed, nodes = set(), [tree]
        while nodes:
            node = nodes.pop()
            if node.get("window"):
                viewed.add(node["window"])
            nodes += node.get("nodes", []) + node.get("floating_nodes", [])
        return [w for w in windows if w not in viewed and "window state: Normal" in
                self.x("xprop", "-id", str(w), "WM_STATE", check_rc=False)]

    def close(self, title):
        """The compositor's close action on a window, as its task bar or window menu asks
        it: mutter and KWin, XWayland's window managers, take the close request of the X11
        standard; sway its own command."""
        if self.compositor == "sway":
            self.x("swaymsg", f'[title="^{re.escape(title)}$"] kill')
        else:
            self.x("wmctrl", "-F", "-c", title)
