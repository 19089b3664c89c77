# SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""A mouse of the compositor's own, for the compositors whose XWayland does not pass xdotool's
pointer on: a Wayland client of a few requests, speaking the wire protocol itself (no Wayland
bindings for Python in Debian 12). The compositor moves its cursor and presses its buttons as
for a real mouse, and sends XWayland what it sends for one; the program sees a user's clicks.

sway (wlroots) makes a virtual pointer (zwlr_virtual_pointer_v1), KWin takes its fake input
(org_kde_kwin_fake_input), which it offers only to clients it trusts: the harness starts it
with its permission checks off. Each pointer lives as long as its connection."""

import os
import socket
import struct
import time

from .processes import DEADLINE, Failure, check

# Linux's codes of the mouse buttons (linux/input-event-codes.h), by X's button numbers.
BUTTONS = {1: 0x110, 2: 0x112, 3: 0x111}
PRESSED, RELEASED = 1, 0


def _uint(value):
    return struct.pack("=I", value & 0xFFFFFFFF)


def _fixed(value):
    return struct.pack("=i", round(value * 256))


def _string(text):
    data = text.encode() + b"\0"
    return _uint(len(data)) + data + b"\0" * (-len(data) % 4)


class Connection:
    """One client connection: requests sent in order, and a round trip that returns once the
    compositor has handled every request before it (and fails on a protocol error)."""

    def __init__(self, path):
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.settimeout(DEADLINE)
        self.sock.connect(path)
        self.next_id = 2  # 1 is wl_display
        self.buffer = b""
        self.globals = {}
        self.registry = self.new_id()
        self.send(1, 1, _uint(self.registry))  # wl_display.get_registry
        self.roundtrip()

    def new_id(self):
        self.next_id += 1
        return self.next_id - 1

    def send(self, obj, opcode, payload=b""):
        self.sock.sendall(struct.pack("=II", obj, (8 + len(payload)) << 16 | opcode) + payload)

    def bind(self, interface, version):
        check(interface in self.globals, f"the compositor offers no {interface}")
        name, offered = self.globals[interface]
        obj = self.new_id()
        self.send(self.registry, 0, _uint(name) + _string(interface) +
                  _uint(min(version, offered)) + _uint(obj))
        return obj, min(version, offered)

    def roundtrip(self):
        callback = self.new_id()
        self.send(1, 0, _uint(callback))  # wl_display.sync
        deadline = time.monotonic() + DEADLINE
        while True:
            obj, opcode, body = self._event(deadline)
            if obj == 1 and opcode == 0:  # wl_display.error
                _, code = struct.unpack_from("=II", body)
                length, = struct.unpack_from("=I", body, 8)
                raise Failure(f"the compositor refused a request (error {code}): "
                              f"{body[12:12 + length - 1].decode(errors='replace')}")
            if obj == self.registry and opcode == 0:  # wl_registry.global
                name, length = struct.unpack_from("=II", body)
                interface = body[8:8 + length - 1].decode()
                version, = struct.unpack_from("=I", body, 8 + length + (-length % 4))
                self.globals[interface] = (name, version)
            if obj == callback and opcode == 0:  # wl_callback.done
                return

    def _event(self, deadline):
        while True:
            if len(self.buffer) >= 8:
                obj, word = struct.unpack_from("=II", self.buffer)
                size = word >> 16
                if len(self.buffer) >= size:
                    body, self.buffer = self.buffer[8:size], self.buffer[size:]
                    return obj, word & 0xFFFF, body
            self.sock.settimeout(max(0.01, deadline - time.monotonic()))
            data = self.sock.recv(65536)
            if not data:
                raise Failure("the compositor closed the pointer's connection")
            self.buffer += data

    def close(self):
        self.sock.close()


def _milliseconds():
    return int(time.monotonic() * 1000)


class VirtualPointer:
    """wlroots' virtual pointer, positioned in the whole output layout (width x height)."""

    def __init__(self, path, width, height):
        self.wayland = Connection(path)
        self.width, self.height = width, height
        manager, _ = self.wayland.bind("zwlr_virtual_pointer_manager_v1", 1)
        self.pointer = self.wayland.new_id()
        self.wayland.send(manager, 0, _uint(0) + _uint(self.pointer))  # any seat
        self.wayland.roundtrip()

    def move(self, x, y):
        self.wayland.send(self.pointer, 1, _uint(_milliseconds()) + _uint(x) + _uint(y) +
                          _uint(self.width) + _uint(self.height))
        self.wayland.send(self.pointer, 4)  # frame
        self.wayland.roundtrip()

    def button(self, button, state):
        self.wayland.send(self.pointer, 2, _uint(_milliseconds()) + _uint(BUTTONS[button]) +
                          _uint(state))
        self.wayland.send(self.pointer, 4)
        self.wayland.roundtrip()

    def close(self):
        self.wayland.close()


class FakeInput:
    """KWin's fake input: absolute positions in its global coordinates."""

    def __init__(self, path):
        self.wayland = Connection(path)
        self.device, version = self.wayland.bind("org_kde_kwin_fake_input", 4)
        check(version >= 3, f"KWin's fake input is version {version}: no absolute motion")
        self.wayland.send(self.device, 0, _string("Tavorin tests") +
                          _string("end-to-end tests drive the program"))
        self.wayland.roundtrip()

    def move(self, x, y):
        self.wayland.send(self.device, 9, _fixed(x) + _fixed(y))
        self.wayland.roundtrip()

    def button(self, button, state):
        self.wayland.send(self.device, 2, _uint(BUTTONS[button]) + _uint(state))
        self.wayland.roundtrip()

    def close(self):
        self.wayland.close()


def connect(compositor, path, width, height):
    if compositor == "sway":
        return VirtualPointer(path, width, height)
    if compositor == "kwin":
        return FakeInput(path)
    raise ValueError(compositor)


if __name__ == "__main__":  # by hand: python3 -m harness.pointer sway|kwin X Y [BUTTON]
    import sys

    p = connect(sys.argv[1], os.environ["WAYLAND_DISPLAY"], 1280, 1024)
    p.move(int(sys.argv[2]), int(sys.argv[3]))
    if len(sys.argv) > 4:
        p.button(int(sys.argv[4]), PRESSED)
        p.button(int(sys.argv[4]), RELEASED)
    p.close()
