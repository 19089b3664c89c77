// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The seven registration windows: design, focus order, and confirming names into a pairing
// window; and the clock labels they carry.

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <ctime>
#include <memory>

#include "core/nameslots.h"
#include "forms/fuenfsechs1.h"
#include "forms/groupwindows.h"
#include "forms/pairingwindow.h"
#include "shell/clock.h"
#include "tests/gui/guitest.h"

using namespace guitest;

namespace {

// The window is made without an owner, so the returned unique_ptr alone decides how long it lives.
// It is not shown yet; tests that need widgets call Show() or showAndActivate() themselves.
std::unique_ptr<RegistrationWindow> makeRegistration(int n) {
    return std::unique_ptr<RegistrationWindow>(NewRegistrationWindow(n, nullptr));
}

// Joins slots 1 to n of group n with bars, so an empty slot shows as nothing between two bars:
// four empty slots read "|||", and "A", "", "C", "" read "A||C|".
QString slotsText(int n) {
    QStringList out;
    for (int k = 1; k <= n; ++k)
        out << QString::fromStdString(TheNameSlots().Read(n, k));
    return out.join(QLatin1Char('|'));
}

// Takes calendar values as people write them and shifts them to what std::tm wants: 2026 becomes
// 126 and December becomes 11. The result is in the local time zone of the process, so a label
// that formats it as local time shows the same values again.
std::time_t localTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm = {};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // Leaves it to mktime to find out whether summer time applies. The 0 from the initializer
    // would declare standard time and shift a summer date by an hour.
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

} // namespace

// Qt Test calls the private slots in the order declared, and a slot ending in _data fills the
// table for the slot it is named after. The clock source and the name slots are global and outlive
// a single test, which is why cleanup() resets both.
class TestRegistration : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Application->Initialize(); }
    // Runs after each row, also after one that failed. Some clock sources capture locals of the
    // test by reference, so they must not stay installed once it has returned, and names left in
    // the slots would show up in the next test of that group size.
    void cleanup() {
        ResetClockSource();
        for (int n : kGroupSizes)
            TheNameSlots().Clear(n);
    }

    void members_data();
    void members();
    void headingsAreExact_data();
    void headingsAreExact();
    void fieldTopsWhereTheStepBreaks_data();
    void fieldTopsWhereTheStepBreaks();
    void focusChain_data();
    void focusChain();
    void confirmOpensPairing_data();
    void confirmOpensPairing();
    void typedUmlautsReachThePairing();
    void altLetterTypedTheLetter_data();
    void altLetterTypedTheLetter();
    void clearThenConfirmIsLikeNothingTyped();

    void clockFilledBeforeFirstShown();
    void dateStaysAcrossMidnight();
    void dateIsReadBeforeTime();
    void laterWindowShowsItsOwnOpening();
};

void TestRegistration::members_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QSize>("clientSize");
    // How many of the three possible buttons the window has, counted from Button1. The window for
    // 6 has just the confirming one.
    QTest::addColumn<int>("buttons");
    // Client area: designed outer size less the 8 x 27 classic frame.
    QTest::addRow("4") << 4 << "Tdreivier"
                       << "3 bis 4 Spieler" << QPoint(200, 108) << QSize(536, 348) << 3;
    QTest::addRow("6") << 6 << "Tfuenfsechs"
                       << "5 bis 6 Spieler" << QPoint(200, 108) << QSize(536, 347) << 1;
    QTest::addRow("8") << 8 << "Tsiebenacht"
                       << "7 bis 8 Spieler" << QPoint(200, 108) << QSize(536, 353) << 3;
    QTest::addRow("10") << 10 << "Tneunzehn"
                        << "9 bis 10 Spieler" << QPoint(200, 108) << QSize(536, 412) << 3;
    QTest::addRow("12") << 12 << "Telfzwoelf"
                        << "11 bis 12 Spieler" << QPoint(200, 51) << QSize(536, 497) << 3;
    QTest::addRow("14") << 14 << "Tdreizehnvierzehn"
                        << "13 bis 14 Spieler" << QPoint(201, 40) << QSize(567, 475) << 3;
    QTest::addRow("16") << 16 << "Tfuenfzehnsechzehn"
                        << "15 bis 16 Spieler" << QPoint(200, 1) << QSize(536, 538) << 3;
}

void TestRegistration::members() {
    QFETCH(int, n);
    QFETCH(QString, className);
    QFETCH(QString, caption);
    QFETCH(QPoint, position);
    QFETCH(QSize, clientSize);
    QFETCH(int, buttons);
    auto w = makeRegistration(n);
    QCOMPARE(w->GroupSize(), n);
    QVERIFY(showAndActivate(*w));
    QCOMPARE(w->Widget()->objectName(), className);
    QCOMPARE(w->Widget()->windowTitle(), caption);
    QCOMPARE(w->Widget()->pos(), position);
    QCOMPARE(w->Widget()->size(), clientSize);
    // With this hint Qt drops its default title bar and frame hints, so its absence means the
    // window keeps the ordinary frame.
    QVERIFY(!w->Widget()->windowFlags().testFlag(Qt::CustomizeWindowHint));

    const QStringList captions = {"Namen bestätigen", "Namen löschen", "Abbrechen"};
    // Runs to 3 for each window so that missing buttons are checked too. For n = 6 and k = 2, no
    // button is found and 2 <= 1 is false, so both sides agree.
    for (int k = 1; k <= 3; ++k) {
        auto* button = child<QPushButton>(*w, qPrintable(QStringLiteral("Button%1").arg(k)));
        QCOMPARE(button != nullptr, k <= buttons);
        if (button)
            QCOMPARE(button->text(), captions[k - 1]);
    }
    for (int k = 1; k <= n; ++k) {
        auto* field = child<QLineEdit>(*w, qPrintable(QStringLiteral("Edit%1").arg(k)));
        QVERIFY(field);
        QCOMPARE(field->accessibleName(), QStringLiteral("Spieler %1").arg(k));
        QVERIFY(field->text().isEmpty());
    }
    // One past the last field: together with the loop above, this pins the names to Edit1 to
    // Edit<n>, with no field numbered n + 1.
    QVERIFY(!child(*w, qPrintable(QStringLiteral("Edit%1").arg(n + 1))));

    // Every field and both clock labels lie inside the client area.
    const QRect client = w->ClientWidget()->rect();
    // geometry() is relative to the parent and rect() starts at 0, 0, so the two compare directly
    // for children of the client widget. The tightest field, number 16 of 16, covers 504 to 524 in
    // a client area 538 high.
    for (int k = 1; k <= n; ++k)
        QVERIFY(client.contains(w->NameField(k)->Widget()->geometry()));
    QVERIFY(client.contains(w->Clock().Date()->Widget()->geometry()));
    QVERIFY(client.contains(w->Clock().Time()->Widget()->geometry()));
}

void TestRegistration::headingsAreExact_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("line1");
    QTest::addColumn<QString>("line2");
    QTest::addColumn<QPoint>("at1");
    QTest::addColumn<QPoint>("at2");
    QTest::addColumn<QString>("instruction"); // what a screen reader says as the window opens
    const QString shortLine = "Spielernamen nach Reihenfolge";
    const QString longLine = "Bitte Spielernamen nach Reihenfolge "; // one trailing blank
    const QString second = "der Auslosung eingeben :";               // blank before the colon
    // The two heading lines joined by exactly one blank. The short first line has none at its end
    // and gains one; the long first line already ends in a blank and must not get a second.
    const QString shortInstruction = "Spielernamen nach Reihenfolge der Auslosung eingeben :";
    const QString longInstruction = "Bitte Spielernamen nach Reihenfolge der Auslosung eingeben :";
    QTest::addRow("4") << 4 << shortLine << second << QPoint(184, 56) << QPoint(184, 96)
                       << shortInstruction;
    QTest::addRow("6") << 6 << shortLine << second << QPoint(184, 56) << QPoint(184, 96)
                       << shortInstruction;
    for (int n : {8, 10, 12, 14, 16})
        QTest::addRow("%d", n) << n << longLine << second << QPoint(160, 56) << QPoint(160, 104)
                               << longInstruction;
}

void TestRegistration::headingsAreExact() {
    QFETCH(int, n);
    QFETCH(QString, line1);
    QFETCH(QString, line2);
    QFETCH(QPoint, at1);
    QFETCH(QPoint, at2);
    QFETCH(QString, instruction);
    auto w = makeRegistration(n);
    w->Show();
    auto* label1 = child<QLabel>(*w, "Label1");
    auto* label2 = child<QLabel>(*w, "Label2");
    QCOMPARE(label1->text(), line1);
    QCOMPARE(label2->text(), line2);
    QCOMPARE(label1->pos(), at1);
    QCOMPARE(label2->pos(), at2);
    // pixelSize() is -1 for a font sized in points, so this also checks that the size was given in
    // pixels.
    QCOMPARE(label1->font().pixelSize(), 19);
    QVERIFY(label1->font().bold());
    QCOMPARE(w->Widget()->accessibleDescription(), instruction);
    QVERIFY(label1->accessibleName().isEmpty()); // the labels keep their texts as names
}

// The rows are picked where a regular step would go wrong. The windows for 4 and 6 fit 32 + 40 *
// (k - 1), those for 8 to 12 fit 24 + 40 * (k - 1), and those for 14 and 16 fit 24 + 32 * (k - 1),
// apart from single pixels that belong to the design and must not be rounded away.
void TestRegistration::fieldTopsWhereTheStepBreaks_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("top");
    QTest::addRow("4: field 1") << 4 << 1 << 32;
    QTest::addRow("6: field 6") << 6 << 6 << 232;
    QTest::addRow("8: field 8") << 8 << 8 << 304;
    // The step would give 24 + 40 * 8 = 344. Field 10 keeps the missing pixel: 383 instead of 384.
    QTest::addRow("10: field 9, one pixel high") << 10 << 9 << 343;
    QTest::addRow("10: field 10") << 10 << 10 << 383;
    QTest::addRow("12: field 9 keeps the step") << 12 << 9 << 344;
    QTest::addRow("12: field 12") << 12 << 12 << 464;
    // The step would give 24 + 32 * 8 = 280; by field 13 it fits again, 24 + 32 * 12 = 408.
    QTest::addRow("14: field 9, one pixel high") << 14 << 9 << 279;
    QTest::addRow("14: field 13 back on step") << 14 << 13 << 408;
    // One pixel above the step as well, 24 + 32 * 11 = 376, while field 16 is back on it at 504.
    QTest::addRow("16: field 12") << 16 << 12 << 375;
    QTest::addRow("16: field 16") << 16 << 16 << 504;
}

void TestRegistration::fieldTopsWhereTheStepBreaks() {
    QFETCH(int, n);
    QFETCH(int, field);
    QFETCH(int, top);
    auto w = makeRegistration(n);
    w->Show();
    // Only the top varies between rows; the left edge and the size of 121 x 21 are the same for
    // each window size.
    QCOMPARE(w->NameField(field)->Widget()->geometry(), QRect(16, top, 121, 21));
}

void TestRegistration::focusChain_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<QStringList>("chain");
    // Both ends are included, so fields(8, 8) is just Edit8.
    auto fields = [](int from, int to) {
        QStringList out;
        for (int k = from; k <= to; ++k)
            out << QStringLiteral("Edit%1").arg(k);
        return out;
    };
    const QStringList buttons = {"Button1", "Button2", "Button3"};
    QTest::addRow("4: fields, then buttons") << 4 << fields(1, 4) + buttons;
    // The order is the design's own and not the order on screen: Tab goes from Edit4 to the button
    // and only then to Edit5.
    QTest::addRow("6: Edit5, Edit6 after Namen bestätigen")
        << 6 << fields(1, 4) + QStringList{"Button1"} + fields(5, 6);
    QTest::addRow("8: Edit8 after Abbrechen") << 8 << fields(1, 7) + buttons + fields(8, 8);
    QTest::addRow("10: fields, then buttons") << 10 << fields(1, 10) + buttons;
    QTest::addRow("12: fields, then buttons") << 12 << fields(1, 12) + buttons;
    QTest::addRow("14: from Edit13 on after Abbrechen")
        << 14 << fields(1, 12) + buttons + fields(13, 14);
    QTest::addRow("16: from Edit13 on after Abbrechen")
        << 16 << fields(1, 12) + buttons + fields(13, 16);
}

void TestRegistration::focusChain() {
    QFETCH(int, n);
    QFETCH(QStringList, chain);
    auto w = makeRegistration(n);
    QVERIFY(showAndActivate(*w));
    QCOMPARE(tabChain(w->Widget()), chain);

    // Once for real, where the order leaves the field column.
    const int before = chain.indexOf(QStringLiteral("Button1")) - 1;
    // The entry just ahead of Button1 in the expected chain: Edit4 in the window for 6, Edit7 in
    // the one for 8, Edit12 in the one for 16.
    child(*w, qPrintable(chain[before]))->setFocus();
    // The key goes to whatever has the focus, and focusWidget() is null unless the window is
    // active, hence showAndActivate() above.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Button1"));
}

void TestRegistration::confirmOpensPairing_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("stored");
    // The first round as "left-right" for each board, with a blank between boards. Slot k meets
    // slot n + 1 - k, so with 8 players the boards are 1-8, 2-7, 3-6 and 4-5.
    QTest::addColumn<QString>("round1");
    QTest::addRow("every field empty: only the bye has a name")
        << 4 << QStringList{"", "", "", ""} << "|||spielfrei"
        << "-spielfrei -";
    QTest::addRow("8 players, only field 8 empty")
        << 8 << QStringList{"A", "B", "C", "D", "E", "F", "G", ""} << "A|B|C|D|E|F|G|spielfrei"
        << "A-spielfrei B-G C-F D-E";
    // Only a truly empty last field turns into "spielfrei"; a single blank is stored as it is. The
    // two blanks in the expected text are that name and the separator between the boards.
    QTest::addRow("a blank in field N is a player")
        << 4 << QStringList{"A", "B", "C", " "} << "A|B|C| "
        << "A-  B-C";
}

void TestRegistration::confirmOpensPairing() {
    QFETCH(int, n);
    QFETCH(QStringList, typed);
    QFETCH(QString, stored);
    QFETCH(QString, round1);
    auto w = makeRegistration(n);
    QVERIFY(showAndActivate(*w));
    for (int k = 1; k <= n; ++k)
        w->NameField(k)->SetText(typed[k - 1]);
    QTest::mouseClick(w->Button(1)->Widget(), Qt::LeftButton);

    QCOMPARE(slotsText(n), stored);
    QCOMPARE(w->NameField(n)->Text(), typed[n - 1]); // the field itself is left as typed
    // The pairing window belongs to the registration window and goes when w does, so nothing here
    // deletes it.
    PairingWindow* pairing = onlyOwned<PairingWindow>(*w);
    QVERIFY(pairing);
    QCOMPARE(pairing->GroupSize(), n);
    QVERIFY(pairing->Visible());
    QVERIFY(!w->Visible());
    QStringList boards;
    // Board fields come in pairs, the odd one on the left: k = 1 reads fields 1 and 2, and for n =
    // 8 the last turn reads 7 and 8.
    for (int k = 1; k <= n; k += 2)
        boards << pairing->BoardField(k)->Text() + "-" + pairing->BoardField(k + 1)->Text();
    QCOMPARE(boards.join(' '), round1);
}

void TestRegistration::typedUmlautsReachThePairing() {
    auto w = makeRegistration(6);
    QVERIFY(showAndActivate(*w));
    const QStringList names = {"Jürgen", "Bärbel", "Björn", "Strauß", "Łukasz", "Dvořák"};
    for (int k = 1; k <= 6; ++k) {
        QWidget* field = w->NameField(k)->Widget();
        field->setFocus();
        // Sends keystrokes to the widget, where the other confirming tests use SetText(), so this
        // covers the way from the keyboard to the pairing.
        typeText(field, names[k - 1]);
    }
    QTest::mouseClick(w->Button(1)->Widget(), Qt::LeftButton);
    PairingWindow* pairing = onlyOwned<PairingWindow>(*w);
    QVERIFY(pairing);
    QCOMPARE(pairing->BoardField(1)->Text(), QStringLiteral("Jürgen"));
    // With six players the boards are 1-6, 2-5 and 3-4. Board field 2 therefore holds the sixth
    // name and board field 6 the fourth.
    QCOMPARE(pairing->BoardField(2)->Text(), QStringLiteral("Dvořák"));
    QCOMPARE(pairing->BoardField(6)->Text(), QStringLiteral("Strauß"));
}

void TestRegistration::altLetterTypedTheLetter_data() {
    // Key, text and modifiers as Qt reports them under X11 with the German layout (xdotool
    // under Xvfb): AltGr is the group switch, not Alt.
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("modifiers");
    // What the field holds after the key was sent to it with "Anna" already typed: unchanged for
    // Alt, one character longer for AltGr.
    QTest::addColumn<QString>("after");
    const int alt = Qt::AltModifier;
    const int altGr = Qt::GroupSwitchModifier;
    QTest::addRow("Alt+F") << 4 << int(Qt::Key_F) << "f" << alt << "Anna";
    QTest::addRow("Alt+X") << 8 << int(Qt::Key_X) << "x" << alt << "Anna";
    QTest::addRow("Alt+Shift+A") << 6 << int(Qt::Key_A) << "A" << (alt | int(Qt::ShiftModifier))
                                 << "Anna";
    QTest::addRow("AltGr+Q") << 6 << int(Qt::Key_At) << "@" << altGr << "Anna@";
    // The code point of the euro sign, which serves as the key value here.
    QTest::addRow("AltGr+E") << 16 << 0x20ac << "€" << altGr << "Anna€";
    QTest::addRow("AltGr+7") << 4 << int(Qt::Key_BraceLeft) << "{" << altGr << "Anna{";
    // The counter-check: without a modifier the letter must still arrive, so a field that
    // swallowed every key would fail.
    QTest::addRow("a") << 4 << int(Qt::Key_A) << "a" << int(Qt::NoModifier) << "Annaa";
}

// Regression, issue 13: Alt+F, Alt+X ... appended "f", "x" to the focused name.
void TestRegistration::altLetterTypedTheLetter() {
    QFETCH(int, window);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, modifiers);
    QFETCH(QString, after);
    auto w = makeRegistration(window);
    QVERIFY(showAndActivate(*w));
    QWidget* field = w->NameField(2)->Widget();
    field->setFocus();
    typeText(field, QStringLiteral("Anna"));
    const auto mods = Qt::KeyboardModifiers(modifiers);
    // Key, text and modifiers are passed separately so that the event matches the row. keyClick()
    // would work out the text from the key by itself.
    QTest::sendKeyEvent(QTest::KeyAction::Press, field, Qt::Key(key), text, mods);
    QTest::sendKeyEvent(QTest::KeyAction::Release, field, Qt::Key(key), text, mods);
    QCOMPARE(w->NameField(2)->Text(), after);
    QTest::mouseClick(w->Button(1)->Widget(), Qt::LeftButton);
    // Confirming must carry the same text into the slots, so a stray letter is caught in the field
    // and in what is stored.
    QCOMPARE(QString::fromStdString(TheNameSlots().Read(window, 2)), after);
}

void TestRegistration::clearThenConfirmIsLikeNothingTyped() {
    auto w = makeRegistration(8);
    QVERIFY(showAndActivate(*w));
    for (int k = 1; k <= 8; ++k)
        w->NameField(k)->SetText(QStringLiteral("Name %1").arg(k));
    QTest::mouseClick(w->Button(2)->Widget(), Qt::LeftButton);
    for (int k = 1; k <= 8; ++k)
        QVERIFY(w->NameField(k)->Text().isEmpty());
    // Eight empty slots give seven bars. The last one is not "spielfrei" yet: that name comes only
    // with confirming, as the final comparison shows.
    QCOMPARE(slotsText(8), QStringLiteral("|||||||"));
    QVERIFY(w->Visible());
    QTest::mouseClick(w->Button(1)->Widget(), Qt::LeftButton);
    QCOMPARE(slotsText(8), QStringLiteral("|||||||spielfrei"));
}

void TestRegistration::clockFilledBeforeFirstShown() {
    // Set before the window is made, since the labels take their texts at creation and the
    // captions are read below before any widget exists.
    SetClockSource([] { return localTime(2026, 12, 18, 14, 5, 9); });
    auto w = makeRegistration(16);
    QCOMPARE(w->Clock().Date()->Caption(), QStringLiteral("18.12.2026"));
    QCOMPARE(w->Clock().Time()->Caption(), QStringLiteral("14:05:09"));
    w->Show();
    auto* date = child<QLabel>(*w, "Label3");
    auto* time = child<QLabel>(*w, "Label4");
    QCOMPARE(date->text(), QStringLiteral("18.12.2026"));
    QCOMPARE(time->text(), QStringLiteral("14:05:09"));
    QCOMPARE(date->pos(), QPoint(328, 519));
    QCOMPARE(time->pos(), QPoint(432, 519));
    QCOMPARE(date->accessibleDescription(), QStringLiteral("Datum"));
    QCOMPARE(time->accessibleDescription(), QStringLiteral("Uhrzeit"));
    QVERIFY(date->accessibleName().isEmpty());
}

void TestRegistration::dateStaysAcrossMidnight() {
    std::time_t now = localTime(2026, 12, 18, 23, 59, 59);
    // Captured by reference, so the later change to now reaches the next tick. now is declared
    // before w and so outlives it, which keeps the window's timer from reading a dead variable.
    SetClockSource([&now] { return now; });
    auto w = makeRegistration(10);
    w->Show();
    QCOMPARE(w->Clock().Time()->Caption(), QStringLiteral("23:59:59"));
    // Two seconds on from 23:59:59 is 00:00:01 of the next day. The time label must follow, while
    // the date label keeps the day on which the window was made.
    now += 2;
    // The design's second, then a short one, so that the next tick comes without waiting for it.
    QTimer* timer = w->Clock().Timer()->Timer();
    QCOMPARE(timer->interval(), 1000);
    timer->setInterval(10);
    QSignalSpy ticks(timer, &QTimer::timeout);
    QVERIFY(ticks.wait(1500));
    QCOMPARE(child<QLabel>(*w, "Label4")->text(), QStringLiteral("00:00:01"));
    QCOMPARE(child<QLabel>(*w, "Label3")->text(), QStringLiteral("18.12.2026"));
}

void TestRegistration::dateIsReadBeforeTime() {
    // Two reads of the clock, the date first: created exactly at midnight, a window may show
    // the old day's date beside the new day's time.
    std::vector<std::time_t> reads = {localTime(2026, 12, 18, 23, 59, 59),
                                      localTime(2026, 12, 19, 0, 0, 0)};
    int calls = 0;
    // The first call yields the old day, the second midnight. The index stops at 1, so a third
    // read would repeat midnight and fail the count below instead of throwing from at().
    SetClockSource([&] { return reads.at(std::min<std::size_t>(calls++, 1)); });
    auto w = makeRegistration(4);
    QCOMPARE(calls, 2);
    QCOMPARE(w->Clock().Date()->Caption(), QStringLiteral("18.12.2026"));
    QCOMPARE(w->Clock().Time()->Caption(), QStringLiteral("00:00:00"));
}

void TestRegistration::laterWindowShowsItsOwnOpening() {
    std::time_t now = localTime(2026, 12, 18, 9, 0, 0);
    SetClockSource([&now] { return now; });
    auto early = makeRegistration(12);
    // No event loop runs between the two windows, so the first gets no tick. Each keeps the date
    // of its own creation, even though both share one clock source.
    now = localTime(2026, 12, 19, 9, 17, 3);
    auto later = makeRegistration(12);
    QCOMPARE(early->Clock().Date()->Caption(), QStringLiteral("18.12.2026"));
    QCOMPARE(later->Clock().Date()->Caption(), QStringLiteral("19.12.2026"));
    QCOMPARE(later->Clock().Time()->Caption(), QStringLiteral("09:17:03"));
}

// Supplies main() with a QApplication. The .moc file has to be included after it because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestRegistration)
#include "tst_registration.moc"
