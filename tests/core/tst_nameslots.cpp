// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The name slots and the bye rule.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/nameslots.h"

namespace {

using Names = std::vector<std::string>;

// Slots are numbered from 1, the vector from 0: slot k ends up at index k - 1. Comparing the whole
// vector also shows a change in a slot the test did not mean to touch.
Names slotsOf(const NameSlots& store, int n) {
    Names out;
    for (int k = 1; k <= n; ++k)
        out.push_back(store.Read(n, k));
    return out;
}

// The parentheses pick the constructor that takes a count and a value: repeat(4, "") is four empty
// strings, not an empty list.
Names repeat(int n, const std::string& s) {
    return Names(n, s);
}

TEST(NameSlots, EmptyAtStart) {
    NameSlots store;
    for (int n : kGroupSizes)
        EXPECT_EQ(slotsOf(store, n), repeat(n, "")) << n << " players";
}

// typed and stored both hold n entries, with field k at index k - 1, so a row shows directly which
// slot differs from its field.
struct Registration {
    const char* name;
    int n;
    Names typed;
    Names stored;
};

class ByeRule : public testing::TestWithParam<Registration> {};

// Each row gets a store of its own, so no name from an earlier row can hide a slot that was not
// written.
TEST_P(ByeRule, StoresWhatWasTyped) {
    const Registration& row = GetParam();
    NameSlots store;
    store.StoreRegistration(row.n, row.typed);
    EXPECT_EQ(slotsOf(store, row.n), row.stored);
}

// The bye depends on field n alone and on its being truly empty. Four empty fields store
// "spielfrei" in slot 4 and leave slots 1 to 3 empty; a single blank in field 4 is kept as a name.
INSTANTIATE_TEST_SUITE_P(
    NameSlots, ByeRule,
    testing::Values(
        Registration{"AllEmptyOnlySlotNIsTheBye", 4, repeat(4, ""), {"", "", "", "spielfrei"}},
        Registration{"ABlankInFieldNIsAName", 4, {"A", "B", "C", " "}, {"A", "B", "C", " "}},
        Registration{"Field2EmptyStaysEmptyNoBye",
                     6,
                     {"A", "", "C", "D", "E", "F"},
                     {"A", "", "C", "D", "E", "F"}},
        Registration{"OnlyFieldNEmpty8Players",
                     8,
                     {"1", "2", "3", "4", "5", "6", "7", ""},
                     {"1", "2", "3", "4", "5", "6", "7", "spielfrei"}},
        Registration{"UmlautsSharpSAndOtherScriptsPassUnchanged",
                     4,
                     {"Jürgen Müller", "Hans Größ", "Łukasz", "Dvořák Ö"},
                     {"Jürgen Müller", "Hans Größ", "Łukasz", "Dvořák Ö"}},
        Registration{"SpielfreiTypedByHandIsAnOrdinaryName",
                     4,
                     {"spielfrei", "", "C", "D"},
                     {"spielfrei", "", "C", "D"}},
        Registration{"DuplicatesAndBlanksOnlyNamesAreKept",
                     4,
                     {"  ", "X", "X", "Z"},
                     {"  ", "X", "X", "Z"}}),
    [](const testing::TestParamInfo<Registration>& info) { return info.param.name; });

// If the sizes shared storage, the ten names would overwrite part of the twelve, and Clear(8)
// would blank part of both. Reading back every size shows either.
TEST(NameSlots, SizesAreIndependent) {
    NameSlots store;
    store.StoreRegistration(12, repeat(12, "zwölf"));
    store.StoreRegistration(10, repeat(10, "zehn"));
    store.Clear(8);
    for (int n : kGroupSizes) {
        const std::string expected = n == 10 ? "zehn" : n == 12 ? "zwölf" : "";
        EXPECT_EQ(slotsOf(store, n), repeat(n, expected)) << n << " players";
    }
}

// "Namen löschen", then "Namen bestätigen" with nothing typed: as if nothing had been typed.
TEST(NameSlots, ClearThenStoreEqualsFirstStore) {
    NameSlots store;
    store.StoreRegistration(6, {"A", "B", "C", "D", "E", "F"});
    store.Clear(6);
    // Clearing leaves slot 6 empty as well. The bye is put there by storing a registration, not by
    // emptying the slots.
    ASSERT_EQ(slotsOf(store, 6), repeat(6, ""));
    store.StoreRegistration(6, repeat(6, ""));
    EXPECT_EQ(slotsOf(store, 6), (Names{"", "", "", "", "", "spielfrei"}));
}

// Every size is filled first, so that a size left out by Release() shows. The store can still be
// read afterwards and gives empty names.
TEST(NameSlots, ReleaseEmptiesEverything) {
    NameSlots store;
    for (int n : kGroupSizes)
        store.StoreRegistration(n, repeat(n, "Name"));
    store.Release();
    for (int n : kGroupSizes)
        EXPECT_EQ(slotsOf(store, n), repeat(n, "")) << n << " players";
}

TEST(NameSlots, NamesOfRoundWithBye) {
    // Three players: the bye always stands on the first row.
    NameSlots store;
    // The empty fourth field becomes the bye in slot 4. Round 2 of the table for 4 is "4-3 1-2",
    // so the bye has White against Clara, and Anna meets Bernd.
    store.StoreRegistration(4, {"Anna", "Bernd", "Clara", ""});
    const auto round2 = store.NamesOfRound(4, 2);
    // Ends the test here if a board is missing, before the elements are indexed.
    ASSERT_EQ(round2.size(), std::size_t(2));
    EXPECT_EQ(round2[0].White, "spielfrei");
    EXPECT_EQ(round2[0].Black, "Clara");
    EXPECT_EQ(round2[1].White, "Anna");
    EXPECT_EQ(round2[1].Black, "Bernd");
}

// Covers an odd size, a slot on either side of 1..4, and a list with fewer names than the group
// has slots.
TEST(NameSlots, BadArguments) {
    NameSlots store;
    EXPECT_THROW(store.Read(7, 1), std::invalid_argument);
    EXPECT_THROW(store.Read(4, 5), std::invalid_argument);
    EXPECT_THROW(store.Read(4, 0), std::invalid_argument);
    EXPECT_THROW(store.StoreRegistration(4, {"a", "b", "c"}), std::invalid_argument);
}

} // namespace
