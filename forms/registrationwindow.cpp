// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "registrationwindow.h"

#include <stdexcept>

#include "application.h"
#include "controls.h"
#include "halt.h"
#include "nameslots.h"
#include "paar.h"
#include "paar1.h"
#include "paar2.h"
#include "paar3.h"
#include "paar4.h"
#include "paar5.h"
#include "paar6.h"

// clang-format off
const std::array<RegistrationDesign, 7> kRegistrationDesigns{{
    {"Tdreivier", "dreivier1", 4, "3 bis 4 Spieler", 200, 108, 544, 375,
     {32, 72, 112, 152}, false, 3, 320, 424, 312, 0, CreateFormOf<TForm3>},
    {"Tfuenfsechs", "fuenfsechs1", 6, "5 bis 6 Spieler", 200, 108, 544, 374,
     {32, 72, 112, 152, 192, 232}, false, 1, 320, 424, 312, 5, CreateFormOf<TForm4>},
    {"Tsiebenacht", "siebenacht1", 8, "7 bis 8 Spieler", 200, 108, 544, 380,
     {24, 64, 104, 144, 184, 224, 264, 304}, true, 3, 328, 432, 316, 8, CreateFormOf<TForm5>},
    {"Tneunzehn", "neunzehn1", 10, "9 bis 10 Spieler", 200, 108, 544, 439,
     {24, 64, 104, 144, 184, 224, 264, 304, 343, 383}, true, 3, 328, 440, 391, 0, CreateFormOf<TForm6>},
    {"Telfzwoelf", "elfzwoelf1", 12, "11 bis 12 Spieler", 200, 51, 544, 524,
     {24, 64, 104, 144, 184, 224, 264, 304, 344, 384, 424, 464}, true, 3, 328, 432, 472, 0,
     CreateFormOf<TForm2>},
    {"Tdreizehnvierzehn", "dreizehnvierzehn1", 14, "13 bis 14 Spieler", 201, 40, 575, 502,
     {24, 56, 88, 120, 152, 184, 216, 248, 279, 311, 343, 375, 408, 440}, true, 3,
     328, 432, 447, 13, CreateFormOf<TForm7>},
    {"Tfuenfzehnsechzehn", "fuenfzehnsechzehn1", 16, "15 bis 16 Spieler", 200, 1, 544, 565,
     {24, 56, 88, 120, 152, 184, 216, 248, 279, 311, 343, 375, 408, 440, 472, 504}, true, 3,
     328, 432, 519, 13, CreateFormOf<TForm8>},
}};
// clang-format on

const RegistrationDesign& RegistrationDesignFor(int groupSize) {
    for (const RegistrationDesign& d : kRegistrationDesigns)
        if (d.groupSize == groupSize)
            return d;
    throw std::invalid_argument("no registration window for group size " +
                                std::to_string(groupSize));
}

namespace {

const char* const kButtonCaptions[] = {"Namen bestätigen", "Namen löschen", "Abbrechen"};

} // namespace

RegistrationWindow::RegistrationWindow(TComponent* owner, const RegistrationDesign& design)
    : TForm(owner)
    , design_(design)
    , label1_(new TLabel(*this, QStringLiteral("Label1"), {design.longHeading ? 160 : 184, 56},
                         design.longHeading ? QStringLiteral("Bitte Spielernamen nach Reihenfolge ")
                                            : QStringLiteral("Spielernamen nach Reihenfolge")))
    , label2_(new TLabel(*this, QStringLiteral("Label2"),
                         {design.longHeading ? 160 : 184, design.longHeading ? 104 : 96},
                         QStringLiteral("der Auslosung eingeben :")))
    , clock_(*this, "Label3", "Label4", design.dateLeft, design.timeLeft, design.clockTop) {
    SetDesign(QString::fromLatin1(design.className), QString::fromUtf8(design.caption),
              {design.left, design.top}, {design.width, design.height});
    label1_->SetFont(kHeadingFontPixels, true);
    label2_->SetFont(kHeadingFontPixels, true);
    // The heading is the window's instruction; a screen reader says it when the window opens.
    SetAccessibleDescription(
        (label1_->Caption() + QLatin1Char(' ') + label2_->Caption()).simplified());

    const int n = design.groupSize;
    for (int k = 1; k <= n; ++k) {
        auto* field = new TEdit(*this, QStringLiteral("Edit%1").arg(k),
                                {16, design.fieldTops[k - 1], 121, 21});
        field->SetAccessibleName(QStringLiteral("Spieler %1").arg(k));
        fields_.push_back(field);
    }

    const bool wide = design.longHeading;
    const TNotifyEvent handlers[] = {Bind(this, &RegistrationWindow::Button1Click),
                                     Bind(this, &RegistrationWindow::Button2Click),
                                     Bind(this, &RegistrationWindow::Button3Click)};
    for (int i = 0; i < design.buttonCount; ++i) {
        auto* button =
            new TButton(*this, QStringLiteral("Button%1").arg(i + 1),
                        {wide ? 160 : 184, (wide ? 152 : 144) + 40 * i, wide ? 121 : 113, 25},
                        QString::fromUtf8(kButtonCaptions[i]));
        button->OnClick = handlers[i];
        buttons_.push_back(button);
    }

    // Fields before the buttons, the buttons, then the fields that follow them.
    const int after = design.fieldsAfterButtons ? design.fieldsAfterButtons : n + 1;
    std::vector<TControl*> order(fields_.begin(), fields_.begin() + (after - 1));
    order.insert(order.end(), buttons_.begin(), buttons_.end());
    order.insert(order.end(), fields_.begin() + (after - 1), fields_.end());
    SetTabOrder(std::move(order));

    // A close from the window system would otherwise leave a running program with no window.
    OnCloseRequest = ProgramHalt;
    FormCreate();
}

void RegistrationWindow::FormCreate() {
    clock_.Fill();
}

void RegistrationWindow::Button1Click() {
    std::vector<std::string> names;
    for (TEdit* field : fields_)
        names.push_back(field->Text().toStdString());
    TheNameSlots().StoreRegistration(GroupSize(), names);

    TForm* pairing = design_.createPairing(this);
    pairing->Show();
    Close();
}

void RegistrationWindow::Button2Click() {
    clearFields();
    TheNameSlots().Clear(GroupSize());
}

void RegistrationWindow::Button3Click() {
    ProgramHalt();
}

void RegistrationWindow::clearFields() {
    for (TEdit* field : fields_)
        field->SetText(QString());
}
