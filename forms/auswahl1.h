// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The selection window, the program's main window: one button per range of the player count.
// A button opens a new registration window for its range and hides this window for good.

#include <vector>

#include "clock.h"
#include "form.h"

class TButton;
class TGroupBox;

class TAuswahl : public TForm {
public:
    explicit TAuswahl(TComponent* owner);

    // Range button k (1 ... 7): 3 to 4 players ... 15 to 16 players.
    void ButtonClick(int k);

    TGroupBox* GroupBox1;
    TButton* RangeButton(int k) const { return buttons_.at(k - 1); }
    const ClockLabels& Clock() const { return clock_; }

private:
    void FormCreate();

    std::vector<TButton*> buttons_;
    ClockLabels clock_;
};

extern TAuswahl* Auswahl;
