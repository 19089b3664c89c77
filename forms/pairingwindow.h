// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The seven pairing windows share one rule: board b of the round shown stands in board fields
// 2b-1 (White) and 2b (Black), a heading names the round, one button per round and "Beenden"
// below. They differ only in their row of kPairingDesigns; the classes TForm2 ... TForm8 pick it,
// and groupwindows.h says which class serves which group size.

#include <vector>

#include "toolkit/form.h"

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

const PairingDesign& PairingDesignFor(int groupSize);

class PairingWindow : public TForm {
public:
    int GroupSize() const { return design_.groupSize; }

    TLabel* Heading() const { return heading_; }
    TEdit* BoardField(int k) const { return fields_.at(k - 1); } // 1 ... N
    TButton* Button(int k) const { return buttons_.at(k - 1); }  // 1 ... N, N is "Beenden"

protected:
    PairingWindow(TComponent* owner, const PairingDesign& design);

private:
    void FormCreate();
    // The window of N players has buttons 1 ... N of these.
    void Button1Click() { showRoundOrEnd(1); }
    void Button2Click() { showRoundOrEnd(2); }
    void Button3Click() { showRoundOrEnd(3); }
    void Button4Click() { showRoundOrEnd(4); }
    void Button5Click() { showRoundOrEnd(5); }
    void Button6Click() { showRoundOrEnd(6); }
    void Button7Click() { showRoundOrEnd(7); }
    void Button8Click() { showRoundOrEnd(8); }
    void Button9Click() { showRoundOrEnd(9); }
    void Button10Click() { showRoundOrEnd(10); }
    void Button11Click() { showRoundOrEnd(11); }
    void Button12Click() { showRoundOrEnd(12); }
    void Button13Click() { showRoundOrEnd(13); }
    void Button14Click() { showRoundOrEnd(14); }
    void Button15Click() { showRoundOrEnd(15); }
    void Button16Click() { showRoundOrEnd(16); }

    // Buttons 1 ... N-1 show their round; button N ends the program.
    void showRoundOrEnd(int k);
    void fillBoards(int round);

    const PairingDesign& design_;
    TLabel* heading_;
    std::vector<TEdit*> fields_;
    std::vector<TButton*> buttons_;
};
