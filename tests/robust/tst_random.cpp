// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Seeded random input for every group size, each run in a child process that ends through the
// program halt: no crash, no sanitizer report, exit code 0. A failing row prints the command
// that replays it.

#include <QProcess>
#include <QTest>

#include <array>

class TestRandom : public QObject {
    Q_OBJECT
private slots:
    void survives_data();
    void survives();
};

namespace {

// One seed per run. Add a seed rather than change one: a seed that once failed stays a case.
struct Run {
    int groupSize;
    unsigned seed;
};
constexpr std::array kRuns = {
    Run{4, 0x4c0ffee1},  Run{6, 0x60a1b2c3},  Run{8, 0x8e57ab1e},  Run{10, 0x10d15ea5},
    Run{12, 0x12beefed}, Run{14, 0x14facade}, Run{16, 0x16decade}, Run{16, 0x16b16b00},
};

// The full run is 20,000 events per seed. CTest asks for fewer (TAVORIN_RANDOM_EVENTS_CI); a
// count given by hand (TAVORIN_RANDOM_EVENTS) wins over both.
int eventCount() {
    for (const char* name : {"TAVORIN_RANDOM_EVENTS", "TAVORIN_RANDOM_EVENTS_CI"})
        if (const int count = qEnvironmentVariableIntValue(name); count > 0)
            return count;
    return 20000;
}

} // namespace

void TestRandom::survives_data() {
    QTest::addColumn<QStringList>("arguments");
    const QString count = QString::number(eventCount());
    for (const Run& run : kRuns)
        QTest::addRow("%d players, seed 0x%x", run.groupSize, run.seed) << QStringList{
            QString::number(run.groupSize), QStringLiteral("0x%1").arg(run.seed, 0, 16), count};
}

void TestRandom::survives() {
    QFETCH(QStringList, arguments);
    QProcess child;
    child.start(QStringLiteral(RANDOM_CHILD), arguments);
    const QString replay = QStringLiteral("replay: %1 %2 --trace")
                               .arg(QStringLiteral(RANDOM_CHILD), arguments.join(QLatin1Char(' ')));
    QVERIFY2(child.waitForFinished(600000), qPrintable(replay));
    const QString err = QString::fromLocal8Bit(child.readAllStandardError());
    const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
    qInfo().noquote() << out.trimmed();
    QVERIFY2(child.exitStatus() == QProcess::NormalExit, qPrintable(err + replay));
    QVERIFY2(child.exitCode() == 0, qPrintable(err + replay));
    QVERIFY2(!err.contains(QLatin1String("Sanitizer")) && !err.contains("runtime error"),
             qPrintable(err + replay));
    QVERIFY2(out.contains(QLatin1String(" events (")), qPrintable(out + replay));
}

QTEST_APPLESS_MAIN(TestRandom)
#include "tst_random.moc"
