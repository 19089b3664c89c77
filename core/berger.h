// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The all-play-all schedule: which draw numbers meet in a round, on which board, with which
// colours. It is exactly the Berger tables that FIDE publishes (Handbook C.05, Annex 1, "Berger
// Tables for Round-Robin Tournaments") for group sizes 4, 6, ..., 16.

#include <array>
#include <vector>

struct Board {
    int White = 0; // draw number with the white pieces
    int Black = 0; // draw number with the black pieces
    friend bool operator==(const Board&, const Board&) = default;
};

// The even player counts a schedule exists for.
inline constexpr std::array<int, 7> kGroupSizes{4, 6, 8, 10, 12, 14, 16};

constexpr bool isGroupSize(int n) {
    return n >= 4 && n <= 16 && n % 2 == 0;
}

// The N/2 boards of round r (1 ... N-1) for group size N, board 1 first. Any other group size
// or round is a caller's error and throws std::invalid_argument naming the value.
std::vector<Board> BergerSchedule(int groupSize, int round);
