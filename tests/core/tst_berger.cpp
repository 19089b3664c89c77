// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The schedule against the published Berger tables: FIDE Handbook C.05, Annex 1, "Berger
// Tables for Round-Robin Tournaments", one table per player count (3 or 4, 5 or 6, ..., 15 or
// 16). Expected values are typed from those tables, never computed by the code under test.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/berger.h"

namespace {

// "1-4 2-3": White-Black per board, board 1 first.
std::string show(const std::vector<Board>& boards) {
    // An empty out marks the first board, so the blank goes between boards and not before the
    // first or after the last. Boards {1,4} and {2,3} give "1-4 2-3"; an empty list gives "".
    std::string out;
    for (const Board& b : boards)
        out += (out.empty() ? "" : " ") + std::to_string(b.White) + '-' + std::to_string(b.Black);
    return out;
}

// GoogleTest accepts only letters, digits and underscores in the name of a parameterised case, so
// the number and the word are joined without a blank.
std::string sizeName(int n) {
    return std::to_string(n) + "Players";
}

// One typed table row. The text in boards has the form that show() produces, so board order and
// colours are compared along with the pairings.
struct Round {
    int n, round;
    const char* boards;
};

// From those tables: the whole tables for 3 or 4 and 5 or 6 players, and rounds of each larger
// one, its last round among them.
// clang-format off
const Round kPublishedRounds[] = {
    {4, 1, "1-4 2-3"},
    {4, 2, "4-3 1-2"},
    {4, 3, "2-4 3-1"},
    {6, 1, "1-6 2-5 3-4"},
    {6, 2, "6-4 5-3 1-2"},
    {6, 3, "2-6 3-1 4-5"},
    {6, 4, "6-5 1-4 2-3"},
    {6, 5, "3-6 4-2 5-1"},
    {8, 1, "1-8 2-7 3-6 4-5"},
    {8, 2, "8-5 6-4 7-3 1-2"},
    {8, 7, "4-8 5-3 6-2 7-1"},
    {10, 1, "1-10 2-9 3-8 4-7 5-6"},
    {10, 9, "5-10 6-4 7-3 8-2 9-1"},
    {12, 2, "12-7 8-6 9-5 10-4 11-3 1-2"},
    {12, 11, "6-12 7-5 8-4 9-3 10-2 11-1"},
    {14, 13, "7-14 8-6 9-5 10-4 11-3 12-2 13-1"},
    {16, 1, "1-16 2-15 3-14 4-13 5-12 6-11 7-10 8-9"},
    {16, 2, "16-9 10-8 11-7 12-6 13-5 14-4 15-3 1-2"},
    {16, 3, "2-16 3-1 4-15 5-14 6-13 7-12 8-11 9-10"},
    {16, 15, "8-16 9-7 10-6 11-5 12-4 13-3 14-2 15-1"},
};
// clang-format on

class PublishedRounds : public testing::TestWithParam<Round> {};

// The comparison is between whole strings: a swapped colour such as "4-1" for "1-4" fails just as
// a wrong opponent does.
TEST_P(PublishedRounds, AreTheSchedule) {
    const Round& r = GetParam();
    EXPECT_EQ(show(BergerSchedule(r.n, r.round)), r.boards);
}

// Case names must be unique within a suite. Size and round together make them so, for example
// "4Players_Round1"; a second row for the same round would clash.
INSTANTIATE_TEST_SUITE_P(Berger, PublishedRounds, testing::ValuesIn(kPublishedRounds),
                         [](const testing::TestParamInfo<Round>& info) {
                             return sizeName(info.param.n) + "_Round" +
                                    std::to_string(info.param.round);
                         });

class TableProperties : public testing::TestWithParam<int> {};

// Plays through a whole group of n and gathers three records across the rounds: who has met whom,
// how often each number had White, and each number's run of colours. ASSERT stops at the first
// breach, since later counts would then mean little.
TEST_P(TableProperties, Hold) {
    const int n = GetParam();
    std::set<std::pair<int, int>> met;
    std::map<int, int> whites;
    std::map<int, std::vector<char>> colours; // 'W' or 'B' per round
    for (int r = 1; r <= n - 1; ++r) {
        const auto boards = BergerSchedule(n, r);
        // This comes before boards[0] is read further down, which needs at least one board.
        ASSERT_EQ(int(boards.size()), n / 2);
        std::set<int> playing;
        for (const Board& b : boards) {
            ASSERT_TRUE(b.White >= 1 && b.White <= n && b.Black >= 1 && b.Black <= n);
            // insert().second is false for a number already in the set. With n/2 boards and
            // numbers limited to 1..n, passing both inserts on each board means that everyone
            // plays exactly once in the round.
            ASSERT_TRUE(playing.insert(b.White).second) << "round " << r;
            ASSERT_TRUE(playing.insert(b.Black).second) << "round " << r;
            // minmax puts the smaller number first, so 1-3 and 3-1 become the same pair and a
            // return game with reversed colours is caught too.
            ASSERT_TRUE(met.insert(std::minmax(b.White, b.Black)).second)
                << b.White << "-" << b.Black << " meet twice";
            ++whites[b.White];
            colours[b.White].push_back('W');
            colours[b.Black].push_back('B');
        }
        // N on board 1, Black in odd rounds, White in even rounds
        ASSERT_EQ(r % 2 ? boards[0].Black : boards[0].White, n) << "round " << r;
    }
    // The pairs are distinct by now, so the full count means that everyone has met everyone: for 4
    // players 4 * 3 / 2 = 6.
    ASSERT_EQ(int(met.size()), n * (n - 1) / 2);
    for (int p = 1; p <= n; ++p) {
        // The lower half of the draw has one White more than the upper half. For 4 players,
        // numbers 1 and 2 have White twice, 3 and 4 once.
        ASSERT_EQ(whites[p], p <= n / 2 ? n / 2 : n / 2 - 1) << "draw number " << p;
        const auto& c = colours[p];
        // Starts at the third round because each step looks two back. Two equal colours in a row
        // are allowed: number 1 of 4 has W, W, B.
        for (std::size_t i = 2; i < c.size(); ++i)
            ASSERT_FALSE(c[i] == c[i - 1] && c[i] == c[i - 2])
                << "draw number " << p << " has one colour three times";
    }
}

INSTANTIATE_TEST_SUITE_P(Berger, TableProperties, testing::ValuesIn(kGroupSizes),
                         [](const testing::TestParamInfo<int>& info) {
                             return sizeName(info.param);
                         });

// With an odd count the last draw number is the bye; its opponent has no game. Read from the
// same tables, round by round: the number that meets 4 (of 4) or 16 (of 16) on board 1.
struct Idle {
    const char* name;
    int n;
    std::vector<int> idle;
};

class PlayerWithoutGame : public testing::TestWithParam<Idle> {};

// Looks at board 1 alone, where number n sits in each round. Whoever faces n there is idle: for n
// = 4 the first boards 1-4, 4-3 and 2-4 give 1, 3, 2.
TEST_P(PlayerWithoutGame, FollowsTheTable) {
    const Idle& row = GetParam();
    std::vector<int> actual;
    for (int r = 1; r <= row.n - 1; ++r) {
        const Board first = BergerSchedule(row.n, r).front();
        actual.push_back(first.White == row.n ? first.Black : first.White);
    }
    EXPECT_EQ(actual, row.idle);
}

INSTANTIATE_TEST_SUITE_P(
    Berger, PlayerWithoutGame,
    testing::Values(Idle{"3Players", 4, {1, 3, 2}},
                    Idle{"15Players", 16, {1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15, 8}}),
    [](const testing::TestParamInfo<Idle>& info) { return info.param.name; });

struct BadArgument {
    const char* name;
    int n, round;
    const char* named;
};

class BadArguments : public testing::TestWithParam<BadArgument> {};

// Checks the exception's type and that its text names the refused value. FAIL() returns from the
// test rather than throwing, so the catch below cannot swallow it; an exception of another type
// escapes to GoogleTest and fails the case.
TEST_P(BadArguments, AreNamed) {
    const BadArgument& row = GetParam();
    try {
        BergerSchedule(row.n, row.round);
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find(row.named), std::string::npos) << e.what();
    }
}

// Rounds run from 1 to n - 1, so 0 and n are the nearest values outside: with 8 players, round 8
// is already refused.
INSTANTIATE_TEST_SUITE_P(Berger, BadArguments,
                         testing::Values(BadArgument{"OddSize", 5, 1, "group size 5"},
                                         BadArgument{"Size2", 2, 1, "group size 2"},
                                         BadArgument{"Size18", 18, 1, "group size 18"},
                                         BadArgument{"NegativeSize", -4, 1, "group size -4"},
                                         BadArgument{"Round0", 8, 0, "round 0"},
                                         BadArgument{"RoundN", 8, 8, "round 8"},
                                         BadArgument{"RoundPast16", 16, 16, "round 16"}),
                         [](const testing::TestParamInfo<BadArgument>& info) {
                             return info.param.name;
                         });

} // namespace
