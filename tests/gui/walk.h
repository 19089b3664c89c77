// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// One tournament's walk in process, for the drivers that run the whole program: open a range
// in the selection window, fill the names, confirm, press a round. Each step returns the window
// it leads to, or null where it did not get there.

#include <QString>
#include <QTest>

#include <functional>

#include "forms/auswahl1.h"
#include "forms/pairingwindow.h"
#include "forms/registrationwindow.h"
#include "tests/gui/guitest.h"

namespace guitest {

// As TButton::Click() presses a button, or as a mouse click on it.
enum class Press { Click, Mouse };

inline void press(TButton* button, Press how) {
    if (how == Press::Mouse)
        QTest::mouseClick(button->Widget(), Qt::LeftButton);
    else
        button->Click();
}

// The selection window's button for group size N: "3 bis 4 Spieler" (Button1) for 4, and so
// on to "15 bis 16 Spieler" (Button7) for 16.
inline TButton* rangeButton(int groupSize) {
    return Auswahl->RangeButton(groupSize / 2 - 1);
}

// The registration window that the range button for group size N showed.
inline RegistrationWindow* openRange(int groupSize, Press how = Press::Click) {
    press(rangeButton(groupSize), how);
    auto* r = onlyOwned<RegistrationWindow>(*Auswahl);
    return r && r->GroupSize() == groupSize && r->Visible() ? r : nullptr;
}

// Field k gets name(k), for k = 1 ... N: set, or clicked into and typed key by key. Whether
// every name arrived.
enum class Fill { Set, Typed };

inline bool fillNames(RegistrationWindow& r, const std::function<QString(int)>& name,
                      Fill how = Fill::Set) {
    for (int k = 1; k <= r.GroupSize(); ++k) {
        TEdit* field = r.NameField(k);
        if (how == Fill::Typed) {
            QTest::mouseClick(field->Widget(), Qt::LeftButton);
            typeText(field->Widget(), name(k));
        } else {
            field->SetText(name(k));
        }
        if (field->Text() != name(k))
            return false;
    }
    return true;
}

// "Namen bestätigen": the pairing window it showed in place of the registration window.
inline PairingWindow* confirmNames(RegistrationWindow& r, Press how = Press::Click) {
    press(r.Button(1), how);
    auto* p = onlyOwned<PairingWindow>(r);
    return p && p->Visible() && !r.Visible() ? p : nullptr;
}

// Round button k; whether the heading then names round k.
inline bool pressRound(PairingWindow& p, int round, Press how = Press::Click) {
    press(p.Button(round), how);
    return p.Heading()->Caption() == QStringLiteral("%1. Runde").arg(round);
}

} // namespace guitest
