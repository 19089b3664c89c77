// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/registrationwindow.h"

#include <stdexcept>

#include "core/nameslots.h"
#include "forms/groupwindows.h"
#include "forms/pairingwindow.h"
#include "shell/halt.h"
#include "toolkit/controls.h"

namespace {

using Heading = RegistrationDesign::Heading;

// clang-format off
const std::array<RegistrationDesign, 7> kRegistrationDesigns{{
    {.className = "Tdreivier", .groupSize = 4, .caption = "3 bis 4 Spieler",
     .left = 200, .top = 108, .width = 544, .height = 375,
     .fieldTops = {32, 72, 112, 152},
     .heading = Heading::Short, .buttonCount = 3,
     .dateLeft = 320, .timeLeft = 424, .clockTop = 312, .fieldsAfterButtons = 0},
    {.className = "Tfuenfsechs", .groupSize = 6, .caption = "5 bis 6 Spieler",
     .left = 200, .top = 108, .width = 544, .height = 374,
     .fieldTops = {32, 72, 112, 152, 192, 232},
     .heading = Heading::Short, .buttonCount = 1,
     .dateLeft = 320, .timeLeft = 424, .clockTop = 312, .fieldsAfterButtons = 5},
    {.className = "Tsiebenacht", .groupSize = 8, .caption = "7 bis 8 Spieler",
     .left = 200, .top = 108, .width = 544, .height = 380,
     .fieldTops = {24, 64, 104, 144, 184, 224, 264, 304},
     .heading = Heading::Long, .buttonCount = 3,
     .dateLeft = 328, .timeLeft = 432, .clockTop = 316, .fieldsAfterButtons = 8},
    {.className = "Tneunzehn", .groupSize = 10, .caption = "9 bis 10 Spieler",
     .left = 200, .top = 108, .width = 544, .height = 439,
     .fieldTops = {24, 64, 104, 144, 184, 224, 264, 304, 343, 383},
     .heading = Heading::Long, .buttonCount = 3,
     .dateLeft = 328, .timeLeft = 440, .clockTop = 391, .fieldsAfterButtons = 0},
    {.className = "Telfzwoelf", .groupSize = 12, .caption = "11 bis 12 Spieler",
     .left = 200, .top = 51, .width = 544, .height = 524,
     .fieldTops = {24, 64, 104, 144, 184, 224, 264, 304, 344, 384, 424, 464},
     .heading = Heading::Long, .buttonCount = 3,
     .dateLeft = 328, .timeLeft = 432, .clockTop = 472, .fieldsAfterButtons = 0},
    {.className = "Tdreizehnvierzehn", .groupSize = 14, .caption = "13 bis 14 Spieler",
     .left = 201, .top = 40, .width = 575, .height = 502,
     .fieldTops = {24, 56, 88, 120, 152, 184, 216, 248, 279, 311, 343, 375, 408, 440},
     .heading = Heading::Long, .buttonCount = 3,
     .dateLeft = 328, .timeLeft = 432, .clockTop = 447, .fieldsAfterButtons = 13},
    {.className = "Tfuenfzehnsechzehn", .groupSize = 16, .caption = "15 bis 16 Spieler",
     .left = 200, .top = 1, .width = 544, .height = 565,
     .fieldTops = {24, 56, 88, 120, 152, 184, 216, 248, 279, 311, 343, 375, 408, 440, 472, 504},
     .heading = Heading::Long, .buttonCount = 3,
     .dateLeft = 328, .timeLeft = 432, .clockTop = 519, .fieldsAfterButtons = 13},
}};
// clang-format on

} // namespace

// Searches the table for an exact match, so the odd sizes have no row: 10 finds Tneunzehn, 9
// throws. The reference points into a constant table with static lifetime, which lets a window
// keep it as design_ instead of copying the row.
const RegistrationDesign& RegistrationDesignFor(int groupSize) {
    for (const RegistrationDesign& d : kRegistrationDesigns)
        if (d.groupSize == groupSize)
            return d;
    throw std::invalid_argument("no registration window for group size " +
                                std::to_string(groupSize));
}

namespace {

// Shares its index with clicks in the constructor: caption i belongs to handler i, so both must
// change together. A row with buttonCount 1 uses the first entry only.
const char* const kButtonCaptions[] = {"Namen bestätigen", "Namen löschen", "Abbrechen"};

// Where the heading's two lines and the buttons stand, for each instruction.
struct HeadingLayout {
    const char* firstLine;
    int left;          // both lines and the buttons
    int secondLineTop; // the first line is at 56
    int firstButtonTop;
    int buttonWidth;
};

// clang-format off
const HeadingLayout kShortHeading{.firstLine = "Spielernamen nach Reihenfolge",
                                  .left = 184, .secondLineTop = 96,
                                  .firstButtonTop = 144, .buttonWidth = 113};
// The first line ends in a blank, and the constructor adds another when it joins both lines for
// the screen reader; simplified() folds the two into one.
const HeadingLayout kLongHeading{.firstLine = "Bitte Spielernamen nach Reihenfolge ",
                                 .left = 160, .secondLineTop = 104,
                                 .firstButtonTop = 152, .buttonWidth = 121};
// clang-format on

const HeadingLayout& layoutOf(const RegistrationDesign& design) {
    return design.heading == Heading::Long ? kLongHeading : kShortHeading;
}

} // namespace

// Builds the controls from one table row. The row is kept by reference and must outlive the
// window. The initializers read the parameter design rather than members, and clock_ creates its
// labels and timer here, before the body binds the timer.
RegistrationWindow::RegistrationWindow(TComponent* owner, const RegistrationDesign& design)
    : TForm(owner)
    , design_(design)
    , label1_(new TLabel(*this, QStringLiteral("Label1"), {layoutOf(design).left, 56},
                         QString::fromLatin1(layoutOf(design).firstLine)))
    , label2_(new TLabel(*this, QStringLiteral("Label2"),
                         {layoutOf(design).left, layoutOf(design).secondLineTop},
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
    // k is the draw number and counts from 1, while fieldTops and fields_ count from 0. fieldTops
    // has 16 entries in each row; a smaller group leaves the rest zero, and stopping at n keeps
    // those from being used.
    for (int k = 1; k <= n; ++k) {
        auto* field = new TEdit(*this, QStringLiteral("Edit%1").arg(k),
                                {16, design.fieldTops[k - 1], 121, 21});
        field->SetAccessibleName(QStringLiteral("Spieler %1").arg(k));
        fields_.push_back(field);
    }

    const HeadingLayout& layout = layoutOf(design);
    using Click = void (RegistrationWindow::*)();
    static constexpr Click clicks[] = {&RegistrationWindow::Button1Click,
                                       &RegistrationWindow::Button2Click,
                                       &RegistrationWindow::Button3Click};
    // Buttons stand 40 apart: with the long heading at 152, 192 and 232, with the short one at
    // 144, 184 and 224. buttonCount may not exceed 3, the length of both kButtonCaptions and
    // clicks.
    for (int i = 0; i < design.buttonCount; ++i) {
        auto* button =
            new TButton(*this, QStringLiteral("Button%1").arg(i + 1),
                        {layout.left, layout.firstButtonTop + 40 * i, layout.buttonWidth, 25},
                        QString::fromUtf8(kButtonCaptions[i]));
        button->OnClick = Bind(this, clicks[i]);
        buttons_.push_back(button);
    }

    // Fields before the buttons, the buttons, then the fields that follow them.
    const int after = design.fieldsAfterButtons ? design.fieldsAfterButtons : n + 1;
    // after is the number of the first field behind the buttons, so after - 1 fields come first.
    // With 14 players and fieldsAfterButtons 13 the order is fields 1 to 12, the three buttons,
    // fields 13 and 14. A 0 in the row became n + 1, which puts every field in front and leaves
    // the last range empty.
    std::vector<TControl*> order(fields_.begin(), fields_.begin() + (after - 1));
    order.insert(order.end(), buttons_.begin(), buttons_.end());
    order.insert(order.end(), fields_.begin() + (after - 1), fields_.end());
    SetTabOrder(std::move(order));

    // A close from the window system would otherwise leave a running program with no window.
    OnCloseRequest = ProgramHalt;
    // The tick goes through the window to clock_.Tick(). The destructor of ClockLabels removes
    // this handler again, so no tick reaches a clock that is gone.
    clock_.Timer()->OnTimer = Bind(this, &RegistrationWindow::Timer1Timer);
    OnCreate = Bind(this, &RegistrationWindow::FormCreate);
}

// Runs on the creation event, after the constructor has bound it; until then neither label has
// been given a date or time.
void RegistrationWindow::FormCreate() {
    clock_.Fill();
}

// Renews the time only, so the date stays as FormCreate set it.
void RegistrationWindow::Timer1Timer() {
    clock_.Tick();
}

// Hands the names over and moves on to the pairings. The steps depend on their order: the names
// must be stored before the pairing window is made.
void RegistrationWindow::Button1Click() {
    // Position in the vector is the draw number less one: field 1 goes to index 0. Empty fields
    // are passed on as empty strings, so later names keep their place and the count is always the
    // group size.
    std::vector<std::string> names;
    for (TEdit* field : fields_)
        names.push_back(field->Text().toStdString());
    // The pairing window reads the slots while it is being built, for its button descriptions, and
    // again in its creation event for round 1. Names stored later would be missing from both.
    TheNameSlots().StoreRegistration(GroupSize(), names);

    // This window becomes the owner of the pairing window. Both use the same group size, so the
    // round lookup addresses the slots just filled.
    NewPairingWindow(GroupSize(), this)->Show();
    Close();
}

// Empties the fields on screen and the stored names of this group size; other sizes are not
// addressed.
void RegistrationWindow::Button2Click() {
    clearFields();
    TheNameSlots().Clear(GroupSize());
}

// Does not return: ProgramHalt destroys the application's components and exits, so nothing that
// uses this window may follow the call.
void RegistrationWindow::Button3Click() {
    ProgramHalt();
}

// Touches the fields only; stored names stay until Clear is called, as Button2Click does.
void RegistrationWindow::clearFields() {
    for (TEdit* field : fields_)
        field->SetText(QString());
}
