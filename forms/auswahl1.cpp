// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/auswahl1.h"

#include "core/berger.h"
#include "forms/groupwindows.h"
#include "forms/registrationwindow.h"
#include "toolkit/controls.h"

// Builds the selection window and turns a button press into the registration window for that
// player range. Button k, its handler and its group size share one position in their lists, so the
// order of kGroupSizes decides what each button opens.
TAuswahl* Auswahl = nullptr;

TAuswahl::TAuswahl(TComponent* owner)
    : TForm(owner)
    , GroupBox1(new TGroupBox(*this, QStringLiteral("GroupBox1"), {120, 32, 185, 249},
                              QStringLiteral("Anzahl der Spieler")))
    , clock_(*this, "Label1", "Label2", 344, 440, 320) {
    SetDesign(QStringLiteral("TAuswahl"), QStringLiteral("Auswahl"), {200, 108}, {544, 375});
    using Click = void (TAuswahl::*)();
    static constexpr Click clicks[] = {&TAuswahl::Button1Click, &TAuswahl::Button2Click,
                                       &TAuswahl::Button3Click, &TAuswahl::Button4Click,
                                       &TAuswahl::Button5Click, &TAuswahl::Button6Click,
                                       &TAuswahl::Button7Click};
    // A group size added without a handler stops the build here instead of letting the loop read
    // past clicks.
    static_assert(std::size(clicks) == std::size(kGroupSizes));
    // k counts from 1 for the names, k - 1 indexes the lists: k = 3 makes Button3 for group size
    // 8, at top 24 + 64 = 88.
    for (int k = 1; k <= int(std::size(kGroupSizes)); ++k) {
        const RegistrationDesign& range = RegistrationDesignFor(kGroupSizes[k - 1]);
        auto* button =
            new TButton(*this, QStringLiteral("Button%1").arg(k), {8, 24 + 32 * (k - 1), 169, 25},
                        QString::fromUtf8(range.caption), GroupBox1);
        button->OnClick = Bind(this, clicks[k - 1]);
        buttons_.push_back(button);
    }
    clock_.Timer()->OnTimer = Bind(this, &TAuswahl::Timer1Timer);
    OnCreate = Bind(this, &TAuswahl::FormCreate);
}

void TAuswahl::FormCreate() {
    clock_.Fill();
}

void TAuswahl::Timer1Timer() {
    clock_.Tick();
}

void TAuswahl::openRange(int k) {
    // The new window is owned by this one, so this one is hidden, not destroyed.
    NewRegistrationWindow(kGroupSizes[k - 1], this)->Show();
    // Through the unit's reference, by design: it names the main window, the one instance.
    Auswahl->Hide();
}
