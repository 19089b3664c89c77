// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The program entry when no desktop can be had: one German line and exit code 1, never a bare
// abort; Qt's own words when it fails for another reason; and a shutdown signal while Qt still
// waits for the X server ends it with 0.

#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <csignal>

namespace {

const QString kNoDesktop = QStringLiteral(
    "Tavorin braucht eine grafische Arbeitsoberfläche, aber es ist keine erreichbar.");
const QString kNoXWayland = QStringLiteral(
    "Tavorin braucht XWayland, das dieser Wayland-Sitzung fehlt (DISPLAY ist nicht gesetzt); "
    "ohne XWayland startet es mit QT_QPA_PLATFORM=wayland tavorin.");

QProcessEnvironment bareEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    return env;
}

// Runs the program in env to its end and gives its stderr; empty unless it ended with code 1.
QString stderrOfExitOne(const QProcessEnvironment& env) {
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(TAVORIN), {});
    if (!program.waitForFinished(20000) || program.exitStatus() != QProcess::NormalExit ||
        program.exitCode() != 1) {
        qWarning("the program did not end with exit code 1 (status %d, code %d)",
                 int(program.exitStatus()), program.exitCode());
        return {};
    }
    return QString::fromUtf8(program.readAllStandardError());
}

} // namespace

class TestEntry : public QObject {
    Q_OBJECT
private slots:
    void noDesktop_data();
    void noDesktop();
    void everyFailureSaidNoDesktop();
    void signalWhileTheXServerDoesNotAnswer();
};

void TestEntry::noDesktop_data() {
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<QString>("line");
    QTest::addRow("no DISPLAY at all") << ""
                                       << "" << kNoDesktop;
    QTest::addRow("a Wayland session without XWayland") << ""
                                                        << "wayland-0" << kNoXWayland;
    QTest::addRow("a DISPLAY nobody serves") << ":9731"
                                             << "" << kNoDesktop;
    // Which display the user has is not the platform's business once DISPLAY is set.
    QTest::addRow("a DISPLAY nobody serves, in a Wayland session") << ":9731"
                                                                   << "wayland-0" << kNoDesktop;
}

void TestEntry::noDesktop() {
    QFETCH(QString, display);
    QFETCH(QString, wayland);
    QFETCH(QString, line);
    QProcessEnvironment env = bareEnvironment();
    if (!display.isEmpty())
        env.insert("DISPLAY", display);
    if (!wayland.isEmpty())
        env.insert("WAYLAND_DISPLAY", wayland);
    const QStringList err = stderrOfExitOne(env).split('\n', Qt::SkipEmptyParts);
    // Only this line: not Qt's English lines on the way to it.
    QCOMPARE(err, QStringList{line});
}

// Regression, issue 13: an unknown QT_QPA_PLATFORM, too, was reported as no reachable display.
void TestEntry::everyFailureSaidNoDesktop() {
    QProcessEnvironment env = bareEnvironment();
    env.insert("QT_QPA_PLATFORM", "keinesolche");
    const QString err = stderrOfExitOne(env);
    QVERIFY2(err.contains("\"keinesolche\"") &&
                 err.contains("no Qt platform plugin could be initialized"),
             qPrintable(err));
    QVERIFY2(!err.contains(kNoDesktop), qPrintable(err));
}

void TestEntry::signalWhileTheXServerDoesNotAnswer() {
    // An X server that accepts the connection and never answers: Qt waits in its constructor.
    QTcpServer server;
    int display = -1;
    for (int d = 40; d < 100 && display < 0; ++d)
        if (server.listen(QHostAddress::LocalHost, quint16(6000 + d)))
            display = d;
    QVERIFY(display >= 0);
    QSignalSpy connected(&server, &QTcpServer::newConnection);

    QProcessEnvironment env = bareEnvironment();
    env.insert("DISPLAY", QStringLiteral("127.0.0.1:%1").arg(display));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(TAVORIN), {});
    QVERIFY(program.waitForStarted());
    QVERIFY(connected.wait(10000));
    ::kill(pid_t(program.processId()), SIGTERM);
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestEntry)
#include "tst_entry.moc"
