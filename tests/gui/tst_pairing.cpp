// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The seven pairing windows: what each round shows, how it is laid out, and how it is reached
// by keyboard. Expected pairings are typed from the published Berger tables (FIDE Handbook
// C.05, Annex 1, "Berger Tables for Round-Robin Tournaments").

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>

#include <memory>

#include "core/nameslots.h"
#include "forms/groupwindows.h"
#include "forms/pairingwindow.h"
#include "tests/gui/guitest.h"
#include "toolkit/accessibility.h"

using namespace guitest;

namespace {

// Created without an owner, so the caller's pointer alone deletes it. Tests store the names first,
// since the board fields hold round 1 before the window is ever shown.
std::unique_ptr<PairingWindow> makePairing(int n) {
    return std::unique_ptr<PairingWindow>(NewPairingWindow(n, nullptr));
}

// Slot k holds "Sk"; the last slot is left empty when odd, so it becomes the bye.
void storeNames(int n, bool odd = false, const QString& prefix = QStringLiteral("S")) {
    // The vector counts from 0 and the slots from 1: names[0] is draw number 1. With n = 4 and
    // `odd` the list is S1, S2, S3 and an empty string.
    std::vector<std::string> names;
    for (int k = 1; k <= n; ++k)
        names.push_back(odd && k == n ? std::string()
                                      : (prefix + QString::number(k)).toStdString());
    TheNameSlots().StoreRegistration(n, names);
}

// "White-Black" per board, board 1 first, as the window shows them.
QString shown(const PairingWindow& w) {
    // Fields run in pairs, odd for White and even for Black, so board b has the fields 2b - 1 and
    // 2b. Four players in round 1 give "S1-S4 S2-S3".
    QStringList boards;
    for (int k = 1; k <= w.GroupSize(); k += 2)
        boards << w.BoardField(k)->Text() + QLatin1Char('-') + w.BoardField(k + 1)->Text();
    return boards.join(QLatin1Char(' '));
}

// Needs a window that has been shown, since the buttons have no widget before that. Valid rounds
// are 1 to n - 1; button n is "Beenden".
void press(PairingWindow& w, int round) {
    QTest::mouseClick(w.Button(round)->Widget(), Qt::LeftButton);
}

// This cast and the one in lineEdit() are unchecked: they rely on the component being backed by
// exactly that Qt widget.
QLabel* heading(const PairingWindow& w) {
    return static_cast<QLabel*>(w.Heading()->Widget());
}

QLineEdit* lineEdit(const TEdit* field) {
    return static_cast<QLineEdit*>(field->Widget());
}

// Where the caret of a field stands on screen. Qt scrolls a text to its caret when it paints.
int caretOnScreen(QLineEdit* edit) {
    // Grabbing forces a paint, and with it the scrolling; without it the rectangle could still be
    // that of the previous text or caret position.
    edit->grab();
    return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
}

// Where an empty field of the same place and font has its caret: where a text starts that is
// shown from its beginning.
int textStartOnScreen(QLineEdit* like) {
    // A child of the same parent with the same geometry and font, so margins and frame match the
    // field under test. It is local and gone again on return, so later searches through the
    // window's children do not find it.
    QLineEdit empty(like->parentWidget());
    empty.setGeometry(like->geometry());
    empty.setFont(like->font());
    return caretOnScreen(&empty);
}

// Has to be wider than a board field of 121 pixels in the font in use; longNameShowedItsEnd checks
// this before relying on it.
const QString kLongName = QStringLiteral("Dr. Hans-Peter Öttinger-Großmann");

} // namespace

// Each test makes its own window, but the name slots are shared by the process. cleanup()
// therefore clears every group size, whichever the test used.
class TestPairing : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Application->Initialize(); }
    void cleanup() {
        for (int n : kGroupSizes)
            TheNameSlots().Clear(n);
    }

    void members_data();
    void members();
    void roundShowsNames_data();
    void roundShowsNames();
    void threePlayersHaveTheByeOnTheFirstRow_data();
    void threePlayersHaveTheByeOnTheFirstRow();
    void typedTextIsReplacedAtTheNextPress();
    void roundsInAnyOrderGiveTheFreshDisplay();
    void focusChain_data();
    void focusChain();
    void designedPlaceAndSize_data();
    void designedPlaceAndSize();
    void veryLongNameArrivesWhole();
    void longNameShowedItsEnd_data();
    void longNameShowedItsEnd();
    void typedFieldKeepsItsCaret();
    void boardFieldsAreNamedForScreenReaders();
    void hiddenWindowHasNoWidgets();
    void roundButtonsTellTheirBoards_data();
    void roundButtonsTellTheirBoards();
    void pressIsAnnouncedWithNothingShown();
    void openingNotifiesTheFocusedButtonsBoards();
};

void TestPairing::members_data() {
    QTest::addColumn<int>("n");
    // The class numbers do not follow the group size: 12 players have TForm2 and 4 players TForm3,
    // so the name cannot be worked out from n.
    QTest::addColumn<QString>("className");
    QTest::addRow("12 players") << 12 << "TForm2";
    QTest::addRow("4 players") << 4 << "TForm3";
    QTest::addRow("6 players") << 6 << "TForm4";
    QTest::addRow("8 players") << 8 << "TForm5";
    QTest::addRow("10 players") << 10 << "TForm6";
    QTest::addRow("14 players") << 14 << "TForm7";
    QTest::addRow("16 players") << 16 << "TForm8";
}

void TestPairing::members() {
    QFETCH(int, n);
    QFETCH(QString, className);
    auto w = makePairing(n);
    QCOMPARE(w->GroupSize(), n);
    QCOMPARE(w->ClassName(), className);
    QCOMPARE(w->Caption(), QStringLiteral("Paarungen"));
    w->Show();
    // The Qt widget exists only from Show() on, whereas the captions checked above belong to the
    // components and can be read earlier.
    QCOMPARE(w->Widget()->objectName(), className);
    QCOMPARE(w->Widget()->windowTitle(), QStringLiteral("Paarungen"));
    for (int k = 1; k < n; ++k)
        QCOMPARE(w->Button(k)->Caption(), QStringLiteral("%1. Runde").arg(k));
    QCOMPARE(w->Button(n)->Caption(), QStringLiteral("Beenden"));
    // Finding number n and not finding n + 1 pins the count of buttons, and below that of fields,
    // to exactly n.
    QVERIFY(child<QPushButton>(*w, qPrintable(QStringLiteral("Button%1").arg(n))));
    QVERIFY(!child(*w, qPrintable(QStringLiteral("Button%1").arg(n + 1))));
    QVERIFY(child<QLineEdit>(*w, qPrintable(QStringLiteral("Edit%1").arg(n))));
    QVERIFY(!child(*w, qPrintable(QStringLiteral("Edit%1").arg(n + 1))));

    // A title bar without any button: no close box, no system menu.
    const Qt::WindowFlags flags = w->Widget()->windowFlags();
    // CustomizeWindowHint switches off the default title bar hints, so the title itself has to be
    // asked for explicitly, and what was not asked for stays away.
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(!flags.testAnyFlags(Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint |
                                Qt::WindowMinMaxButtonsHint));
}

// In these rows the highest number stands on board 1, with White in even rounds and Black in odd
// ones. In even round r its opponent is n/2 + r/2: for 12 players in round 2 that is 6 + 1 = 7. In
// odd rounds it is (r + 1)/2: for 16 players in round 15 that is 8.
void TestPairing::roundShowsNames_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("round");
    QTest::addColumn<QString>("expected");
    QTest::addRow("4 players, round 2") << 4 << 2 << "S4-S3 S1-S2";
    QTest::addRow("6 players, round 3") << 6 << 3 << "S2-S6 S3-S1 S4-S5";
    QTest::addRow("6 players, round 5") << 6 << 5 << "S3-S6 S4-S2 S5-S1";
    QTest::addRow("8 players, round 7") << 8 << 7 << "S4-S8 S5-S3 S6-S2 S7-S1";
    QTest::addRow("12 players, round 2") << 12 << 2 << "S12-S7 S8-S6 S9-S5 S10-S4 S11-S3 S1-S2";
    QTest::addRow("16 players, round 2")
        << 16 << 2 << "S16-S9 S10-S8 S11-S7 S12-S6 S13-S5 S14-S4 S15-S3 S1-S2";
    QTest::addRow("16 players, round 15")
        << 16 << 15 << "S8-S16 S9-S7 S10-S6 S11-S5 S12-S4 S13-S3 S14-S2 S15-S1";
}

void TestPairing::roundShowsNames() {
    QFETCH(int, n);
    QFETCH(int, round);
    QFETCH(QString, expected);
    storeNames(n);
    auto w = makePairing(n);
    // Before any press, and before the window is shown, it already stands at round 1, where number
    // 1 meets number n on board 1.
    QCOMPARE(w->Heading()->Caption(), QStringLiteral("1. Runde"));
    QCOMPARE(w->BoardField(1)->Text(), QStringLiteral("S1"));
    QCOMPARE(w->BoardField(2)->Text(), QStringLiteral("S%1").arg(n));
    QVERIFY(showAndActivate(*w));
    press(*w, round);
    QCOMPARE(shown(*w), expected);
    QCOMPARE(heading(*w)->text(), QStringLiteral("%1. Runde").arg(round));
}

void TestPairing::threePlayersHaveTheByeOnTheFirstRow_data() {
    QTest::addColumn<int>("round"); // 0: as created
    QTest::addColumn<QString>("expected");
    // Three players use the window for four, and the empty fourth slot shows as "spielfrei". Round
    // 2 pairs 4-3 and 1-2, which gives the bye White against Spieler3; round 3 pairs 2-4 and 3-1,
    // which gives it Black.
    QTest::addRow("as created") << 0 << "Spieler1-spielfrei Spieler2-Spieler3";
    QTest::addRow("round 1") << 1 << "Spieler1-spielfrei Spieler2-Spieler3";
    QTest::addRow("round 2") << 2 << "spielfrei-Spieler3 Spieler1-Spieler2";
    QTest::addRow("round 3") << 3 << "Spieler2-spielfrei Spieler3-Spieler1";
}

void TestPairing::threePlayersHaveTheByeOnTheFirstRow() {
    QFETCH(int, round);
    QFETCH(QString, expected);
    storeNames(4, true, QStringLiteral("Spieler"));
    auto w = makePairing(4);
    QVERIFY(showAndActivate(*w));
    // With round 0 the loop does not run and the window is checked as created.
    for (int r = 1; r <= round; ++r) // the rounds in order, as an organiser goes through them
        press(*w, r);
    QCOMPARE(shown(*w), expected);
}

void TestPairing::typedTextIsReplacedAtTheNextPress() {
    storeNames(6);
    auto w = makePairing(6);
    QVERIFY(showAndActivate(*w));
    // Field 3 is White on board 2, which in round 1 is draw number 2.
    auto* field = static_cast<QLineEdit*>(w->BoardField(3)->Widget());
    field->setFocus();
    field->selectAll();
    typeText(field, QStringLiteral("Größenwahn"));
    QCOMPARE(field->text(), QStringLiteral("Größenwahn"));
    // Round 1 is already on show, so this also checks that pressing the current round fills the
    // fields again instead of being skipped.
    press(*w, 1);
    QCOMPARE(field->text(), QStringLiteral("S2"));
    // What is typed into a board field stays in the window: the stored name is the same as before.
    QCOMPARE(QString::fromStdString(TheNameSlots().Read(6, 2)), QStringLiteral("S2"));
}

// The state left by a round press must not depend on the presses before it. The first window
// supplies text, font and heading size as created; the second goes through several rounds and has
// to end up the same at round 1.
void TestPairing::roundsInAnyOrderGiveTheFreshDisplay() {
    storeNames(16);
    auto fresh = makePairing(16);
    QVERIFY(showAndActivate(*fresh));
    const QString freshBoards = shown(*fresh);
    const QFont freshFont = heading(*fresh)->font();
    const QSize freshSize = heading(*fresh)->size();

    auto w = makePairing(16);
    QVERIFY(showAndActivate(*w));
    // The order goes from two digits to one and back, repeats a round, and ends at 1, so the
    // heading has to grow for "15. Runde" and shrink again.
    for (int r : {15, 3, 3, 9, 15, 1}) {
        press(*w, r);
        if (r == 15)
            QVERIFY2(heading(*w)->width() > freshSize.width(), "two digits are wider");
    }
    QCOMPARE(shown(*w), freshBoards);
    QCOMPARE(heading(*w)->text(), QStringLiteral("1. Runde"));
    QCOMPARE(heading(*w)->font(), freshFont);
    // Checked against the constant as well, since comparing two windows alone would not notice if
    // both had the same wrong font.
    QCOMPARE(heading(*w)->font().pixelSize(), kHeadingFontPixels);
    QVERIFY(heading(*w)->font().bold());
    QCOMPARE(heading(*w)->size(), freshSize);
}

// Only fields from Edit13 on are tab stops, so windows for up to 12 players have buttons alone in
// their chain. For 16 players the four fields come first and the 16 buttons follow, 20 stops in
// all.
void TestPairing::focusChain_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<QStringList>("fieldStops");
    QTest::addRow("4 players: buttons only") << 4 << QStringList{};
    QTest::addRow("12 players: buttons only") << 12 << QStringList{};
    QTest::addRow("14 players: Edit13, Edit14 first") << 14 << QStringList{"Edit13", "Edit14"};
    QTest::addRow("16 players: Edit13 to Edit16 first")
        << 16 << QStringList{"Edit13", "Edit14", "Edit15", "Edit16"};
}

void TestPairing::focusChain() {
    QFETCH(int, n);
    QFETCH(QStringList, fieldStops);
    auto w = makePairing(n);
    QVERIFY(showAndActivate(*w));
    QStringList expected = fieldStops;
    for (int k = 1; k <= n; ++k)
        expected << QStringLiteral("Button%1").arg(k);
    QCOMPARE(tabChain(w->Widget()), expected);

    // And once for real: Tab from the last button wraps round to the first stop.
    w->Button(n)->Widget()->setFocus();
    // Sent to whichever widget has the focus, as a real key would be. For 14 players the chain
    // wraps to Edit13, for 4 players to Button1.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), expected.first());

    // A field that is no tab stop still takes focus by mouse.
    QTest::mouseClick(w->BoardField(1)->Widget(), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Edit1"));
}

void TestPairing::designedPlaceAndSize_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QSize>("clientSize");
    QTest::addColumn<QPoint>("heading");
    QTest::addColumn<QPoint>("lastButton");
    // The client area is the designed outer size less the 8 x 27 classic frame.
    QTest::addRow("4 players") << 4 << QPoint(200, 108) << QSize(536, 348) << QPoint(344, 24)
                               << QPoint(272, 72);
    QTest::addRow("6 players") << 6 << QPoint(200, 108) << QSize(536, 348) << QPoint(336, 32)
                               << QPoint(96, 136);
    QTest::addRow("12 players") << 12 << QPoint(194, 121) << QSize(536, 303) << QPoint(344, 64)
                                << QPoint(272, 256);
    QTest::addRow("16 players") << 16 << QPoint(200, 108) << QSize(536, 385) << QPoint(344, 64)
                                << QPoint(272, 344);
}

void TestPairing::designedPlaceAndSize() {
    QFETCH(int, n);
    QFETCH(QPoint, position);
    QFETCH(QSize, clientSize);
    QFETCH(QPoint, heading);
    QFETCH(QPoint, lastButton);
    auto w = makePairing(n);
    QVERIFY(showAndActivate(*w));
    QCOMPARE(w->Widget()->pos(), position);
    QCOMPARE(w->Widget()->size(), clientSize);
    // In this function `heading` is the expected position from the data row and hides the helper
    // of the same name.
    QCOMPARE(w->Heading()->Widget()->pos(), heading);
    QCOMPARE(w->Button(n)->Widget()->geometry(), QRect(lastButton, QSize(75, 25)));
    // Rows start at 8 and are 24 pixels apart, one row per board: 4 players end at 8 + 24 = 32, 16
    // players at 8 + 24 * 7 = 176.
    const int lastRow = 8 + 24 * (n / 2 - 1);
    QCOMPARE(w->BoardField(n)->Widget()->geometry(), QRect(136, lastRow, 121, 21));
    QCOMPARE(w->BoardField(n - 1)->Widget()->geometry(), QRect(8, lastRow, 121, 21));

    // Resizing moves nothing.
    w->Widget()->resize(800, 700);
    QCOMPARE(w->Button(n)->Widget()->pos(), lastButton);
}

void TestPairing::veryLongNameArrivesWhole() {
    // Longer than the 32767 characters a QLineEdit takes by default, so the text arrives whole
    // only if the field's limit has been raised.
    const QString longName(40000, QLatin1Char('x'));
    const std::vector<std::string> names{longName.toStdString(), {}, {}, std::string(1, 'D')};
    TheNameSlots().StoreRegistration(4, names);
    auto w = makePairing(4);
    QVERIFY(showAndActivate(*w));
    QCOMPARE(static_cast<QLineEdit*>(w->BoardField(1)->Widget())->text().size(), 40000);
    press(*w, 2);
    // Round 2 of four pairs 4-3 and 1-2, which puts draw number 1 into field 3.
    QCOMPARE(w->BoardField(3)->Text(), longName);
}

void TestPairing::longNameShowedItsEnd_data() {
    QTest::addColumn<QList<int>>("presses");
    // Following number 1 through the pairings of four: 1-4 2-3 has it in field 1, 4-3 1-2 in field
    // 3, and 2-4 3-1 in field 4.
    QTest::addColumn<int>("field"); // where draw number 1 then stands
    QTest::addRow("round 1 as created") << QList<int>{} << 1;
    QTest::addRow("round 2") << QList<int>{2} << 3;
    QTest::addRow("round 3") << QList<int>{3} << 4;
    QTest::addRow("round 1 again after round 3") << QList<int>{3, 1} << 1;
}

// Regression, issue 21: a name longer than its board field showed its end, "eter
// Öttinger-Großmann", as Qt leaves the caret at the end of a text it is given.
void TestPairing::longNameShowedItsEnd() {
    QFETCH(QList<int>, presses);
    QFETCH(int, field);
    TheNameSlots().StoreRegistration(4, {kLongName.toStdString(), "B", "C", "D"});
    auto w = makePairing(4);
    QVERIFY(showAndActivate(*w));
    for (int round : presses)
        press(*w, round);
    QLineEdit* edit = lineEdit(w->BoardField(field));
    QCOMPARE(edit->text(), kLongName);
    // Makes sure of the premise: with a font narrow enough for the name to fit, nothing would
    // scroll and the checks below would prove nothing.
    QVERIFY2(edit->fontMetrics().horizontalAdvance(kLongName) > edit->width(),
             "the name must be longer than its field");
    QCOMPARE(edit->cursorPosition(), 0);
    // A caret position of 0 says nothing about the scrolling by itself, so the place on screen is
    // compared with that of an empty field, where text begins.
    QCOMPARE(caretOnScreen(edit), textStartOnScreen(edit));
}

// A field the user typed into keeps its caret where the user left it, and shows the text
// there, until a round press fills it again.
void TestPairing::typedFieldKeepsItsCaret() {
    storeNames(4);
    auto w = makePairing(4);
    QVERIFY(showAndActivate(*w));
    QLineEdit* edit = lineEdit(w->BoardField(2));
    QTest::mouseClick(edit, Qt::LeftButton);
    // The click puts the caret wherever it hits the text; End makes sure the typing is appended.
    QTest::keyClick(edit, Qt::Key_End);
    typeText(edit, QLatin1Char(' ') + kLongName);
    const int typed = int(edit->text().size());
    QCOMPARE(edit->cursorPosition(), typed);
    // A caret in the right half means that the field has scrolled along with the typing.
    QVERIFY2(caretOnScreen(edit) > edit->width() / 2, "the end typed last shows");
    // Three steps back give a position that is neither the start nor the end, so a caret moved to
    // either when the focus leaves would be noticed.
    for (int k = 0; k < 3; ++k)
        QTest::keyClick(edit, Qt::Key_Left);
    QTest::mouseClick(lineEdit(w->BoardField(1)), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), lineEdit(w->BoardField(1)));
    QCOMPARE(edit->cursorPosition(), typed - 3);
    QVERIFY2(caretOnScreen(edit) > edit->width() / 2, "the text stays where the user left it");

    // Field 2 is Black on board 1, number 4 in round 1. The press replaces the text and only then
    // puts the caret back to the start.
    press(*w, 1);
    QCOMPARE(edit->text(), QStringLiteral("S4"));
    QCOMPARE(edit->cursorPosition(), 0);
}

void TestPairing::boardFieldsAreNamedForScreenReaders() {
    auto w = makePairing(8);
    w->Show();
    // Field k belongs to board (k + 1) / 2, rounded down, with White for odd k: field 8 is board
    // 4, Black.
    QCOMPARE(w->BoardField(1)->Widget()->accessibleName(), QStringLiteral("Brett 1 Weiß"));
    QCOMPARE(w->BoardField(8)->Widget()->accessibleName(), QStringLiteral("Brett 4 Schwarz"));
    QVERIFY(w->Heading()->Widget()->accessibleName().isEmpty());
}

void TestPairing::hiddenWindowHasNoWidgets() {
    storeNames(10);
    auto w = makePairing(10);
    // The component holds the text by itself as long as there is no widget, and hands it over when
    // Show() creates one. Field 10 is Black on board 5, which in round 1 of ten is number 6.
    QVERIFY(!w->Widget());
    QCOMPARE(w->BoardField(10)->Text(), QStringLiteral("S6"));
    w->Show();
    QCOMPARE(static_cast<QLineEdit*>(w->BoardField(10)->Widget())->text(), QStringLiteral("S6"));
}

void TestPairing::roundButtonsTellTheirBoards_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<QStringList>("names"); // by draw number; empty: not typed
    QTest::addColumn<int>("round");
    QTest::addColumn<QString>("expected");

    // The empty fourth name makes the window for four show three players; `round` then picks the
    // matching text, counted from 1.
    const QStringList names3 = {"Anna Groß", "Lena Fuß", "Özlem Kaya", ""};
    const char* const expected3[] = {
        "Brett 1: Weiß Anna Groß, Schwarz spielfrei. Brett 2: Weiß Lena Fuß, Schwarz Özlem Kaya.",
        "Brett 1: Weiß spielfrei, Schwarz Özlem Kaya. Brett 2: Weiß Anna Groß, Schwarz Lena Fuß.",
        "Brett 1: Weiß Lena Fuß, Schwarz spielfrei. Brett 2: Weiß Özlem Kaya, Schwarz Anna Groß.",
    };
    for (int k = 1; k <= 3; ++k)
        QTest::addRow("3 players, round %d", k)
            << 4 << names3 << k << QString::fromUtf8(expected3[k - 1]);

    // The published table for 16 players, White-Black per board.
    const char* const table16[] = {
        "1-16 2-15 3-14 4-13 5-12 6-11 7-10 8-9", "16-9 10-8 11-7 12-6 13-5 14-4 15-3 1-2",
        "2-16 3-1 4-15 5-14 6-13 7-12 8-11 9-10", "16-10 11-9 12-8 13-7 14-6 15-5 1-4 2-3",
        "3-16 4-2 5-1 6-15 7-14 8-13 9-12 10-11", "16-11 12-10 13-9 14-8 15-7 1-6 2-5 3-4",
        "4-16 5-3 6-2 7-1 8-15 9-14 10-13 11-12", "16-12 13-11 14-10 15-9 1-8 2-7 3-6 4-5",
        "5-16 6-4 7-3 8-2 9-1 10-15 11-14 12-13", "16-13 14-12 15-11 1-10 2-9 3-8 4-7 5-6",
        "6-16 7-5 8-4 9-3 10-2 11-1 12-15 13-14", "16-14 15-13 1-12 2-11 3-10 4-9 5-8 6-7",
        "7-16 8-6 9-5 10-4 11-3 12-2 13-1 14-15", "16-15 1-14 2-13 3-12 4-11 5-10 6-9 7-8",
        "8-16 9-7 10-6 11-5 12-4 13-3 14-2 15-1",
    };
    QStringList names16;
    for (int k = 1; k <= 16; ++k)
        names16 << QStringLiteral("Teilnehmer %1").arg(k);
    // The expected sentences are built from the table instead of being typed out. Round 2 starts
    // with "16-9", which becomes "Brett 1: Weiß Teilnehmer 16, Schwarz Teilnehmer 9."
    for (int k = 1; k <= 15; ++k) {
        QStringList boards;
        for (const QString& game : QString::fromLatin1(table16[k - 1]).split(QLatin1Char(' '))) {
            const QStringList pair = game.split(QLatin1Char('-'));
            // The size is read before the new entry is appended, so the first game gets board 1.
            // Draw numbers count from 1 and the list from 0, hence the - 1.
            boards << QStringLiteral("Brett %1: Weiß %2, Schwarz %3.")
                          .arg(boards.size() + 1)
                          .arg(names16[pair[0].toInt() - 1], names16[pair[1].toInt() - 1]);
        }
        QTest::addRow("16 players, round %d", k) << 16 << names16 << k << boards.join(' ');
    }
}

void TestPairing::roundButtonsTellTheirBoards() {
    QFETCH(int, n);
    QFETCH(QStringList, names);
    QFETCH(int, round);
    QFETCH(QString, expected);
    std::vector<std::string> texts;
    for (const QString& name : names)
        texts.push_back(name.toStdString());
    TheNameSlots().StoreRegistration(n, texts);
    auto w = makePairing(n);
    QVERIFY(showAndActivate(*w));
    QCOMPARE(w->Button(round)->Widget()->accessibleDescription(), expected);
    // The last button, "Beenden", stands for no round and so has no boards to tell.
    QVERIFY(w->Button(n)->Widget()->accessibleDescription().isEmpty());
    // Set once: a press leaves every description as it was.
    press(*w, 2);
    QCOMPARE(w->Button(round)->Widget()->accessibleDescription(), expected);
}

namespace {

// The announcement events Qt 6.8 on was given, as a screen reader would get them.
QStringList announced;
// Qt takes a plain function pointer as its update handler, which cannot capture anything, so the
// messages go into a list at file scope that tests have to clear themselves. Before Qt 6.8 the
// event class does not exist and the list stays empty.
void recordAnnouncement([[maybe_unused]] QAccessibleEvent* event) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (event->type() == QAccessible::Announcement)
        announced << static_cast<QAccessibleAnnouncementEvent*>(event)->message();
#endif
}

} // namespace

void TestPairing::pressIsAnnouncedWithNothingShown() {
    storeNames(8);
    auto w = makePairing(8);
    QVERIFY(showAndActivate(*w));
    announced.clear();
    QAccessible::installUpdateHandler(recordAnnouncement);
    // A guard, because a failing check returns from the test at once and would otherwise leave the
    // handler installed for the tests after it.
    const auto uninstalled = qScopeGuard([] { QAccessible::installUpdateHandler(nullptr); });
    const auto notifications = [&w] {
        QList<QWidget*> notes;
        // Found by accessible role rather than by class or object name, so the test does not
        // depend on how a notification is made. A widget may have no accessible interface, hence
        // the null check.
        for (QWidget* widget : w->Widget()->findChildren<QWidget*>()) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
            if (iface && iface->role() == QAccessible::Notification)
                notes << widget;
        }
        return notes;
    };
    // With no assistive technology, nothing is made for one.
    QVERIFY(!QAccessible::isActive());
    press(*w, 2);
    QVERIFY(notifications().isEmpty());
    QVERIFY(announced.isEmpty());

    AssumeAssistiveTechnology(true);
    // The assumption holds for the whole process, so it is taken back even when a check fails and
    // returns early.
    const auto unassumed = qScopeGuard([] { AssumeAssistiveTechnology(false); });
    // Counted after the switch but before the first press under it, so that a notification made by
    // that press is part of the difference checked at the end.
    const QList<QWidget*> before = w->Widget()->findChildren<QWidget*>();
    press(*w, 1);
    const QImage look = w->Widget()->grab().toImage();
    // The press of round 1 may itself have been announced; the loop expects exactly one message
    // per press and so has to start from an empty list.
    announced.clear();
    // Two rounds, so that the single notification expected each time also shows that a second
    // press does not leave another one behind.
    for (int k : {3, 7}) {
        press(*w, k);
        // A screen reader hears of it as an announcement where Qt has them, else as a
        // notification that shows.
        const QString text = QStringLiteral("%1. Runde angezeigt").arg(k);
        if (HasAnnouncementEvents()) {
            QCOMPARE(announced, QStringList{text});
            QVERIFY(notifications().isEmpty());
            announced.clear();
            continue;
        }
        const QList<QWidget*> notes = notifications();
        QCOMPARE(notes.size(), 1);
        QVERIFY(notes[0]->isVisible());
        QCOMPARE(QAccessible::queryAccessibleInterface(notes[0])->text(QAccessible::Name), text);
        // It has to be visible for a screen reader to hear of it, yet has no area, so nothing is
        // painted, and the missing focus policy keeps it out of the tab chain.
        QVERIFY(notes[0]->size().isEmpty());
        QCOMPARE(notes[0]->focusPolicy(), Qt::NoFocus);
    }
    // Apart from a notification, the same widgets, and the window looks as it did at round 1.
    QCOMPARE(w->Widget()->findChildren<QWidget*>().size(),
             before.size() + (HasAnnouncementEvents() ? 0 : 1));
    // Back to the round in which the picture was taken, since the images can only match with the
    // same names and heading on show.
    press(*w, 1);
    QCOMPARE(w->Widget()->grab().toImage(), look);
    // Eight buttons and nothing else: neither the fields of this size nor a notification are tab
    // stops.
    QCOMPARE(tabChain(w->Widget()).size(), 8);
}

void TestPairing::openingNotifiesTheFocusedButtonsBoards() {
    // Orca 48 leaves out the focused button's description as the window opens: from Qt 6.8 on
    // (Debian 12's Qt 6.4 comes with Orca 43, which says it), round 1's boards are also shown
    // as a notification once the window is active.
    storeNames(8);
    auto w = makePairing(8);
    // Switched on before the window is shown, because what is tested happens while it opens.
    AssumeAssistiveTechnology(true);
    const auto unassumed = qScopeGuard([] { AssumeAssistiveTechnology(false); });
    QVERIFY(showAndActivate(*w));
    const auto notified = [&w] {
        QStringList names;
        for (QWidget* widget : w->Widget()->findChildren<QWidget*>()) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
            // Hidden notifications are left out, since only one that is shown counts here.
            if (iface && iface->role() == QAccessible::Notification && widget->isVisible())
                names << iface->text(QAccessible::Name);
        }
        return names;
    };
    const QString boards = w->Button(1)->Widget()->accessibleDescription();
    // Guards the comparison below: with an empty description it would say nothing about the
    // boards.
    QVERIFY(boards.startsWith(QStringLiteral("Brett 1: ")));
    // The notification follows only after the window has become active, so it is waited for.
    // Without announcement events the opening must show none.
    if (HasAnnouncementEvents())
        QTRY_COMPARE(notified(), QStringList{boards});
    else
        QVERIFY(notified().isEmpty());
}

QTEST_MAIN(TestPairing)
#include "tst_pairing.moc"
