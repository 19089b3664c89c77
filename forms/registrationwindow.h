// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The seven registration windows share one rule: one name field per draw number, two heading
// lines, "Namen bestätigen", "Namen löschen" and "Abbrechen", and the clock. They differ only
// in their row of kRegistrationDesigns; the classes Tdreivier ... Tfuenfzehnsechzehn pick it,
// and groupwindows.h says which class serves which group size. The 5-6 players window has a
// file menu in place of the last two buttons.

#include <array>
#include <vector>

#include "shell/clock.h"
#include "toolkit/form.h"

class TButton;
class TEdit;
class TLabel;

struct RegistrationDesign {
    // The short instruction "Spielernamen nach Reihenfolge" or the long "Bitte Spielernamen
    // ...", which moves the heading and the buttons left.
    enum class Heading { Short, Long };

    const char* className;
    int groupSize;
    const char* caption;
    int left, top, width, height; // outer frame
    std::array<int, 16> fieldTops;
    Heading heading;
    int buttonCount; // 1 where a menu takes the place of "Namen löschen" and "Abbrechen"
    int dateLeft, timeLeft, clockTop;
    // In the Tab order, the fields from this number on follow the buttons; 0: none do.
    int fieldsAfterButtons;
};

const RegistrationDesign& RegistrationDesignFor(int groupSize);

class RegistrationWindow : public TForm {
public:
    const RegistrationDesign& Design() const { return design_; }
    int GroupSize() const { return design_.groupSize; }

    TEdit* NameField(int k) const { return fields_.at(k - 1); } // 1 ... N
    TButton* Button(int k) const { return buttons_.at(k - 1); } // 1 ... button count
    const ClockLabels& Clock() const { return clock_; }

protected:
    RegistrationWindow(TComponent* owner, const RegistrationDesign& design);
    void clearFields();

private:
    void FormCreate();
    void Timer1Timer();
    void Button1Click(); // "Namen bestätigen"
    void Button2Click(); // "Namen löschen"
    void Button3Click(); // "Abbrechen"

    const RegistrationDesign& design_;
    std::vector<TEdit*> fields_;
    std::vector<TButton*> buttons_;
    TLabel* label1_;
    TLabel* label2_;
    ClockLabels clock_;
};
