# SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""A blind organiser runs a tournament by keyboard with the Orca screen reader, and hears each
step: what Orca says is read from its debug log, utterance by utterance, in order. A first
window activated before Qt reached the accessibility bus is heard once it does. And, with no
screen reader, what a name field tells as Shift+Tab brings the focus back to it: its focus
first, before its selection, so that a screen reader names the field before its text.

By hand: /usr/bin/python3 -m pytest tests/e2e/test_screenreader.py --program build/dev/app/tavorin
"""

import collections
import re
import signal
import subprocess

from harness import steps
from harness.orca import ORCA
from harness.processes import START_DEADLINE, check, wait_until

NAMES = ["Jürgen Weiß", "Özlem Kaya", "Björn Ahrens", "Anna Groß", "Lena Fuß", ""]  # 5 players

# Qt asks the screen reader about every key and waits 100 ms for its answer; when Orca is
# slower, Qt warns and delivers that key and every key queued behind it all the same. The
# answers that then still come for those keys find the queue empty, and Qt warns once more
# for each: an echo of the slow answer, never a key lost or delivered twice.
SLOW_ANSWER = "QSpiApplication::keyEventError"
LATE_ANSWER = "QSpiApplication::notifyKeyboardListenerCallback with no queued key called"


def unexpected(stderr):
    """The lines of stderr that are neither a slow answer nor the echo of one before them."""
    noise, slow = [], False
    for line in stderr.splitlines():
        if SLOW_ANSWER in line:
            slow = True
        elif line and not (slow and LATE_ANSWER in line):
            noise.append(line)
    return noise


def expect_quiet_exit(p):
    """As Program.expect_exit(0), but letting Qt's words on a slow screen reader pass."""
    code = p.wait_exit()
    noise = unexpected(p.stderr())
    check(code == 0 and not noise, f"exit code {code}, stderr {noise!r}")


# How each Orca release words the same facts: a window by its title, a button and an edit field
# by name and role, a notification by its text; and how its log names the label whose clock
# ticked. A release between two of these words as the older one.
# Orca 51 adds the object's address: "[label: '03:52:37' (0x7fd02e76e200)]".
# The event's own line only: Orca 48 names the event again when it queues, ranks or drops it.
TICK_48 = (r"EVENT MANAGER: object:property-change:accessible-name for "
           r"\[label: '(\d\d:\d\d:\d\d)'(?: \(0x[0-9a-f]+\))?\] in [^\n]*\(\d+, \d+, [^()\n]*\)$")
WORDING = {
    43: {"window": ["{} Rahmen."], "button": "{} Druckknopf.", "field": "{} Text.",
         "first field": ["{} Text."], "selected": "{} ausgewählt.",
         "announcement": "Benachrichtigung {}.", "where": ["{0} Druckknopf {1}"],
         "tick": r"EVENT MANAGER: object:property-change:accessible-name for "
                 r"\[label \| (\d\d:\d\d:\d\d)\]"},
    48: {"window": ["{} Rahmen"], "button": "{} Knopf.", "field": "{} Text.",
         # as the window opens: Orca 48 learns of the window from the key that opened it, or
         # from the window's events, and words the field either way
         "first field": ["{}.", "{} Text."], "selected": "{} ausgewählt.",
         "announcement": "{}", "where": ["{0} Knopf.", "{1}"],
         "tick": TICK_48},
    # Orca 51 words a window by its title; on a loaded machine at times with its role too, as
    # Orca 48 does.
    51: {"window": ["{}", "{} Rahmen"], "button": "{} Knopf", "field": "{} Text",
         "first field": ["{} Text"], "selected": "{} ausgewählt",
         "announcement": "{}", "where": ["{0} Knopf", "{1}"],
         "tick": TICK_48},
}


class Words:
    def __init__(self):
        out = subprocess.run([ORCA, "--version"], capture_output=True, text=True).stdout
        found = re.search(r"(\d+)\.\d+", out)
        check(found, f"no version in orca --version: {out!r}")
        self.release = int(found.group(1))
        known = [r for r in WORDING if r <= self.release]
        check(known, f"Orca {self.release} is older than any this test knows")
        self._words = WORDING[max(known)]
        self.tick = re.compile(self._words["tick"], re.MULTILINE)

    def window(self, title):
        """How a window may be worded as it opens."""
        return [w.format(title) for w in self._words["window"]]

    def button(self, name):
        return self._words["button"].format(name)

    def field(self, name):
        return self._words["field"].format(name)

    def instruction(self, text):
        # Orca 51 drops the blank before a colon.
        return text.replace(" :", ":") if self.release >= 51 else text

    def first_fields(self, name):
        """How an edit field may be worded as its window opens with it focused."""
        return [w.format(name) for w in self._words["first field"]]

    def selected(self, text):
        return self._words["selected"].format(text)

    def announcement(self, text):
        return self._words["announcement"].format(text)

    def where_am_i(self, name, description):
        """What "where am I" says of a button, utterance by utterance."""
        return [w.format(name, description) for w in self._words["where"]]


def key(desktop, name):
    desktop.x("xdotool", "key", name)


def boards_in_words(boards):
    return " ".join(f"Brett {b}: Weiß {w}, Schwarz {s}." for b, (w, s) in enumerate(boards, 1))


def test_whole_tournament_heard(desktop, exe):
    words = Words()
    orca = desktop.start_screen_reader()
    # As a user starts it: Qt turns its accessibility on because the bus says a screen reader
    # wants it, not because the test forces it; the first press is announced only if it is on.
    p = steps.start(desktop, exe, env={"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": None})

    # The selection window opens with the first range button focused.
    orca.hear_any(words.window("Auswahl"))
    orca.hear(words.button("3 bis 4 Spieler"))
    key(desktop, "Tab")
    orca.hear(words.button("5 bis 6 Spieler"))
    key(desktop, "space")

    # The registration window: its title, its instruction, then the first name field.
    p.only_window("5 bis 6 Spieler")
    heard = orca.hear_any(words.first_fields("Spieler 1"))
    window = [i for i, said in enumerate(heard)
              if any(said.startswith(w) for w in words.window("5 bis 6 Spieler"))]
    check(window, f"the window before the first field; heard {heard!r}")
    # Orca 43 says the instruction before the field; Orca 48 and 51 hear it announced after.
    instruction = words.instruction("Spielernamen nach Reihenfolge der Auslosung eingeben :")
    if not any(instruction in said for said in heard[window[0]:]):
        orca.hear(instruction)

    # A name typed with umlauts and "ß", read back whole when focus comes back to it.
    registration = p.frame("5 bis 6 Spieler")
    fields = steps.name_fields(p, registration, 6)
    check(p.focused(fields[0]), "focus starts in the first name field")
    desktop.x("xdotool", "type", "--delay", "40", "--", NAMES[0])
    wait_until(lambda: p.text(fields[0]) == NAMES[0], "the typed name in the first field")
    key(desktop, "Tab")
    orca.hear(words.field("Spieler 2"))
    key(desktop, "shift+Tab")
    orca.hear(words.field("Spieler 1"))
    orca.hear(words.selected(NAMES[0]))
    steps.fill(p, fields[1:], NAMES[1:])

    # The pairing window: each round button tells its boards when it takes focus, the first
    # one as the window opens.
    pairing = steps.Pairing(p, steps.confirm(p, registration, how="space"), 6)
    orca.hear_any(words.window("Paarungen"))
    orca.hear(words.button("1. Runde"))
    orca.hear(boards_in_words([("Jürgen Weiß", "spielfrei"), ("Özlem Kaya", "Lena Fuß"),
                               ("Björn Ahrens", "Anna Groß")]))
    key(desktop, "Tab")
    orca.hear(words.button("2. Runde"))
    round2 = [("spielfrei", "Anna Groß"), ("Lena Fuß", "Björn Ahrens"),
              ("Jürgen Weiß", "Özlem Kaya")]
    orca.hear(boards_in_words(round2))

    # A press is confirmed, and the boards show the round. Heard, it proves that Qt had its
    # accessibility on by the first press: without, no announcement is made.
    key(desktop, "space")
    orca.hear(words.announcement("2. Runde angezeigt"))
    check(pairing.boards() == round2, f"round 2 shows {pairing.boards()}")
    # "Where am I" (the keypad's Enter) tells the round too, not just the button. In a Wayland
    # session Orca 48 on takes its own commands from the compositor, which xdotool's keys, sent
    # into XWayland, never pass.
    if words.release < 48 or not getattr(desktop, "compositor", None):
        key(desktop, "KP_Enter")
        for utterance in words.where_am_i("2. Runde", boards_in_words(round2)):
            orca.hear(utterance)

    for _ in range(4):  # to "Beenden"
        key(desktop, "Tab")
    orca.hear(words.button("Beenden"))
    key(desktop, "space")
    expect_quiet_exit(p)

    # Only the windows that were shown tell their clock's ticks; the windows made at start-up
    # and never shown send nothing (each tick is two name changes of a time label).
    with open(orca.log, errors="replace") as f:
        ticks = collections.Counter(words.tick.findall(f.read()))
    check(ticks and max(ticks.values()) <= 4, f"name changes of time labels per second: {ticks}")


def test_first_window_went_unheard_when_accessibility_came_late(desktop, exe):
    """Broke: a window activated before Qt reached the bus was told only at the next focus move."""
    # Qt reaches the accessibility bus in the background, so the window system may activate
    # the first window before: on a loaded machine, or when the bus starts only with the
    # screen reader. The window and its focused button are told as soon as the bus is there,
    # not only at the next move of the focus.
    words = Words()
    orca = desktop.start_screen_reader()
    late = desktop.late_accessibility()
    p = desktop.launch(exe, env={"DBUS_SESSION_BUS_ADDRESS": late.address})
    p.only_window("Auswahl", START_DEADLINE)
    late.come_up()
    p.frame("Auswahl")  # the program is on the accessibility bus now
    orca.hear_any(words.window("Auswahl"))
    orca.hear(words.button("3 bis 4 Spieler"))
    p.send_signal(signal.SIGTERM)
    expect_quiet_exit(p)


def test_field_told_its_selection_before_its_focus(desktop, exe):
    """Broke: after Shift+Tab, Orca 48 now and then said a name and "ausgewählt" but not its
    field: it was told of the field's caret and selection first, took the field for focused
    without a word, and passed over its focus event as nothing new."""
    from gi.repository import GLib

    Atspi = desktop.atspi
    told = []  # (event, field) for every name field, in the order the program told them

    def note(event):
        try:
            if event.type.startswith("object:state-changed:focused") and not event.detail1:
                return
            if event.source.get_role() == Atspi.Role.TEXT:
                told.append((event.type.split(":")[1], event.source.get_name()))
        except GLib.Error:
            pass  # a field that went away
    listener = Atspi.EventListener.new(note)
    kinds = ["object:state-changed:focused", "object:text-caret-moved",
             "object:text-selection-changed"]
    # Before the program starts: Qt tells only the events that someone listens to, and asks
    # once as it reaches the bus (and later only in the background).
    for kind in kinds:
        listener.register(kind)
    try:
        p = steps.start(desktop, exe)
        caption = steps.at_registration(p)
        fields = steps.name_fields(p, p.frame(caption), 4)
        steps.type_into(p, fields[0], NAMES[0])

        def told_of(field, *wanted):
            context = GLib.MainContext.default()
            while context.pending():
                context.iteration(False)
            return all((kind, field) in told for kind in wanted)
        wait_until(lambda: told_of("Spieler 1", "text-caret-moved"),
                   f"the caret's moves in the first field; told {told!r}")
        key(desktop, "Tab")
        wait_until(lambda: told_of("Spieler 2", "state-changed"),
                   f"the focus in the second field; told {told!r}")
        del told[:]
        key(desktop, "shift+Tab")
        wait_until(lambda: told_of("Spieler 1", "state-changed", "text-selection-changed"),
                   f"the focus and the selection in the first field; told {told!r}")
        check(told[0] == ("state-changed", "Spieler 1"),
              f"the first field's focus was not told first: {told!r}")
        desktop.x("wmctrl", "-F", "-c", caption)
        # The Orca of a case before may still listen to the keys.
        expect_quiet_exit(p)
    finally:
        for kind in kinds:
            listener.deregister(kind)
