// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The seven pairing windows share one rule: board b of the round shown stands in board fields
// 2b-1 (White) and 2b (Black), a heading names the round, one button per round and "Beenden"
// below. They differ only in their row of kPairingDesigns; the classes TForm2 ... TForm8 pick it,
// and groupwindows.h says which class serves which group size.

#include <array>
#include <vector>

#include "form.h"

class TButton;
class TEdit;
class TLabel;

struct PairingDesign {
    const char* className;
    int groupSize;
    int left, top, width, height; // outer frame
    int headingLeft, headingTop;
    int firstButtonRowTop;
    int firstTabStopField; // board fields from this number on are tab stops; 0: none
};

extern const std::array<PairingDesign, 7> kPairingDesigns;
const PairingDesign& PairingDesignFor(int groupSize);

class PairingWindow : public TForm {
public:
    const PairingDesign& Design() const { return design_; }
    int GroupSize() const { return design_.groupSize; }

    TLabel* Heading() const { return heading_; }
    TEdit* BoardField(int k) const { return fields_.at(k - 1); } // 1 ... N
    TButton* Button(int k) const { return buttons_.at(k - 1); }  // 1 ... N, N is "Beenden"

    // Buttons 1 ... N-1 show their round; button N ends the program.
    void ButtonClick(int k);

protected:
    PairingWindow(TComponent* owner, const PairingDesign& design);

private:
    void FormCreate();
    void fillBoards(int round);

    const PairingDesign& design_;
    TLabel* heading_;
    std::vector<TEdit*> fields_;
    std::vector<TButton*> buttons_;
};
