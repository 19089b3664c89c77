# SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""What an organiser does with the program, one step at a time, each step waiting for its
effect. After every step exactly one window of the program may show: the one the step leads to.
"""

import re
import time

from .processes import START_DEADLINE, check, wait_until


def range_of(players):
    """The caption of the range button for a group of players, which is also the title of the
    registration window it opens, and the number of name fields there."""
    check(3 <= players <= 16, f"no range for {players} players")
    fields = players + players % 2
    return f"{fields - 1} bis {fields} Spieler", fields


# Button captions on the selection window, in order, and the number of name fields each leads to.
RANGES = [range_of(fields) for fields in range(4, 17, 2)]

BYE = "spielfrei"
WITH_MENU = range_of(6)[0]  # the one registration window with a file menu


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
    caption, _ = range_of(3)
    choose(program, caption)
    return caption


def at_pairing(program):
    walk(program, ["A", "B", "C"], to_round=2)
    return "Paarungen"


def walk(program, names, to_round=None):
    """The way through a tournament: opens the range for the names, fills them in, confirms
    them and shows round to_round, if given; returns the pairing window."""
    caption, n = range_of(len(names))
    registration = choose(program, caption)
    fill(program, name_fields(program, registration, n), names)
    pairing = Pairing(program, confirm(program, registration), n)
    if to_round:
        pairing.show_round(to_round)
    return pairing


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
