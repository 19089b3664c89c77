# SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""One run of the program on a desktop: its process, its widgets over AT-SPI, its X windows."""

import contextlib
import os
import signal
import subprocess

from . import processes
from .processes import DEADLINE, Failure, check, wait_until


class Window:
    def __init__(self, wid, title, wm_class, viewable, motif):
        self.id = wid
        self.title = title
        self.wm_class = wm_class
        self.viewable = viewable
        self._motif = motif

    @property
    def motif(self):
        """_MOTIF_WM_HINTS as numbers, None without; read when asked, as few cases ask."""
        return self._motif()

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
        # Our child, not reaped yet: the pidfd is of the program.
        self._pidfd = os.pidfd_open(self._pid) if not wrapper else None
        self._ended = False  # killed, and its pidfd closed
        self._app = None
        self._roles = {}
        self._x_windows = {}  # ID: WM_CLASS of the program's windows seen so far
        self._x_client = None  # the client part of their IDs
        self.exit_code = None

    @property
    def Atspi(self):
        return self.desktop.atspi

    @property
    def pid(self):
        """The program's own PID, also when it runs under a wrapper such as strace."""
        if self._pid is None:
            self._pid, self._pidfd = wait_until(self._wrapped, "the wrapped program to start")
        return self._pid

    @property
    def pidfd(self):
        """A pidfd of the program's own process, which signals reach it by: the wrapped
        program is the wrapper's child, not ours, and its PID is free again once it ends."""
        check(not self._ended, "the program was ended by the harness")
        if self._pidfd is None:
            self.pid
        return self._pidfd

    def _wrapped(self):
        # Not just the first child: strace forks short-lived probes of its own first. A wrapper
        # that ends in exec (a shell setting limits) becomes the program itself.
        def ours(kid):
            try:
                return (os.readlink(f"/proc/{kid}/exe") == self.exe
                        and (kid == self.proc.pid or processes.parent_of(kid) == self.proc.pid))
            except OSError:
                return False
        for kid in [self.proc.pid] + processes.children_of(self.proc.pid):
            if not ours(kid):
                continue
            pidfd = processes.open_pidfd(kid)
            # Asked again once the pidfd holds it, so that the answer is about that process.
            if pidfd is not None and ours(kid) and processes.alive(pidfd):
                return kid, pidfd
            if pidfd is not None:
                os.close(pidfd)
        return None

    def running(self):
        """Whether the program's own process has not ended (or ended and is not reaped)."""
        return not self._ended and processes.alive(self.pidfd)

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
        check(self.running(), f"the program ended before {signal.Signals(sig).name}")
        processes.send(self.pidfd, sig)

    @contextlib.contextmanager
    def frozen(self):
        """Holds the program still, so that input sent meanwhile queues up for it exactly as
        the server routed it, however fast the program would have reacted."""
        self.send_signal(signal.SIGSTOP)

        def stopped():
            state = processes.process_state(self.pid)
            # Read by PID: it was the program's while the pidfd's process is still there.
            check(self.running(), "the program ended while held still")
            return state == "T"
        try:
            wait_until(stopped, "the program to stop")
            yield
        finally:
            processes.send(self.pidfd, signal.SIGCONT)

    def kill(self):
        self.proc.stop()
        if self._pidfd is not None:
            os.close(self._pidfd)
        self._pidfd, self._ended = None, True

    # --- accessibility ---

    @property
    def app(self):
        if self._app is None:
            Atspi = self.Atspi

            def find_app():
                found = self.registrations()
                return found[0] if found else None

            try:
                self._app = wait_until(find_app, "the program on the accessibility bus")
            except Failure:
                raise Failure(f"the program (PID {self.pid}) is not on the accessibility bus; "
                              f"there are {self._registered()}; stderr: {self.stderr()!r}")
            # Captions change while the test watches: ask the program every time.
            self._app.set_cache_mask(Atspi.Cache.NONE)
        return self._app

    def registrations(self):
        """The program's applications on the accessibility bus: those whose bus connection is
        the program's process, as the bus itself says, asked while that process is known to be
        there (until it is reaped its PID names no other). libatspi's get_process_id() may
        answer for an earlier run that has gone, whose PID has come round to this one."""
        desktop = self.Atspi.get_desktop(0)
        found = []
        for i in range(desktop.get_child_count()):
            try:
                app = desktop.get_child_at_index(i)
                if app is None:
                    continue
                pid = self.desktop.accessibility_bus_pid(app.app.bus_name)
            except Exception:
                continue  # an earlier run that is going away
            if pid == self.pid and self.running():
                found.append(app)
        return found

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

    def role(self, node):
        """A widget's role, asked once: it never changes, and each question is a round trip
        to the program (libatspi caches nothing without a main loop)."""
        role = self._roles.get(node)
        if role is None:
            role = self._roles[node] = node.get_role()
        return role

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
                if n != root and self.role(n) == wanted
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
                if self.role(n) == wanted:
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
        self.desktop.click(*self.center(node))

    # --- X windows ---

    def windows(self):
        """Every X window of the program, mapped or not: by its PID, and by its class.

        Asked over the harness's own X connection, many times a second while a case waits: so
        the windows of other clients are only walked through, told apart by the client part
        of their ID once the program's first window has shown it, and a window's class and
        PID, which stay as they were set, are read once."""
        from Xlib import X, error

        xlib = self.desktop.xlib
        atom = xlib.intern_atom
        mask = xlib.display.info.resource_id_mask
        result = []

        def ours(window):
            if window.id in self._x_windows:
                return True
            wm_class = window.get_wm_class()
            if wm_class is None or wm_class[1] != "Tavorin":
                pid = window.get_full_property(atom("_NET_WM_PID"), X.AnyPropertyType)
                if pid is None or list(pid.value) != [self.pid]:
                    return False
            self._x_windows[window.id] = list(wm_class) if wm_class is not None else []
            self._x_client = window.id & ~mask
            return True

        def motif_of(window):
            def read():
                try:
                    hints = window.get_full_property(atom("_MOTIF_WM_HINTS"), X.AnyPropertyType)
                except error.BadWindow:
                    return None
                return list(hints.value) if hints is not None else None
            return read

        def visit(window):
            try:
                if self._x_client in (None, window.id & ~mask) and ours(window):
                    title = window.get_full_property(atom("_NET_WM_NAME"), atom("UTF8_STRING"))
                    result.append(Window(
                        window.id,
                        title.value.decode() if title is not None else None,
                        self._x_windows[window.id],
                        window.get_attributes().map_state == X.IsViewable,
                        motif_of(window),
                    ))
                    return  # the program's windows hold no windows of interest
                if window.id & ~mask == self._x_client:
                    return  # the program's own helper windows: no top-level ones inside
                children = window.query_tree().children
            except (error.BadWindow, error.BadDrawable):
                return  # gone meanwhile
            for child in children:
                visit(child)
        visit(xlib.screen().root)
        return sorted(result, key=lambda w: w.id)

    @property
    def x_client(self):
        """The client part of the program's window IDs, once a window of it was seen."""
        return self._x_client

    def visible_windows(self):
        return [w for w in self.windows() if w.viewable]

    def focus_window(self):
        focus = self.desktop.xlib.get_input_focus().focus
        return getattr(focus, "id", None)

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
            self._skip_if_left_unshown(title)
            raise Failure(f"expected only {title!r} to show, with focus; shown: "
                          f"{self.visible_windows()}, focus {self.focus_window()}"
                          f"{self._manager_gone()}")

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
            self._skip_if_left_unshown(dialog)
            raise Failure(f"expected {dialog!r} over {title!r}, with focus; shown: "
                          f"{self.visible_windows()}, focus {self.focus_window()}"
                          f"{self._manager_gone()}")

    def _skip_if_left_unshown(self, title):
        # The compositor's fault, not the program's: the case cannot go on, and says why.
        shown = [w for w in self.visible_windows() if w.title == title]
        left = self.desktop.windows_left_unshown([w.id for w in shown])
        if left:
            import pytest
            pytest.skip(f"{self.desktop.window_manager} never showed {title!r} "
                        f"({', '.join(hex(w) for w in left)}), which XWayland has mapped and "
                        "its window manager took as mapped")

    def _manager_gone(self):
        # Without a manager no window gets the keyboard: say so rather than blame the program.
        why = self.desktop.window_manager_ended()
        return f"; {why}" if why else ""
