// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Every way out of the program, in a child process: exit code 0, windows destroyed and name
// slots released on the way. Sanitizer reports are checked apart from the exit code.

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

class TestHalt : public QObject {
    Q_OBJECT
private slots:
    void waysOut_data();
    void waysOut();
    void sigtermHungWhenThreadsFailed();
    void unknownLocaleFallsBackToC();
    void utf8SwitchAndBusOwnerSaidNothingElse();
    void lcTimeAloneGaveGermanDate();
    void readerHeapLineAtHaltReachedStderr();
};

void TestHalt::waysOut_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("lines");
    const QString clean = "windows gone, slots released";
    const QString ran = "still running: registration hidden";
    QTest::addRow("closing Auswahl ends the loop, then the halt")
        << "close-selection" << QStringList{"event loop ended", clean};
    QTest::addRow("SIGTERM at the selection") << "signal-selection-term" << QStringList{clean};
    QTest::addRow("SIGHUP at the selection") << "signal-selection-hup" << QStringList{clean};
    QTest::addRow("SIGINT at the selection") << "signal-selection-int" << QStringList{clean};
    QTest::addRow("SIGTERM before the Qt application exists")
        << "signal-before-start" << QStringList{};
    QTest::addRow("SIGTERM before the event loop runs")
        << "signal-before-loop" << QStringList{clean};
    QTest::addRow("Abbrechen") << "abbrechen" << QStringList{clean};
    QTest::addRow("close request to the registration window")
        << "close-registration" << QStringList{clean};
    QTest::addRow("SIGTERM at the registration") << "signal-registration" << QStringList{clean};
    QTest::addRow("Beenden after all 15 rounds") << "beenden-16" << QStringList{ran, clean};
    QTest::addRow("close request to the pairing window")
        << "close-pairing" << QStringList{ran, clean};
    QTest::addRow("SIGHUP at the pairing") << "signal-pairing-hup" << QStringList{ran, clean};
    // Regression, issue 28: libxcb writes without MSG_NOSIGNAL, so a write to the closed
    // socket of an X server that had gone killed the program with SIGPIPE.
    QTest::addRow("a write to a closed socket")
        << "broken-pipe" << QStringList{"write failed with EPIPE", "event loop ended", clean};
}

void TestHalt::waysOut() {
    QFETCH(QString, mode);
    QFETCH(QStringList, lines);
    QProcess child;
    child.start(QStringLiteral(HALT_CHILD), {mode});
    QVERIFY(child.waitForFinished(20000));
    const QString err = QString::fromLocal8Bit(child.readAllStandardError());
    const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() == 0, qPrintable(err));
    QCOMPARE(out.split('\n', Qt::SkipEmptyParts), lines);
    QVERIFY2(!err.contains("Sanitizer"), qPrintable(err));
}

// Regression, issue 14: with thread creation failing, SIGTERM left the program waiting for good.
void TestHalt::sigtermHungWhenThreadsFailed() {
    // The halt cannot run, so nothing is reported; the process ends with 0 all the same.
    QProcess child;
    QElapsedTimer clock;
    clock.start();
    child.start(QStringLiteral(HALT_CHILD), {"signal-stuck"});
    QVERIFY(child.waitForFinished(20000));
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
}

void TestHalt::unknownLocaleFallsBackToC() {
    // A LANG that is not generated: glibc quietly uses C, and the program runs.
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("LC_ALL");
    env.remove("LC_TIME");
    env.insert("LANG", "xx_YY.UTF-8");
    child.setProcessEnvironment(env);
    child.start(QStringLiteral(HALT_CHILD), {"print-date"});
    QVERIFY(child.waitForFinished(20000));
    QCOMPARE(child.exitCode(), 0);
    const QStringList out =
        QString::fromLocal8Bit(child.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(out.size(), 3);
    QVERIFY2(QRegularExpression("^date: \\d\\d/\\d\\d/\\d\\d$").match(out[0]).hasMatch(),
             qPrintable(out[0]));
}

// Regression, issue 28: Qt 6.8's four English lines where the locale is not UTF-8, and Qt's
// D-Bus warning about the accessibility bus's owner under KWin 6, reached stderr. Qt's other
// words of the same kinds still pass.
void TestHalt::utf8SwitchAndBusOwnerSaidNothingElse() {
    QProcess child;
    child.start(QStringLiteral(HALT_CHILD), {"qt-asides"});
    QVERIFY(child.waitForFinished(20000));
    QCOMPARE(child.exitCode(), 0);
    const QString err = QString::fromLocal8Bit(child.readAllStandardError());
    QVERIFY2(!err.contains("has switched to") && !err.contains("org.a11y.Bus"), qPrintable(err));
    QVERIFY2(err.contains("org.example.Other") && err.contains("has failed to switch"),
             qPrintable(err));
}

// With LANG unset, as under cron or env -i, where Qt 6.8 switches the character type to
// C.UTF-8: the date still follows LC_TIME.
void TestHalt::lcTimeAloneGaveGermanDate() {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LANG", "LC_ALL", "LC_CTYPE", "LC_MESSAGES", "LANGUAGE"})
        env.remove(name);
    env.insert("LC_TIME", "de_DE.UTF-8");
    child.setProcessEnvironment(env);
    child.start(QStringLiteral(HALT_CHILD), {"print-date"});
    QVERIFY(child.waitForFinished(20000));
    QCOMPARE(child.exitCode(), 0);
    const QString err = QString::fromLocal8Bit(child.readAllStandardError());
    QVERIFY2(!err.contains("Detected locale"), qPrintable(err));
    const QStringList out =
        QString::fromLocal8Bit(child.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QVERIFY(!out.isEmpty());
    QVERIFY2(QRegularExpression("^date: \\d\\d\\.\\d\\d\\.\\d{4}$").match(out[0]).hasMatch(),
             qPrintable(out[0]));
}

// Broke: "[heap]  0" on stderr at the end of about one loaded run in twenty on Qt 6.8 and
// 6.11, from Qt's X event reader, whose category was made only after Qt's logging registry had
// gone at the halt; a later line that is not Qt's still passes.
void TestHalt::readerHeapLineAtHaltReachedStderr() {
    QProcess child;
    child.start(QStringLiteral(HALT_CHILD), {"reader-line-at-exit"});
    QVERIFY(child.waitForFinished(20000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    const QString err = QString::fromLocal8Bit(child.readAllStandardError());
    QVERIFY2(!err.contains("[heap]") && err.contains("a late line"), qPrintable(err));
}

QTEST_APPLESS_MAIN(TestHalt)

#include "tst_halt.moc"
