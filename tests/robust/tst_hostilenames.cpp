// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Names that trip up text handling, pasted into the 15-16 players window: each must reach the
// name slots and every round of the pairing window unchanged, and be drawn without a crash.

#include <QClipboard>
#include <QLineEdit>

#include <memory>

#include "core/nameslots.h"
#include "forms/fuenfzehnsechzehn1.h"
#include "forms/pairingwindow.h"
#include "tests/gui/guitest.h"

using namespace guitest;

// Drives the real forms with each awkward name: a data row pastes it into the registration fields
// at three draw numbers, presses the first button to open the pairing window, then steps through
// the rounds. One array, indexed by draw number, holds what is expected at every stage, so the
// fields, the shared name slots and the boards are compared with the same strings. The slots
// outlive a row, which is why they are cleared after each one.
class TestHostileNames : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Application->Initialize(); }
    void cleanup() { TheNameSlots().Clear(16); }

    void unchangedThroughEveryRound_data();
    void unchangedThroughEveryRound();
};

namespace {

// The running length goes into each piece, so the text starts "Großmeisterin Ödön 0 Großmeisterin
// Ödön 21 " and a lost or shifted stretch shows up in the comparison.
QString hundredThousandCharacters() {
    QString name;
    while (name.size() < 100000)
        name += QStringLiteral("Großmeisterin Ödön %1 ").arg(name.size());
    // The last piece overshoots, so the cut makes the length exact.
    name.truncate(100000);
    return name;
}

// Goes through the clipboard and the key press so that the field's own paste handling runs. It
// inserts at the cursor and replaces nothing, so the field must start empty.
void paste(TEdit* field, const QString& text) {
    QWidget* edit = field->Widget();
    edit->setFocus(Qt::OtherFocusReason);
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
}

} // namespace

void TestHostileNames::unchangedThroughEveryRound_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("players");
    const struct {
        const char* kind;
        QString name;
    } kinds[] = {
        {"100,000 characters", hundredThousandCharacters()},
        {"control characters, tabs and newlines",
         QStringLiteral("Anna\tBerg\nzweite Zeile\r\n\x01\x07\x1b[31m\x7f") + QChar(0) +
             QStringLiteral("Ende")},
        {"right-to-left text",
         QStringLiteral("\u05d0\u05d1\u05d9 \u05db\u05d4\u05df 12 \u202e\u0645\u062d\u0645\u062f "
                        "\u0639\u0644\u064a\u202c")},
        {"emoji and combining marks",
         QStringLiteral("Zoe\u0308 \U0001f469\u200d\U0001f467 \U0001f1e9\U0001f1ea "
                        "a\u0301\u0302\u0303\u0304 \u265a")},
        {"zero-width characters", QStringLiteral("\u200bJan\u200c\u200dus\u2060\ufeff")},
        {"exactly the bye's text", QStringLiteral("spielfrei")},
        {"only blanks", QStringLiteral("   ")},
    };
    // Seven kinds by two player counts give 14 rows.
    for (const auto& kind : kinds)
        for (int players : {15, 16})
            QTest::addRow("%s, %d players", kind.kind, players) << kind.name << players;
}

void TestHostileNames::unchangedThroughEveryRound() {
    QFETCH(QString, name);
    QFETCH(int, players);
    // The hostile name at the first, a middle and the last draw number; the others plain.
    const QList<int> hostile{1, 8, players};
    auto registration = std::unique_ptr<Tfuenfzehnsechzehn>(NewForm<Tfuenfzehnsechzehn>(nullptr));
    registration->Show();
    // Index 0 stays unused, so that an index is a draw number.
    QString expected[17];
    for (int k = 1; k <= 16; ++k) {
        expected[k] = hostile.contains(k) ? name
                      : k <= players      ? QStringLiteral("Spieler %1").arg(k)
                                          : QString();
        paste(registration->NameField(k), expected[k]);
        QCOMPARE(registration->NameField(k)->Text(), expected[k]);
    }
    QVERIFY(!registration->Widget()->grab().isNull());
    // Set only after the fields were compared: with 15 players field 16 is left empty, and the
    // bye's text appears from the slots onwards.
    if (players == 15)
        expected[16] = QStringLiteral("spielfrei");

    registration->Button(1)->Click();
    PairingWindow* pairing = onlyOwned<PairingWindow>(*registration);
    QVERIFY(pairing && pairing->Visible());
    // Both player counts use the group of 16.
    for (int k = 1; k <= 16; ++k)
        QCOMPARE(QString::fromStdString(TheNameSlots().Read(16, k)), expected[k]);

    for (int round = 1; round <= 15; ++round) {
        pairing->Button(round)->Click();
        QCOMPARE(pairing->Heading()->Caption(), QStringLiteral("%1. Runde").arg(round));
        const auto boards = BergerSchedule(16, round);
        for (std::size_t b = 0; b < boards.size(); ++b) {
            // Fields count from 1, two to a board: b = 3 gives 7 for White and 8 for Black.
            const int field = int(2 * b + 1);
            const auto* white = static_cast<QLineEdit*>(pairing->BoardField(field)->Widget());
            const auto* black = static_cast<QLineEdit*>(pairing->BoardField(field + 1)->Widget());
            QCOMPARE(white->text(), expected[boards[b].White]);
            QCOMPARE(black->text(), expected[boards[b].Black]);
        }
        // Grabbing renders the window at once, so each round's names are really drawn.
        QVERIFY(!pairing->Widget()->grab().isNull());
    }
}

QTEST_MAIN(TestHostileNames)
#include "tst_hostilenames.moc"
