// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/pairingwindow.h"

#include <QStringList>

#include <array>
#include <stdexcept>

#include "core/nameslots.h"
#include "shell/halt.h"
#include "toolkit/controls.h"

namespace {

// clang-format off
const std::array<PairingDesign, 7> kPairingDesigns{{
    //  class     N   left top  width height  heading   1st button row  tab stops from
    {"TForm3",  4, 200, 108, 544, 375,       344, 24,   72,             0},
    {"TForm4",  6, 200, 108, 544, 375,       336, 32,   96,             0},
    {"TForm5",  8, 200, 108, 544, 375,       344, 64,  120,             0},
    {"TForm6", 10, 200, 108, 544, 375,       344, 64,  144,             0},
    {"TForm2", 12, 194, 121, 544, 330,       344, 64,  176,             0},
    {"TForm7", 14, 200, 108, 544, 375,       344, 64,  200,            13},
    {"TForm8", 16, 200, 108, 544, 412,       344, 64,  224,            13},
}};
// clang-format on

} // namespace

const PairingDesign& PairingDesignFor(int groupSize) {
    for (const PairingDesign& d : kPairingDesigns)
        if (d.groupSize == groupSize)
            return d;
    throw std::invalid_argument("no pairing window for group size " + std::to_string(groupSize));
}

namespace {

QString roundText(int round) {
    return QString::number(round) + QStringLiteral(". Runde");
}

// "Brett 1: Weiß Anna, Schwarz spielfrei. Brett 2: ...", for a screen reader.
QString boardsInWords(const std::vector<NameSlots::Pairing>& boards) {
    QStringList words;
    for (std::size_t b = 0; b < boards.size(); ++b)
        words << QStringLiteral("Brett %1: Weiß %2, Schwarz %3.")
                     .arg(b + 1)
                     .arg(QString::fromStdString(boards[b].White),
                          QString::fromStdString(boards[b].Black));
    return words.join(QLatin1Char(' '));
}

} // namespace

PairingWindow::PairingWindow(TComponent* owner, const PairingDesign& design)
    : TForm(owner)
    , design_(design) {
    const int n = design.groupSize;
    SetDesign(QString::fromLatin1(design.className), QStringLiteral("Paarungen"),
              {design.left, design.top}, {design.width, design.height}, TitleBar::Bare);

    heading_ = new TLabel(*this, QStringLiteral("Label1"), {design.headingLeft, design.headingTop},
                          roundText(1));
    heading_->SetFont(kHeadingFontPixels, true);

    for (int k = 1; k <= n; ++k) {
        const int board = (k + 1) / 2;
        const bool white = k % 2 == 1;
        auto* field = new TEdit(*this, QStringLiteral("Edit%1").arg(k),
                                {white ? 8 : 136, 8 + 24 * (board - 1), 121, 21});
        field->SetTabStop(design.firstTabStopField != 0 && k >= design.firstTabStopField);
        field->SetAccessibleName(
            QStringLiteral("Brett %1 %2")
                .arg(board)
                .arg(white ? QStringLiteral("Weiß") : QStringLiteral("Schwarz")));
        fields_.push_back(field);
    }
    using Click = void (PairingWindow::*)();
    static constexpr Click clicks[] = {
        &PairingWindow::Button1Click,  &PairingWindow::Button2Click,  &PairingWindow::Button3Click,
        &PairingWindow::Button4Click,  &PairingWindow::Button5Click,  &PairingWindow::Button6Click,
        &PairingWindow::Button7Click,  &PairingWindow::Button8Click,  &PairingWindow::Button9Click,
        &PairingWindow::Button10Click, &PairingWindow::Button11Click, &PairingWindow::Button12Click,
        &PairingWindow::Button13Click, &PairingWindow::Button14Click, &PairingWindow::Button15Click,
        &PairingWindow::Button16Click};
    static_assert(int(std::size(clicks)) == kGroupSizes.back());
    for (int k = 1; k <= n; ++k) {
        const int column = (k - 1) % 4;
        const int row = (k - 1) / 4;
        auto* button = new TButton(*this, QStringLiteral("Button%1").arg(k),
                                   {8 + 88 * column, design.firstButtonRowTop + 40 * row, 75, 25},
                                   k < n ? roundText(k) : QStringLiteral("Beenden"));
        button->OnClick = Bind(this, clicks[k - 1]);
        buttons_.push_back(button);
    }

    // No close box; a close the window system sends anyway (a task bar) ends the program.
    OnCloseRequest = ProgramHalt;
    OnCreate = Bind(this, &PairingWindow::FormCreate);

    // Each round button tells its boards when it takes focus, written once here: a window that
    // is shown is made after its names were stored, and nothing stores them again while it
    // shows (the start-up windows, made over empty slots, are never shown). Orca would not
    // speak a description rewritten under focus anyway.
    for (int k = 1; k < n; ++k)
        buttons_[k - 1]->SetAccessibleDescription(boardsInWords(TheNameSlots().NamesOfRound(n, k)));
}

void PairingWindow::FormCreate() {
    // The heading keeps its designed "1. Runde".
    fillBoards(1);
}

void PairingWindow::showRoundOrEnd(int k) {
    if (k == GroupSize())
        ProgramHalt();
    heading_->SetCaption(roundText(k));
    // The design sets the heading's 14 pt at every press, the size it was laid out with.
    heading_->SetFont(kHeadingFontPixels, true);
    fillBoards(k);
    // The focused button stays the same, so a screen reader would say nothing of the change.
    Announce(roundText(k) + QStringLiteral(" angezeigt"));
}

void PairingWindow::fillBoards(int round) {
    const auto names = TheNameSlots().NamesOfRound(GroupSize(), round);
    for (std::size_t b = 0; b < names.size(); ++b) {
        fields_[2 * b]->SetText(QString::fromStdString(names[b].White));
        fields_[2 * b + 1]->SetText(QString::fromStdString(names[b].Black));
    }
}
