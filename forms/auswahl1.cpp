// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "auswahl1.h"

#include "controls.h"
#include "dreivier1.h"
#include "dreizehnvierzehn1.h"
#include "elfzwoelf1.h"
#include "fuenfsechs1.h"
#include "fuenfzehnsechzehn1.h"
#include "neunzehn1.h"
#include "siebenacht1.h"

TAuswahl* Auswahl = nullptr;

namespace {

struct Range {
    int groupSize;
    TForm* (*create)(TComponent* owner);
};

// clang-format off
const Range kRanges[] = {
    {4,  CreateFormOf<Tdreivier>},
    {6,  CreateFormOf<Tfuenfsechs>},
    {8,  CreateFormOf<Tsiebenacht>},
    {10, CreateFormOf<Tneunzehn>},
    {12, CreateFormOf<Telfzwoelf>},
    {14, CreateFormOf<Tdreizehnvierzehn>},
    {16, CreateFormOf<Tfuenfzehnsechzehn>},
};
// clang-format on

} // namespace

TAuswahl::TAuswahl(TComponent* owner)
    : TForm(owner)
    , GroupBox1(new TGroupBox(*this, QStringLiteral("GroupBox1"), {120, 32, 185, 249},
                              QStringLiteral("Anzahl der Spieler")))
    , clock_(*this, "Label1", "Label2", 344, 440, 320) {
    SetDesign(QStringLiteral("TAuswahl"), QStringLiteral("Auswahl"), {200, 108}, {544, 375});
    for (int k = 1; k <= int(std::size(kRanges)); ++k) {
        const RegistrationDesign& range = RegistrationDesignFor(kRanges[k - 1].groupSize);
        auto* button =
            new TButton(*this, QStringLiteral("Button%1").arg(k), {8, 24 + 32 * (k - 1), 169, 25},
                        QString::fromUtf8(range.caption), GroupBox1);
        button->OnClick = [this, k] { ButtonClick(k); };
        buttons_.push_back(button);
    }
    FormCreate();
}

void TAuswahl::FormCreate() {
    clock_.Fill();
}

void TAuswahl::ButtonClick(int k) {
    TForm* registration = kRanges[k - 1].create(this);
    registration->Show();
    Auswahl->Hide();
}
