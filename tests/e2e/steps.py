# SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""What an organiser does with the program, one step at a time, each step waiting for its
effect. After every step exactly one window of the program may show: the one the step leads to.
"""

import re
import time

from desktop import START_DEADLINE, check, wait_until

# Button caption on the selection window, and the number of name fields it leads to.
RANGES = [
    ("3 bis 4 Spieler", 4),
    ("5 bis 6 Spieler", 6),
    ("7 bis 8 Spieler", 8),
    ("9 bis 10 Spieler", 10),
    ("11 bis 12 Spieler", 12),
    ("13 bis 14 Spieler", 14),
    ("15 bis 16 Spieler", 16),
]
SIZE = dict(RANGES)

BYE = "spielfrei"
WITH_MENU = "5 bis 6 Spieler"


def start(desktop, exe, **kwargs):
    program = desktop.launch(exe, **kwargs)
    program.only_window("Auswahl", START_DEADLINE)
    return program


def choose(program, caption, how="press"):
    """Picks a range on the selection window; returns the registration window."""
    selection = program.frame("Auswahl")
    button = program.find(selection, "PUSH_BUTTON", caption)
    act(program, button, how)
    program.only_window(caption)
    return program.frame(caption)


def act(program, node, how):
    if how == "press":
        program.press(node)
    elif how == "click":
        program.click(node)
    elif how == "space":
        program.focus(node)
        program.desktop.x("xdotool", "key", "space")
    else:
        raise ValueError(how)


def name_fields(program, registration, n):
    return program.find_each(registration, "TEXT", [f"Spieler {k}" for k in range(1, n + 1)])


def type_into(program, field, text):
    """Clicks into a field and types, as a user does (German keyboard, so umlauts work)."""
    program.click(field)
    wait_until(lambda: program.focused(field), f"focus in {field.get_name()!r}")
    program.desktop.x("xdotool", "type", "--", text)
    wait_until(lambda: program.text(field) == text,
               f"{text!r} in {field.get_name()!r} (it shows {program.text(field)!r})")


def fill(program, fields, names):
    """Puts names into the fields without typing, for the larger groups."""
    for field, name in zip(fields, names):
        program.set_text(field, name)
        wait_until(lambda: program.text(field) == name, f"{name!r} in {field.get_name()!r}")


def confirm(program, registration, how="press"):
    """Presses "Namen bestätigen"; returns the pairing window."""
    act(program, program.find(registration, "PUSH_BUTTON", "Namen bestätigen"), how)
    program.only_window("Paarungen")
    return program.frame("Paarungen")


# The three stages of a 3-4 players run, each reached from a fresh start; each returns the title
# of the window that is then the only one shown.

def at_selection(program):
    return "Auswahl"


def at_registration(program):
    choose(program, "3 bis 4 Spieler")
    return "3 bis 4 Spieler"


def at_pairing(program):
    registration = choose(program, "3 bis 4 Spieler")
    fill(program, name_fields(program, registration, 3), ["A", "B", "C"])
    confirm(program, registration)
    return "Paarungen"


class Pairing:
    """The pairing window of one run: its board fields, round buttons and heading."""

    def __init__(self, program, frame, n):
        self.program = program
        self.frame = frame
        self.n = n
        boards = range(1, n // 2 + 1)
        self.white = program.find_each(frame, "TEXT", [f"Brett {b} Weiß" for b in boards])
        self.black = program.find_each(frame, "TEXT", [f"Brett {b} Schwarz" for b in boards])
        captions = [f"{k}. Runde" for k in range(1, n)] + ["Beenden"]
        self.buttons = dict(zip(captions, program.find_each(frame, "PUSH_BUTTON", captions)))
        headings = [label for label in program.find_all(frame, "LABEL")
                    if re.fullmatch(r"\d+\. Runde", label.get_name())]
        check(len(headings) == 1, f"one round heading expected, found {len(headings)}")
        self.heading = headings[0]

    def button(self, caption):
        return self.buttons[caption]

    def show_round(self, k, how="press"):
        act(self.program, self.button(f"{k}. Runde"), how)
        wait_until(lambda: self.heading.get_name() == f"{k}. Runde",
                   f"the heading {k}. Runde (it says {self.heading.get_name()!r})")
        self.program.only_window("Paarungen")

    def boards(self):
        return [(self.program.text(w), self.program.text(b))
                for w, b in zip(self.white, self.black)]

    def finish(self, how="press"):
        act(self.program, self.button("Beenden"), how)
        self.program.expect_exit(0)


# What a window manager does with a close asked of a window. "Paarungen" announces no close:
# icewm, metacity, mutter and kwin then give Alt+F4 no effect on it, and kwin refuses a close
# request as well (a task bar's, wmctrl's).
KEEP_PAIRING_ON_ALT_F4 = {"icewm", "metacity", "mutter", "kwin"}


def close_refused(window_manager, title, how):
    if how == "alt-f4":
        return title == "Paarungen" and window_manager in KEEP_PAIRING_ON_ALT_F4
    if how == "close-request":
        return window_manager == "kwin" and title == "Paarungen"
    return False


def expect_close_refused(program, title):
    """The program runs on with the window shown; then it is ended the way that is left:
    "Beenden" in the pairing window, a close request elsewhere."""
    deadline = time.monotonic() + 1.5
    while time.monotonic() < deadline:
        check(program.proc.running(), f"the close of {title!r} was passed on after all")
        time.sleep(0.05)
    program.only_window(title)
    if title == "Paarungen":
        act(program, program.find(program.frame(title), "PUSH_BUTTON", "Beenden"), "click")
    else:
        program.desktop.x("wmctrl", "-F", "-c", title)
    program.expect_exit(0)
