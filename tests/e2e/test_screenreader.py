# SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""A blind organiser runs a tournament by keyboard with the Orca screen reader, and hears each
step: what Orca says is read from its debug log, utterance by utterance, in order.

By hand: /usr/bin/python3 -m pytest tests/e2e/test_screenreader.py --program build/dev/app/tavorin
"""

import collections
import re
import signal

from harness import steps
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


TICK = re.compile(r"EVENT MANAGER: object:property-change:accessible-name for "
                  r"\[label \| (\d\d:\d\d:\d\d)\]")


def key(desktop, name):
    desktop.x("xdotool", "key", name)


def boards_in_words(boards):
    return " ".join(f"Brett {b}: Weiß {w}, Schwarz {s}." for b, (w, s) in enumerate(boards, 1))


def test_whole_tournament_heard(desktop, exe):
    orca = desktop.start_screen_reader()
    p = steps.start(desktop, exe)

    # The selection window opens with the first range button focused.
    orca.hear("Auswahl Rahmen.")
    orca.hear("3 bis 4 Spieler Druckknopf.")
    key(desktop, "Tab")
    orca.hear("5 bis 6 Spieler Druckknopf.")
    key(desktop, "space")

    # The registration window: its title, its instruction, then the first name field.
    p.only_window("5 bis 6 Spieler")
    heard = orca.hear("Spieler 1 Text.")
    check(heard[-3:-1] == ["5 bis 6 Spieler Rahmen.",
                           "Spielernamen nach Reihenfolge der Auslosung eingeben :"],
          f"the window and its instruction before the first field; heard {heard!r}")

    # A name typed with umlauts and "ß", read back whole when focus comes back to it.
    registration = p.frame("5 bis 6 Spieler")
    fields = steps.name_fields(p, registration, 6)
    check(p.focused(fields[0]), "focus starts in the first name field")
    desktop.x("xdotool", "type", "--delay", "40", "--", NAMES[0])
    wait_until(lambda: p.text(fields[0]) == NAMES[0], "the typed name in the first field")
    key(desktop, "Tab")
    orca.hear("Spieler 2 Text.")
    key(desktop, "shift+Tab")
    orca.hear("Spieler 1 Text.")
    orca.hear(f"{NAMES[0]} ausgewählt.")
    steps.fill(p, fields[1:], NAMES[1:])

    # The pairing window: each round button tells its boards when it takes focus.
    pairing = steps.Pairing(p, steps.confirm(p, registration, how="space"), 6)
    orca.hear("Paarungen Rahmen.")
    orca.hear("1. Runde Druckknopf.")
    orca.hear(boards_in_words([("Jürgen Weiß", "spielfrei"), ("Özlem Kaya", "Lena Fuß"),
                               ("Björn Ahrens", "Anna Groß")]))
    key(desktop, "Tab")
    orca.hear("2. Runde Druckknopf.")
    round2 = [("spielfrei", "Anna Groß"), ("Lena Fuß", "Björn Ahrens"),
              ("Jürgen Weiß", "Özlem Kaya")]
    orca.hear(boards_in_words(round2))

    # A press is confirmed, and the boards show the round.
    key(desktop, "space")
    orca.hear("Benachrichtigung 2. Runde angezeigt.")
    check(pairing.boards() == round2, f"round 2 shows {pairing.boards()}")
    # "Where am I" (the keypad's Enter) tells the round too, not just the button.
    key(desktop, "KP_Enter")
    orca.hear("2. Runde Druckknopf " + boards_in_words(round2))

    for _ in range(4):  # to "Beenden"
        key(desktop, "Tab")
    orca.hear("Beenden Druckknopf.")
    key(desktop, "space")
    expect_quiet_exit(p)

    # Only the windows that were shown tell their clock's ticks; the windows made at start-up
    # and never shown send nothing (each tick is two name changes of a time label).
    with open(orca.log, errors="replace") as f:
        ticks = collections.Counter(TICK.findall(f.read()))
    check(ticks and max(ticks.values()) <= 4, f"name changes of time labels per second: {ticks}")


def test_first_window_unheard_when_accessibility_comes_late(desktop, exe):
    """Broke: a window activated before Qt reached the bus was told only at the next focus move."""
    # Qt reaches the accessibility bus in the background, so the window system may activate
    # the first window before: on a loaded machine, or when the bus starts only with the
    # screen reader. The window and its focused button are told as soon as the bus is there,
    # not only at the next move of the focus.
    orca = desktop.start_screen_reader()
    late = desktop.late_accessibility()
    p = desktop.launch(exe, env={"DBUS_SESSION_BUS_ADDRESS": late.address})
    p.only_window("Auswahl", START_DEADLINE)
    late.come_up()
    p.frame("Auswahl")  # the program is on the accessibility bus now
    orca.hear("Auswahl Rahmen.")
    orca.hear("3 bis 4 Spieler Druckknopf.")
    p.send_signal(signal.SIGTERM)
    expect_quiet_exit(p)
