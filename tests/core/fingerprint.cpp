// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Prints one checksum over the whole schedule: every board of every round of every group size.
// A change of it means the pairings changed, whatever the tests say.

#include <cstdint>
#include <cstdio>

#include "core/berger.h"

namespace {

// FNV-1a, 64 bit: stable across compilers and platforms, which std::hash is not.
class Fnv1a {
public:
    void add(int value) {
        const auto v = static_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) {
            hash_ ^= (v >> shift) & 0xffu;
            hash_ *= 0x100000001b3ull;
        }
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

} // namespace

int main() {
    Fnv1a hash;
    int boards = 0;
    for (const int n : kGroupSizes) {
        for (int round = 1; round <= n - 1; ++round) {
            for (const Board& board : BergerSchedule(n, round)) {
                hash.add(n);
                hash.add(round);
                hash.add(board.White);
                hash.add(board.Black);
                ++boards;
            }
        }
    }
    std::printf("schedule fingerprint %016llx over %d boards\n",
                static_cast<unsigned long long>(hash.value()), boards);
    return 0;
}
