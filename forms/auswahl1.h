// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The selection window, the program's main window: one button per range of the player count.
// A button opens a new registration window for its range and hides this window for good.

#include <vector>

#include "shell/clock.h"
#include "toolkit/form.h"

class TButton;
class TGroupBox;

class TAuswahl : public TForm {
public:
    explicit TAuswahl(TComponent* owner);

    TGroupBox* GroupBox1;
    // Range button k (1 ... 7): 3 to 4 players ... 15 to 16 players.
    TButton* RangeButton(int k) const { return buttons_.at(k - 1); }
    const ClockLabels& Clock() const { return clock_; }

private:
    void FormCreate();
    void Timer1Timer();
    void Button1Click() { openRange(1); }
    void Button2Click() { openRange(2); }
    void Button3Click() { openRange(3); }
    void Button4Click() { openRange(4); }
    void Button5Click() { openRange(5); }
    void Button6Click() { openRange(6); }
    void Button7Click() { openRange(7); }

    void openRange(int k);

    std::vector<TButton*> buttons_;
    ClockLabels clock_;
};

extern TAuswahl* Auswahl;
