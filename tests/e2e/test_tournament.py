# SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Whole tournaments: names registered, every round looked at, the program ended with
"Beenden". The small groups are checked against the pairing tables as printed for organisers
(the Berger tables of FIDE Handbook C.05, Annex 1); the larger ones against what any
all-play-all schedule must satisfy."""

import itertools

import pytest

from harness import steps
from harness.processes import check, wait_until

BYE = steps.BYE


def expect_boards(pairing, expected, round_):
    got = pairing.boards()
    check(got == expected, f"round {round_}: boards {got}, expected {expected}")


def test_three_players_typed(desktop, exe):
    # An odd group: "Spieler 4" stays empty and becomes the bye.
    p = steps.start(desktop, exe)
    registration = steps.choose(p, steps.range_of(3)[0], how="click")
    fields = steps.name_fields(p, registration, 4)
    a, b, c = "Jürgen", "Anna@", "Bernd"
    steps.type_into(p, fields[0], a)
    # Alt+letter types nothing; AltGr, the group switch, still does: AltGr+Q is "@".
    steps.type_into(p, fields[1], "Anna")
    desktop.x("xdotool", "key", "alt+f", "alt+x", "ISO_Level3_Shift+q")
    wait_until(lambda: p.text(fields[1]) == b,
               f"{b!r} in the field (it shows {p.text(fields[1])!r})")
    steps.type_into(p, fields[2], c)
    pairing = steps.Pairing(p, steps.confirm(p, registration, how="click"), 4)
    tables = {
        1: [(a, BYE), (b, c)],
        2: [(BYE, c), (a, b)],
        3: [(b, BYE), (c, a)],
    }
    expect_boards(pairing, tables[1], 1)
    for k in (2, 3, 1):
        pairing.show_round(k, how="click")
        expect_boards(pairing, tables[k], k)
    pairing.finish(how="click")


def test_six_players_typed(desktop, exe):
    p = steps.start(desktop, exe)
    registration = steps.choose(p, steps.range_of(6)[0])
    fields = steps.name_fields(p, registration, 6)
    # "Neu" from the file menu empties what was typed so far.
    steps.type_into(p, fields[0], "Vertippt")
    steps.type_into(p, fields[3], "Auch falsch")
    desktop.x("xdotool", "key", "ctrl+n")
    wait_until(lambda: all(p.text(f) == "" for f in fields), "Ctrl+N to empty the name fields")
    p.only_window(steps.range_of(6)[0])

    names = ["Jürgen", "Özlem", "Käthe", "Dieter", "Ewa", "Fritz Groß"]
    for field, name in zip(fields, names):
        steps.type_into(p, field, name)
    pairing = steps.Pairing(p, steps.confirm(p, registration, how="space"), 6)
    draw = dict(enumerate(names, start=1))
    tables = {
        1: [(1, 6), (2, 5), (3, 4)],
        2: [(6, 4), (5, 3), (1, 2)],
        3: [(2, 6), (3, 1), (4, 5)],
        4: [(6, 5), (1, 4), (2, 3)],
        5: [(3, 6), (4, 2), (5, 1)],
    }
    expect_boards(pairing, [(draw[w], draw[b]) for w, b in tables[1]], 1)
    for k in (2, 3, 4, 5, 1):
        pairing.show_round(k)
        expect_boards(pairing, [(draw[w], draw[b]) for w, b in tables[k]], k)
    pairing.finish(how="space")


def test_long_name_shows_its_start(desktop, exe):
    # A name longer than its board field shows its start there in every round: the caret at 0,
    # where the program put the text. In the field the user typed it into, the caret stays at
    # the end the user left it at.
    name = "Dr. Hans-Peter Öttinger-Großmann"
    p = steps.start(desktop, exe)
    registration = steps.choose(p, steps.range_of(3)[0])
    fields = steps.name_fields(p, registration, 4)
    steps.type_into(p, fields[0], name)
    caret = p.Atspi.Text.get_caret_offset
    check(caret(fields[0]) == len(name), f"caret at {caret(fields[0])} in the typed name field")
    pairing = steps.Pairing(p, steps.confirm(p, registration), 4)
    # Draw number 1 stands White on board 1, White on board 2, then Black on board 2.
    for k, field in ((1, pairing.white[0]), (2, pairing.white[1]), (3, pairing.black[1])):
        if k > 1:
            pairing.show_round(k)
        check(p.text(field) == name, f"round {k}: {field.get_name()} shows {p.text(field)!r}")
        check(caret(field) == 0, f"round {k}: caret at {caret(field)} in {field.get_name()}")
    pairing.finish()


def check_round_robin(rounds, n):
    """rounds: round number -> list of (white, black) draw numbers."""
    met = {}
    whites = dict.fromkeys(range(1, n + 1), 0)
    for k, boards in rounds.items():
        players = sorted(itertools.chain.from_iterable(boards))
        check(players == list(range(1, n + 1)), f"round {k} does not seat everyone once: {boards}")
        for w, b in boards:
            pair = frozenset((w, b))
            check(pair not in met, f"{w} and {b} meet in rounds {met.get(pair)} and {k}")
            met[pair] = k
            whites[w] += 1
    check(len(met) == n * (n - 1) // 2, f"{n * (n - 1) // 2 - len(met)} pairs never meet")
    # N-1 games each: White and Black as even as they can be.
    for player, count in whites.items():
        check(abs(2 * count - (n - 1)) == 1, f"{player} has White {count} times of {n - 1}")
    check(rounds[1] == [(b, n + 1 - b) for b in range(1, n // 2 + 1)],
          f"round 1 is {rounds[1]}")


# The last round of 16 players, as the printed table (FIDE Handbook C.05, Annex 1) has it.
LAST_OF_SIXTEEN = [(8, 16), (9, 7), (10, 6), (11, 5), (12, 4), (13, 3), (14, 2), (15, 1)]


@pytest.mark.parametrize("players, last_round", [
    (7, None), (10, None), (11, None), (14, None), (16, LAST_OF_SIXTEEN),
], ids=["seven-players", "ten-players", "eleven-players", "fourteen-players",
        "sixteen-players"])
def test_larger_group(desktop, exe, players, last_round):
    _, n = steps.range_of(players)
    p = steps.start(desktop, exe)
    names = [f"Teilnehmer {k}" for k in range(1, players + 1)]
    number = {name: k for k, name in enumerate(names, start=1)}
    number[BYE if players < n else names[-1]] = n
    pairing = steps.walk(p, names)

    rounds = {}
    for k in range(1, n):
        if k > 1:
            pairing.show_round(k)
        boards = pairing.boards()
        unknown = {name for board in boards for name in board} - number.keys()
        check(not unknown, f"round {k} shows names never registered: {unknown}")
        rounds[k] = [(number[w], number[b]) for w, b in boards]
    check_round_robin(rounds, n)
    if last_round:
        check(rounds[n - 1] == last_round, f"round {n - 1} is {rounds[n - 1]}")
    pairing.finish()
