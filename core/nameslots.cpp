// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/nameslots.h"

#include <stdexcept>

namespace {

// Holds one vector of names per group size, sized in the constructor and afterwards changed only
// slot by slot, so its length stays equal to the group size. Both set overloads go through
// indexOf, which throws on an unsupported size before sets_ is touched. Registration fills a
// vector, and NamesOfRound joins it with the Berger boards.
std::size_t indexOf(int groupSize) {
    if (!isGroupSize(groupSize))
        throw std::invalid_argument("NameSlots: group size " + std::to_string(groupSize) +
                                    " is not one of 4, 6, ..., 16");
    // Follows the order of kGroupSizes, which the constructor relies on: 4 / 2 - 2 = 0 and 16 / 2
    // - 2 = 6.
    return static_cast<std::size_t>(groupSize / 2 - 2);
}

} // namespace

NameSlots::NameSlots() {
    for (std::size_t i = 0; i < sets_.size(); ++i)
        sets_[i].resize(static_cast<std::size_t>(kGroupSizes[i]));
}

std::vector<std::string>& NameSlots::set(int groupSize) {
    return sets_[indexOf(groupSize)];
}

const std::vector<std::string>& NameSlots::set(int groupSize) const {
    return sets_[indexOf(groupSize)];
}

const std::string& NameSlots::Read(int groupSize, int drawNumber) const {
    const auto& slots = set(groupSize);
    if (drawNumber < 1 || drawNumber > groupSize)
        throw std::invalid_argument("NameSlots: draw number " + std::to_string(drawNumber) +
                                    " is outside 1 ... " + std::to_string(groupSize));
    return slots[static_cast<std::size_t>(drawNumber - 1)];
}

void NameSlots::StoreRegistration(int groupSize, const std::vector<std::string>& texts) {
    auto& slots = set(groupSize);
    if (texts.size() != slots.size())
        throw std::invalid_argument("NameSlots: " + std::to_string(texts.size()) +
                                    " names given for group size " + std::to_string(groupSize));
    for (std::size_t k = 0; k < slots.size(); ++k)
        slots[k] = texts[k];
    // Must follow the copy, which would overwrite the bye with the empty text.
    if (texts.back().empty())
        slots.back() = kByeName;
}

void NameSlots::Clear(int groupSize) {
    for (auto& slot : set(groupSize))
        slot.clear();
}

void NameSlots::Release() {
    // clear() may keep a string's buffer; swapping with a temporary frees it. The slots themselves
    // remain, so Read still works and gives empty text.
    for (auto& slots : sets_)
        for (auto it = slots.rbegin(); it != slots.rend(); ++it)
            std::string().swap(*it);
}

std::vector<NameSlots::Pairing> NameSlots::NamesOfRound(int groupSize, int round) const {
    std::vector<Pairing> names;
    // Size 4, round 1 gives boards 1-4 and 2-3. The names are copied, so later changes to the
    // store don't reach the result.
    for (const Board& board : BergerSchedule(groupSize, round))
        names.push_back({Read(groupSize, board.White), Read(groupSize, board.Black)});
    return names;
}

NameSlots& TheNameSlots() {
    static NameSlots slots;
    return slots;
}
