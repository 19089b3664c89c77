// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/berger.h"

#include <stdexcept>
#include <string>

std::vector<Board> BergerSchedule(int groupSize, int round) {
    const int n = groupSize;
    if (!isGroupSize(n))
        throw std::invalid_argument("BergerSchedule: group size " + std::to_string(n) +
                                    " is not one of 4, 6, ..., 16");
    if (round < 1 || round > n - 1)
        throw std::invalid_argument("BergerSchedule: round " + std::to_string(round) +
                                    " is outside 1 ... " + std::to_string(n - 1) +
                                    " for group size " + std::to_string(n));

    // Closed form of the Berger rule: every number but N moves on by N/2 per round, wrapping
    // within 1 ... N-1, and N stays on board 1, alternating colours.
    const int m = n - 1;
    const int s = (round - 1) * (n / 2);
    std::vector<Board> boards;
    boards.reserve(n / 2);
    const int x = 1 + s % m;
    boards.push_back(round % 2 == 0 ? Board{n, x} : Board{x, n});
    for (int b = 2; b <= n / 2; ++b)
        boards.push_back({1 + (b - 1 + s) % m, 1 + (n - b + s) % m});
    return boards;
}
