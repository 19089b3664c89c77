// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The name slots and the bye rule.

#include <QTest>

#include "nameslots.h"

using Names = QList<QString>;

namespace {

std::vector<std::string> toStd(const Names& names) {
    std::vector<std::string> out;
    for (const QString& s : names)
        out.push_back(s.toStdString());
    return out;
}

Names slotsOf(const NameSlots& store, int n) {
    Names out;
    for (int k = 1; k <= n; ++k)
        out << QString::fromStdString(store.Read(n, k));
    return out;
}

Names repeat(int n, const QString& s) {
    return Names(n, s);
}

} // namespace

class TestNameSlots : public QObject {
    Q_OBJECT
private slots:
    void emptyAtStart();
    void byeRule_data();
    void byeRule();
    void sizesAreIndependent();
    void clearThenStoreEqualsFirstStore();
    void releaseEmptiesEverything();
    void namesOfRoundWithBye();
    void badArguments();
};

void TestNameSlots::emptyAtStart() {
    NameSlots store;
    for (int n : kGroupSizes)
        QCOMPARE(slotsOf(store, n), repeat(n, QString()));
}

void TestNameSlots::byeRule_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<Names>("typed");
    QTest::addColumn<Names>("stored");
    QTest::addRow("all empty: only slot N is the bye")
        << 4 << repeat(4, "") << Names{"", "", "", "spielfrei"};
    QTest::addRow("a blank in field N is a name")
        << 4 << Names{"A", "B", "C", " "} << Names{"A", "B", "C", " "};
    QTest::addRow("field 2 empty stays empty, no bye")
        << 6 << Names{"A", "", "C", "D", "E", "F"} << Names{"A", "", "C", "D", "E", "F"};
    QTest::addRow("only field N empty, 8 players")
        << 8 << Names{"1", "2", "3", "4", "5", "6", "7", ""}
        << Names{"1", "2", "3", "4", "5", "6", "7", "spielfrei"};
    QTest::addRow("umlauts, ß and other scripts pass unchanged")
        << 4 << Names{"Jürgen Müller", "Hans Größ", "Łukasz", "Dvořák Ö"}
        << Names{"Jürgen Müller", "Hans Größ", "Łukasz", "Dvořák Ö"};
    QTest::addRow("spielfrei typed by hand is an ordinary name")
        << 4 << Names{"spielfrei", "", "C", "D"} << Names{"spielfrei", "", "C", "D"};
    QTest::addRow("duplicates and blanks-only names are kept")
        << 4 << Names{"  ", "X", "X", "Z"} << Names{"  ", "X", "X", "Z"};
}

void TestNameSlots::byeRule() {
    QFETCH(int, n);
    QFETCH(Names, typed);
    QFETCH(Names, stored);
    NameSlots store;
    const auto texts = toStd(typed);
    store.StoreRegistration(n, texts);
    QCOMPARE(slotsOf(store, n), stored);
}

void TestNameSlots::sizesAreIndependent() {
    NameSlots store;
    store.StoreRegistration(12, toStd(repeat(12, "zwölf")));
    store.StoreRegistration(10, toStd(repeat(10, "zehn")));
    store.Clear(8);
    for (int n : kGroupSizes) {
        const QString expected = n == 10 ? "zehn" : n == 12 ? "zwölf" : QString();
        QCOMPARE(slotsOf(store, n), repeat(n, expected));
    }
}

// "Namen löschen", then "Namen bestätigen" with nothing typed: as if nothing had been typed.
void TestNameSlots::clearThenStoreEqualsFirstStore() {
    NameSlots store;
    store.StoreRegistration(6, toStd({"A", "B", "C", "D", "E", "F"}));
    store.Clear(6);
    QCOMPARE(slotsOf(store, 6), repeat(6, QString()));
    store.StoreRegistration(6, toStd(repeat(6, "")));
    QCOMPARE(slotsOf(store, 6), (Names{"", "", "", "", "", "spielfrei"}));
}

void TestNameSlots::releaseEmptiesEverything() {
    NameSlots store;
    for (int n : kGroupSizes)
        store.StoreRegistration(n, toStd(repeat(n, "Name")));
    store.Release();
    for (int n : kGroupSizes)
        QCOMPARE(slotsOf(store, n), repeat(n, QString()));
}

void TestNameSlots::namesOfRoundWithBye() {
    // Three players: the bye always stands on the first row.
    NameSlots store;
    store.StoreRegistration(4, toStd({"Anna", "Bernd", "Clara", ""}));
    const auto round2 = store.NamesOfRound(4, 2);
    QCOMPARE(round2.size(), std::size_t(2));
    QCOMPARE(round2[0].White, std::string("spielfrei"));
    QCOMPARE(round2[0].Black, std::string("Clara"));
    QCOMPARE(round2[1].White, std::string("Anna"));
    QCOMPARE(round2[1].Black, std::string("Bernd"));
}

void TestNameSlots::badArguments() {
    NameSlots store;
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, store.Read(7, 1));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, store.Read(4, 5));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, store.Read(4, 0));
    const auto three = toStd({"a", "b", "c"});
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, store.StoreRegistration(4, three));
}

QTEST_APPLESS_MAIN(TestNameSlots)
#include "tst_nameslots.moc"
