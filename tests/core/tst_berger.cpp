// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The schedule against the published Berger tables. Expected values are typed from those
// tables, never computed by the code under test.

#include <QTest>

#include <map>
#include <set>
#include <stdexcept>

#include "berger.h"

Q_DECLARE_METATYPE(std::vector<Board>)

namespace {

std::vector<Board> parse(const char* text) {
    // "1-4 2-3": White-Black per board, board 1 first
    std::vector<Board> boards;
    const QStringList games = QString::fromLatin1(text).split(' ', Qt::SkipEmptyParts);
    for (const QString& game : games) {
        const QStringList pair = game.split('-');
        boards.push_back({pair[0].toInt(), pair[1].toInt()});
    }
    return boards;
}

QString show(const std::vector<Board>& boards) {
    QStringList out;
    for (const Board& b : boards)
        out << QStringLiteral("%1-%2").arg(b.White).arg(b.Black);
    return out.join(' ');
}

} // namespace

class TestBerger : public QObject {
    Q_OBJECT
private slots:
    void publishedRounds_data();
    void publishedRounds();
    void tableProperties_data();
    void tableProperties();
    void playerWithoutGame_data();
    void playerWithoutGame();
    void badArgumentsAreNamed_data();
    void badArgumentsAreNamed();
};

void TestBerger::publishedRounds_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("round");
    QTest::addColumn<QString>("expected");
    struct Row {
        int n, round;
        const char* boards;
    };
    // clang-format off
    const Row rows[] = {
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
    for (const Row& r : rows)
        QTest::addRow("%d players, round %d", r.n, r.round)
            << r.n << r.round << show(parse(r.boards));
}

void TestBerger::publishedRounds() {
    QFETCH(int, n);
    QFETCH(int, round);
    QFETCH(QString, expected);
    QCOMPARE(show(BergerSchedule(n, round)), expected);
}

void TestBerger::tableProperties_data() {
    QTest::addColumn<int>("n");
    for (int n : kGroupSizes)
        QTest::addRow("%d players", n) << n;
}

void TestBerger::tableProperties() {
    QFETCH(int, n);
    std::set<std::pair<int, int>> met;
    std::map<int, int> whites;
    std::map<int, std::vector<char>> colours; // 'W' or 'B' per round
    for (int r = 1; r <= n - 1; ++r) {
        const auto boards = BergerSchedule(n, r);
        QCOMPARE(int(boards.size()), n / 2);
        std::set<int> playing;
        for (const Board& b : boards) {
            QVERIFY(b.White >= 1 && b.White <= n && b.Black >= 1 && b.Black <= n);
            QVERIFY2(playing.insert(b.White).second, qPrintable(QString("round %1").arg(r)));
            QVERIFY2(playing.insert(b.Black).second, qPrintable(QString("round %1").arg(r)));
            QVERIFY2(met.insert(std::minmax(b.White, b.Black)).second,
                     qPrintable(QString("%1-%2 meet twice").arg(b.White).arg(b.Black)));
            ++whites[b.White];
            colours[b.White].push_back('W');
            colours[b.Black].push_back('B');
        }
        // N on board 1, Black in odd rounds, White in even rounds
        QCOMPARE(r % 2 ? boards[0].Black : boards[0].White, n);
    }
    QCOMPARE(int(met.size()), n * (n - 1) / 2);
    for (int p = 1; p <= n; ++p) {
        QCOMPARE(whites[p], p <= n / 2 ? n / 2 : n / 2 - 1);
        const auto& c = colours[p];
        for (std::size_t i = 2; i < c.size(); ++i)
            QVERIFY2(!(c[i] == c[i - 1] && c[i] == c[i - 2]),
                     qPrintable(QString("draw number %1 has one colour three times").arg(p)));
    }
}

void TestBerger::playerWithoutGame_data() {
    // With an odd count the last draw number is the bye; its opponent has no game.
    QTest::addColumn<int>("n");
    QTest::addColumn<QList<int>>("idle");
    QTest::addRow("3 players") << 4 << QList<int>{1, 3, 2};
    QTest::addRow("15 players") << 16
                                << QList<int>{1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15, 8};
}

void TestBerger::playerWithoutGame() {
    QFETCH(int, n);
    QFETCH(QList<int>, idle);
    QList<int> actual;
    for (int r = 1; r <= n - 1; ++r) {
        const Board first = BergerSchedule(n, r).front();
        actual << (first.White == n ? first.Black : first.White);
    }
    QCOMPARE(actual, idle);
}

void TestBerger::badArgumentsAreNamed_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("round");
    QTest::addColumn<QString>("named");
    QTest::addRow("odd size") << 5 << 1 << "group size 5";
    QTest::addRow("size 2") << 2 << 1 << "group size 2";
    QTest::addRow("size 18") << 18 << 1 << "group size 18";
    QTest::addRow("negative size") << -4 << 1 << "group size -4";
    QTest::addRow("round 0") << 8 << 0 << "round 0";
    QTest::addRow("round N") << 8 << 8 << "round 8";
    QTest::addRow("round past 16") << 16 << 16 << "round 16";
}

void TestBerger::badArgumentsAreNamed() {
    QFETCH(int, n);
    QFETCH(int, round);
    QFETCH(QString, named);
    try {
        BergerSchedule(n, round);
        QFAIL("no exception");
    } catch (const std::invalid_argument& e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(named), e.what());
    }
}

QTEST_APPLESS_MAIN(TestBerger)
#include "tst_berger.moc"
