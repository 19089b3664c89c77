// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The window set made at start-up, and the selection window that leads into a tournament.

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTimer>

#include <clocale>
#include <ctime>

#include "app/startup.h"
#include "forms/auswahl1.h"
#include "forms/elfzwoelf1.h"
#include "forms/neunzehn1.h"
#include "forms/paar6.h"
#include "forms/pairingwindow.h"
#include "forms/registrationwindow.h"
#include "shell/clock.h"
#include "tests/gui/guitest.h"

using namespace guitest;

namespace {

// Tests the program's own start-up set: init() puts a settable clock in place and makes the
// windows, and cleanup() destroys them again. The first tests read the forms as data, where
// captions and field texts exist although no widget does. The later ones show the selection
// window, press its buttons with simulated input and follow the chain of owners, from Auswahl to a
// registration window to a pairing window. All tests share the member `now`, which stands for the
// current time wherever a window asks the clock.
QStringList visibleWindows() {
    QStringList titles;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            titles << w->windowTitle();
    return titles;
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Application->Initialize(); }
    // QtTest calls this before each test function and also before each row of a data-driven one,
    // so every row starts with a new set of windows. The clock source has to be in place first,
    // because the windows take their date and time captions from it.
    void init() {
        SetClockSource([this] { return now; });
        CreateStartupWindows();
    }
    void cleanup() {
        // The windows go before the clock source is reset, so none of their timers can tick on the
        // real time in between.
        Application->DestroyComponents();
        ResetClockSource();
    }

    void fifteenWindowsInOrder();
    void onlyTheSelectionWindowIsShown();
    void hiddenWindowsAreFilledButHaveNoWidgets();
    void hiddenClocksGoOn();
    void selectionWindowDesign();
    void rangeButtonOpensANewRegistrationWindow_data();
    void rangeButtonOpensANewRegistrationWindow();
    void twoQueuedSpacesOpenOneWindow();
    void clockGarbledInEucJp();

private:
    // Never set back between tests: the 61 and 600 seconds added below stay. Expected texts are
    // therefore worked out from `now` and not written as fixed strings.
    std::time_t now = 1797000000;
};

void TestStartup::fifteenWindowsInOrder() {
    QStringList classes;
    // The cast is unchecked and relies on start-up registering nothing but forms with the
    // application.
    for (TComponent* c : Application->Components())
        classes << static_cast<TForm*>(c)->ClassName();
    QCOMPARE(classes,
             (QStringList{"TAuswahl", "Telfzwoelf", "TForm2", "Tdreivier", "TForm3", "Tfuenfsechs",
                          "TForm4", "Tsiebenacht", "TForm5", "Tneunzehn", "TForm6",
                          "Tdreizehnvierzehn", "TForm7", "Tfuenfzehnsechzehn", "TForm8"}));
    // The first form created becomes the main window, so a change in the order of creation would
    // also change which window the program opens with.
    QCOMPARE(Application->MainForm(), static_cast<TForm*>(Auswahl));
    QCOMPARE(Application->Components().front(), static_cast<TComponent*>(Auswahl));
    QCOMPARE(Application->Components()[1], static_cast<TComponent*>(elfzwoelf));
    QCOMPARE(Application->Components().back(), static_cast<TComponent*>(Form8));
}

void TestStartup::onlyTheSelectionWindowIsShown() {
    Application->MainForm()->Show();
    QCOMPARE(visibleWindows(), QStringList{"Auswahl"});
}

void TestStartup::hiddenWindowsAreFilledButHaveNoWidgets() {
    const auto& forms = Application->Components();
    // Starts at 1 because index 0 is the selection window.
    for (std::size_t i = 1; i < forms.size(); ++i) {
        auto* form = static_cast<TForm*>(forms[i]);
        QVERIFY2(!form->Widget(), qPrintable(form->ClassName())); // not even a QWidget
        if (auto* pairing = dynamic_cast<PairingWindow*>(form)) {
            QCOMPARE(pairing->Heading()->Caption(), QStringLiteral("1. Runde"));
            // Board fields count from 1 up to and including the group size.
            for (int k = 1; k <= pairing->GroupSize(); ++k)
                QVERIFY(pairing->BoardField(k)->Text().isEmpty());
        }
    }
}

void TestStartup::hiddenClocksGoOn() {
    QStringList before;
    std::vector<RegistrationWindow*> hidden;
    for (TComponent* c : Application->Components())
        if (auto* r = dynamic_cast<RegistrationWindow*>(c)) {
            hidden.push_back(r);
            before << r->Clock().Time()->Caption();
        }
    QCOMPARE(int(hidden.size()), 7);
    // 61 seconds change both the minute and the second, 14:40:00 becoming 14:41:01 in UTC, so a
    // clock that stood still cannot match.
    now += 61;
    // The design's second, then a short one, so that the ticks come without waiting for it.
    for (RegistrationWindow* r : hidden) {
        QCOMPARE(r->Clock().Timer()->Timer()->interval(), 1000);
        r->Clock().Timer()->Timer()->setInterval(10);
    }
    // Only the last window's timer is watched. The others may tick a little later, which is why
    // the captions are then polled instead of compared once.
    QSignalSpy ticks(hidden.back()->Clock().Timer()->Timer(), &QTimer::timeout);
    QVERIFY(ticks.wait(1500));
    QTRY_VERIFY(std::all_of(hidden.begin(), hidden.end(), [&](RegistrationWindow* r) {
        return r->Clock().Time()->Caption() == LongTimeText(now);
    }));
    // `now - 61` is the time at which the windows were made.
    QCOMPARE(hidden.front()->Clock().Date()->Caption(), ShortDateText(now - 61));
    QVERIFY(!hidden.front()->Widget());
}

void TestStartup::selectionWindowDesign() {
    // The window must be active, not just visible, for the focus and Tab checks further down.
    QVERIFY(showAndActivate(*Auswahl));
    QWidget* w = Auswahl->Widget();
    QCOMPARE(w->objectName(), QStringLiteral("TAuswahl"));
    QCOMPARE(w->pos(), QPoint(200, 108));
    QCOMPARE(w->size(), QSize(536, 348));
    auto* box = child<QGroupBox>(*Auswahl, "GroupBox1");
    QCOMPARE(box->title(), QStringLiteral("Anzahl der Spieler"));
    QCOMPARE(box->geometry(), QRect(120, 32, 185, 249));
    QCOMPARE(child<QLabel>(*Auswahl, "Label1")->pos(), QPoint(344, 320));
    QCOMPARE(child<QLabel>(*Auswahl, "Label2")->pos(), QPoint(440, 320));
    QCOMPARE(child<QLabel>(*Auswahl, "Label1")->text(), ShortDateText(now));

    QStringList buttons;
    for (int k = 1; k <= 7; ++k) {
        auto* button = child<QPushButton>(*Auswahl, qPrintable(QStringLiteral("Button%1").arg(k)));
        QCOMPARE(button->parentWidget(), box);
        // Rows are 32 pixels apart: Button1 lies at y = 24 and Button7 at 24 + 32 * 6 = 216,
        // ending at 241 inside the box's height of 249.
        QCOMPARE(button->geometry(), QRect(8, 24 + 32 * (k - 1), 169, 25));
        QVERIFY(!button->autoDefault() && !button->isDefault());
        buttons << button->text();
    }
    const QStringList captions = {"3 bis 4 Spieler",  "5 bis 6 Spieler",   "7 bis 8 Spieler",
                                  "9 bis 10 Spieler", "11 bis 12 Spieler", "13 bis 14 Spieler",
                                  "15 bis 16 Spieler"};
    QCOMPARE(buttons, captions);
    QCOMPARE(tabChain(w), (QStringList{"Button1", "Button2", "Button3", "Button4", "Button5",
                                       "Button6", "Button7"}));
    // Tab on the last button has to wrap round to the first.
    child(*Auswahl, "Button7")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Button1"));

    // Resizing moves nothing.
    w->resize(900, 700);
    QCOMPARE(box->geometry(), QRect(120, 32, 185, 249));
}

void TestStartup::rangeButtonOpensANewRegistrationWindow_data() {
    QTest::addColumn<int>("button");
    // The upper end of the range, which is the new window's group size: 2 * button + 2, so button
    // 4 gives 10.
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("caption");
    QTest::addRow("3 bis 4") << 1 << 4 << "3 bis 4 Spieler";
    QTest::addRow("9 bis 10") << 4 << 10 << "9 bis 10 Spieler";
    QTest::addRow("15 bis 16") << 7 << 16 << "15 bis 16 Spieler";
}

void TestStartup::rangeButtonOpensANewRegistrationWindow() {
    QFETCH(int, button);
    QFETCH(int, n);
    QFETCH(QString, caption);
    QVERIFY(showAndActivate(*Auswahl));
    // Moves the time away from that of the start-up windows, so the caption checked below shows
    // that the new window read the clock when it was made.
    now += 600; // some minutes after start-up
    QTest::mouseClick(Auswahl->RangeButton(button)->Widget(), Qt::LeftButton);

    // The new window belongs to Auswahl and not to the application, so the application's own list
    // must not contain it.
    RegistrationWindow* shown = onlyOwned<RegistrationWindow>(*Auswahl);
    QVERIFY(shown);
    QCOMPARE(shown->GroupSize(), n);
    QVERIFY(shown->Visible());
    QCOMPARE(shown->Widget()->windowTitle(), caption);
    QCOMPARE(shown->Clock().Time()->Caption(), LongTimeText(now));
    QVERIFY(!Auswahl->Visible());
    QCOMPARE(visibleWindows(), QStringList{caption});
    // A new instance, not the hidden one from start-up.
    for (TComponent* c : Application->Components())
        QVERIFY(c != shown);
}

void TestStartup::twoQueuedSpacesOpenOneWindow() {
    QVERIFY(showAndActivate(*Auswahl));
    QWidget* button = Auswahl->RangeButton(5)->Widget();
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
    QTest::keyClick(button, Qt::Key_Space); // arrives after the window was hidden
    RegistrationWindow* shown = onlyOwned<RegistrationWindow>(*Auswahl);
    QVERIFY(shown);
    // The confirm below stores the bye, which the next test's start-up windows would show:
    // "Namen löschen", in the window shown again, empties the slots at the end.
    const auto emptied = qScopeGuard([shown] {
        // Runs on an early return too, as a failed check leaves the function. The window still
        // exists then, because cleanup() comes later.
        shown->Show();
        shown->Button(2)->Click();
    });

    QVERIFY(QTest::qWaitForWindowActive(shown->Widget()));
    QWidget* confirm = shown->Button(1)->Widget();
    confirm->setFocus();
    QTest::keyClick(confirm, Qt::Key_Space);
    QTest::keyClick(confirm, Qt::Key_Space);
    // The second space must not make a second pairing window; the registration window owns the one
    // that the first space opened.
    QCOMPARE(ownedOf<PairingWindow>(*shown).size(), std::size_t(1));
    QCOMPARE(visibleWindows(), QStringList{"Paarungen"});
}

// Regression, issue 14: under ja_JP.eucJP the date read "2026ǯ12��18��", its bytes taken as UTF-8.
void TestStartup::clockGarbledInEucJp() {
    // A locale whose character set is not UTF-8: its bytes must not be read as UTF-8.
    std::tm local = {};
    // std::tm counts years from 1900 and months from 0, so these are 126 and 11.
    local.tm_year = 2026 - 1900;
    local.tm_mon = 12 - 1;
    local.tm_mday = 18;
    local.tm_hour = 14;
    local.tm_min = 5;
    local.tm_sec = 9;
    // Lets mktime find out whether summer time applies, so that 14:05:09 stays the local time when
    // it is converted back.
    local.tm_isdst = -1;
    const std::time_t t = std::mktime(&local);
    // Copied into a string, since the next setlocale call may overwrite the buffer this one
    // returns.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    QVERIFY2(std::setlocale(LC_ALL, "ja_JP.eucJP"),
             "the locale ja_JP.eucJP is not generated (scripts/deps --test does it)");
    const QString date = ShortDateText(t);
    const QString time = LongTimeText(t);
    // Restored before the comparisons: a failing QCOMPARE returns at once and would leave the
    // process in the Japanese locale.
    std::setlocale(LC_ALL, before.c_str());
    // glibc's formats for ja_JP: %x is "%Y年%m月%d日", %X is "%H時%M分%S秒".
    QCOMPARE(date, QStringLiteral("2026年12月18日"));
    QCOMPARE(time, QStringLiteral("14時05分09秒"));
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
