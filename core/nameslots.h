// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The players' names by draw number, one independent set per group size. The registration
// window of a group size writes its set; the pairing window of that size reads it.
//
// Names are UTF-8 byte strings, stored exactly as typed: nothing is trimmed or validated.

#include <array>
#include <string>
#include <vector>

#include "core/berger.h"

// The text a missing last player turns into, so that whoever meets draw number N has no game.
inline constexpr const char* kByeName = "spielfrei";

class NameSlots {
public:
    NameSlots();

    // Slot k (1 ... N) of group size N; empty until something was stored.
    const std::string& Read(int groupSize, int drawNumber) const;

    // Slot k receives texts[k-1] for k = 1 ... N; then, if text N is empty (and only if it
    // is empty: blanks are a name), slot N becomes the bye. texts must hold N entries.
    void StoreRegistration(int groupSize, const std::vector<std::string>& texts);

    // Slots 1 ... N of one group size become empty.
    void Clear(int groupSize);

    // At program end: every slot of every size is emptied and its memory given back.
    void Release();

    // White's and Black's names board by board for round r, from this store's slots.
    struct Pairing {
        std::string White;
        std::string Black;
    };
    std::vector<Pairing> NamesOfRound(int groupSize, int round) const;

private:
    std::vector<std::string>& set(int groupSize);
    const std::vector<std::string>& set(int groupSize) const;

    std::array<std::vector<std::string>, kGroupSizes.size()> sets_;
};

// The one store of the running program.
NameSlots& TheNameSlots();
