// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A child process for tst_random: runs the program's own start-up, opens the registration window of
// one group size, and sends it, and after "Namen bestätigen" its pairing window, a seeded stream of
// random key presses, text input, clicks and button presses. What the windows show is checked
// as it goes; at the end the program halt ends the run.
//
//   random_child N SEED COUNT [--trace]
//
// The same arguments replay the same run; --trace prints each event to stderr first.
//
// Left out of the mix: whatever ends the program ("Abbrechen", "Beenden", Ctrl+B) or opens a
// modal dialog (Ctrl+F, Ctrl+S), since either would stop the driver; and the menu bar and Alt,
// whose popup could reach those commands.

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "app/program.h"
#include "core/nameslots.h"
#include "forms/auswahl1.h"
#include "forms/fuenfsechs1.h"
#include "forms/pairingwindow.h"
#include "forms/registrationwindow.h"
#include "shell/halt.h"
#include "tests/gui/guitest.h"
#include "tests/gui/walk.h"
#include "toolkit/application.h"
#include "toolkit/controls.h"

namespace {

// Pieces of text for typing, pasting and input-method commits: plain, German, other scripts,
// and the kinds of text that trip up text handling.
const char16_t* const kPieces[] = {
    u"a",
    u"Z",
    u"7",
    u" ",
    u"ä",
    u"ß",
    u"Jürgen",
    u"Łukasz",
    u"Dvořák",
    u"spielfrei",
    u"\t",
    u"\n",
    u"\r\n",
    u"\x01\x1b\x7f",
    u"\u200b\u200d\u2060\ufeff",
    u"\u202e\u05e9\u05dc\u05d5\u05dd",
    u"\u0645\u0631\u062d\u0628\u0627",
    u"e\u0301\u0308",
    u"\U0001f600\U0001f1e9\U0001f1ea",
    u"\U0001f469\u200d\U0001f467",
    u"\u2028\u2029",
    u"\ufffc",
};

// Keys without a modifier or with Shift. Return, Enter and Space are pressed on buttons too.
const Qt::Key kKeys[] = {
    Qt::Key_Tab,    Qt::Key_Backtab, Qt::Key_Return, Qt::Key_Enter,    Qt::Key_Space,
    Qt::Key_Escape, Qt::Key_Left,    Qt::Key_Right,  Qt::Key_Up,       Qt::Key_Down,
    Qt::Key_Home,   Qt::Key_End,     Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Backspace,
    Qt::Key_Delete, Qt::Key_Insert,  Qt::Key_F1,     Qt::Key_F2,       Qt::Key_F10,
    Qt::Key_Menu,   Qt::Key_A,
};

// With Ctrl: editing, undo and redo, and "Neu" in the 5-6 players window. Not B, F or S.
const Qt::Key kCtrlKeys[] = {Qt::Key_A,     Qt::Key_C,         Qt::Key_V,      Qt::Key_X,
                             Qt::Key_Z,     Qt::Key_Y,         Qt::Key_N,      Qt::Key_Left,
                             Qt::Key_Right, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Home};

[[noreturn]] void fail(long event, const std::string& what) {
    std::fprintf(stderr, "random_child: after event %ld: %s\n", event, what.c_str());
    std::fflush(stderr);
    std::_Exit(3);
}

class Driver {
public:
    Driver(int groupSize, unsigned seed, long count, bool trace)
        : n_(groupSize)
        , rng_(seed)
        , count_(count)
        , trace_(trace) {}

    void run() {
        registration_ = guitest::openRange(n_);
        if (!registration_)
            fail(0, "no registration window");
        enterNames();
        confirmAt_ = 1 + pick(count_ + 1); // beyond the count: the halt comes first
        for (event_ = 1; event_ <= count_; ++event_) {
            if (!pairing_ && event_ == confirmAt_)
                confirm();
            else
                randomEvent();
            QCoreApplication::processEvents();
            check();
        }
        std::printf("%d players: %ld events (%ld keys, %ld texts, %ld clicks, %ld button presses), "
                    "%s\n",
                    n_, count_, keys_, texts_, clicks_, presses_,
                    pairing_ ? qPrintable(QStringLiteral("confirmed after event %1, %2 rounds")
                                              .arg(confirmAt_)
                                              .arg(rounds_))
                             : "not confirmed");
        std::fflush(stdout);
        halt();
    }

private:
    long pick(long bound) { return std::uniform_int_distribution<long>(0, bound - 1)(rng_); }
    template <class T, std::size_t K> const T& pickOf(const T (&items)[K]) {
        return items[pick(static_cast<long>(K))];
    }

    TForm& window() const {
        return pairing_ ? static_cast<TForm&>(*pairing_) : static_cast<TForm&>(*registration_);
    }

    void note(const QString& what) const {
        if (trace_)
            std::fprintf(stderr, "%ld %s\n", event_, qPrintable(what));
    }

    // Exit commands, the menu bar, and "Namen bestätigen" before its drawn moment, so that the
    // registration window gets its share of the run.
    bool leftOut(const QWidget* w) const {
        if (!w)
            return false;
        if (pairing_)
            return w == pairing_->Button(n_)->Widget();
        if (registration_->Design().buttonCount == 3 && w == registration_->Button(3)->Widget())
            return true;
        if (w == registration_->Button(1)->Widget())
            return true;
        for (const QWidget* p = w; p; p = p->parentWidget())
            if (qobject_cast<const QMenuBar*>(p))
                return true;
        return false;
    }

    QString piece() {
        if (pick(50) == 0)
            return QString(1000 + static_cast<int>(pick(4000)), QChar(u'x'));
        return QString::fromUtf16(pickOf(kPieces));
    }

    void randomEvent() {
        const long kind = pick(100);
        typedOver_ = typedOver_ || (pairing_ && kind < 85);
        if (kind < 45)
            key();
        else if (kind < 65)
            text();
        else if (kind < 85)
            click();
        else
            button();
    }

    QWidget* keyTarget() const {
        QWidget* focus = QApplication::focusWidget();
        return focus && focus->window() == window().Widget() ? focus : window().Widget();
    }

    void key() {
        ++keys_;
        QWidget* target = keyTarget();
        const long how = pick(10);
        if (how < 4) { // one character as typed: one code point, a surrogate pair or not
            const QString p = piece();
            const QString ch = p.left(p.front().isHighSurrogate() ? 2 : 1);
            note("type " + ch);
            QTest::sendKeyEvent(QTest::Press, target, Qt::Key_unknown, ch, Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, target, Qt::Key_unknown, ch, Qt::NoModifier);
            return;
        }
        const bool ctrl = how >= 8;
        const Qt::Key k = ctrl ? pickOf(kCtrlKeys) : pickOf(kKeys);
        const Qt::KeyboardModifiers mods =
            ctrl ? Qt::ControlModifier : (pick(4) == 0 ? Qt::ShiftModifier : Qt::NoModifier);
        const bool pressesButton = k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space;
        if (pressesButton && leftOut(target)) {
            note("skip key on a button left out");
            return;
        }
        note(QStringLiteral("key %1 mods %2").arg(k, 0, 16).arg(mods.toInt(), 0, 16));
        QTest::keyClick(target, k, mods);
    }

    void text() {
        ++texts_;
        QWidget* target = keyTarget();
        const QString t = piece();
        if (pick(3) == 0) { // pasted
            note(QStringLiteral("paste %1 chars").arg(t.size()));
            QGuiApplication::clipboard()->setText(t);
            QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
        } else { // committed by an input method
            note(QStringLiteral("commit %1 chars").arg(t.size()));
            QInputMethodEvent commit;
            commit.setCommitString(t);
            QApplication::sendEvent(target, &commit);
        }
    }

    void click() {
        ++clicks_;
        // Half the clicks at any point of the window, half on one of its controls.
        QWidget* top = window().Widget();
        QWidget* target = top;
        QPoint local(static_cast<int>(pick(top->width())), static_cast<int>(pick(top->height())));
        if (pick(2) == 0) {
            if (QWidget* hit = top->childAt(local)) {
                local = hit->mapFrom(top, local);
                target = hit;
            }
        } else {
            const auto controls = top->findChildren<QWidget*>(QRegularExpression(".+"));
            target = controls.at(pick(controls.size()));
            local = QPoint(static_cast<int>(pick(target->width())),
                           static_cast<int>(pick(target->height())));
        }
        if (leftOut(target) || !target->isVisible()) {
            note("skip click on a control left out");
            return;
        }
        const long how = pick(10);
        note(QStringLiteral("click %1 at %2,%3 how %4")
                 .arg(target->objectName())
                 .arg(local.x())
                 .arg(local.y())
                 .arg(how));
        if (how < 7)
            QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, local);
        else if (how < 9)
            QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, local);
        else
            QTest::mouseClick(target, Qt::LeftButton, Qt::ShiftModifier, local);
    }

    void button() {
        ++presses_;
        if (pairing_) {
            const int round = 1 + static_cast<int>(pick(n_ - 1));
            press(pairing_->Button(round), "round");
            return;
        }
        if (pick(5) != 0) // clearing too often would leave little to see
            return;
        if (auto* withMenu = dynamic_cast<Tfuenfsechs*>(registration_)) {
            note("Neu");
            withMenu->Neu1Click();
            expectCleared();
        } else {
            press(registration_->Button(2), "Namen löschen");
            expectCleared();
        }
        enterNames();
    }

    // Distinct names in every field, as an organiser enters them before the random edits, so
    // that a pairing window showing the wrong name cannot hide behind equal ones.
    void enterNames() {
        if (!guitest::fillNames(*registration_,
                                [](int k) { return QStringLiteral("Spieler %1").arg(k); }))
            fail(event_, "a name did not arrive");
    }

    // "Namen bestätigen" by one of the ways a user has.
    void confirm() {
        TButton* button = registration_->Button(1);
        switch (pick(3)) {
        case 0:
            press(button, "Namen bestätigen");
            break;
        case 1:
            note("click Namen bestätigen");
            QTest::mouseClick(button->Widget(), Qt::LeftButton);
            break;
        default:
            note("Space on Namen bestätigen");
            button->Widget()->setFocus(Qt::TabFocusReason);
            QTest::keyClick(button->Widget(), Qt::Key_Space);
        }
        typedOver_ = false;
    }

    void press(TButton* button, const char* what) {
        note(QStringLiteral("press %1 (%2)").arg(button->Caption(), QString::fromUtf8(what)));
        button->Click();
        typedOver_ = false;
    }

    void expectCleared() const {
        for (int k = 1; k <= n_; ++k)
            if (!registration_->NameField(k)->Text().isEmpty() ||
                !TheNameSlots().Read(n_, k).empty())
                fail(event_, "field or slot " + std::to_string(k) + " kept a name on clearing");
    }

    // After every event: one window shown, and the pairing window showing the slots' names.
    void check() {
        if (Auswahl->Visible())
            fail(event_, "Auswahl is shown again");
        if (!pairing_) {
            if (guitest::ownedOf<PairingWindow>(*registration_).empty()) {
                if (!registration_->Visible())
                    fail(event_, "the registration window was hidden without confirming");
                return;
            }
            if (event_ != confirmAt_)
                fail(event_, "confirmed by an event that left it out");
            checkStoredNames();
        }
        const auto pairings = guitest::ownedOf<PairingWindow>(*registration_);
        if (pairings.size() != 1)
            fail(event_, std::to_string(pairings.size()) + " pairing windows");
        pairing_ = pairings.front();
        if (registration_->Visible() || !pairing_->Visible())
            fail(event_, "the pairing window is not the one window shown");
        checkRound();
    }

    void checkStoredNames() const {
        for (int k = 1; k <= n_; ++k) {
            std::string typed = registration_->NameField(k)->Text().toStdString();
            if (k == n_ && typed.empty())
                typed = kByeName;
            if (TheNameSlots().Read(n_, k) != typed)
                fail(event_, "slot " + std::to_string(k) + " differs from its field");
        }
    }

    // The heading names the round; the fields show its boards unless input reached the window
    // since the last round press, which may have typed over them.
    void checkRound() {
        const QString heading = pairing_->Heading()->Caption();
        const int round = heading.section(QLatin1Char('.'), 0, 0).toInt();
        if (round < 1 || round >= n_ || heading != QStringLiteral("%1. Runde").arg(round))
            fail(event_, "heading " + heading.toStdString());
        rounds_ += round != lastRound_;
        lastRound_ = round;
        if (typedOver_)
            return;
        const auto names = TheNameSlots().NamesOfRound(n_, round);
        for (std::size_t b = 0; b < names.size(); ++b)
            if (pairing_->BoardField(int(2 * b + 1))->Text().toStdString() != names[b].White ||
                pairing_->BoardField(int(2 * b + 2))->Text().toStdString() != names[b].Black)
                fail(event_, "board " + std::to_string(b + 1) + " of round " +
                                 std::to_string(round) + " shows other names");
    }

    void halt() {
        note("halt");
        if (pairing_)
            pairing_->Button(n_)->Click(); // "Beenden"
        else if (auto* withMenu = dynamic_cast<Tfuenfsechs*>(registration_))
            withMenu->Beenden1Click();
        else
            registration_->Button(3)->Click(); // "Abbrechen"
        fail(event_, "the halt returned");
    }

    const int n_;
    std::mt19937 rng_;
    const long count_;
    const bool trace_;
    long event_ = 0;
    RegistrationWindow* registration_ = nullptr;
    PairingWindow* pairing_ = nullptr;
    long keys_ = 0, texts_ = 0, clicks_ = 0, presses_ = 0;
    long confirmAt_ = 0, rounds_ = 0;
    int lastRound_ = 0;
    bool typedOver_ = false;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 4 || !isGroupSize(std::atoi(argv[1])))
        return 2;
    const int n = std::atoi(argv[1]);
    const auto seed = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 0));
    const long count = std::atol(argv[3]);
    const bool trace = argc > 4 && std::strcmp(argv[4], "--trace") == 0;

    Driver driver(n, seed, count, trace);
    RunProgram([&driver] {
        QObject::connect(qApp, &QCoreApplication::aboutToQuit,
                         [] { fail(-1, "the event loop ended"); });
        QTimer::singleShot(0, qApp, [&driver] { driver.run(); });
    });
}
