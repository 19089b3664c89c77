// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "forms/registrationwindow.h"

class TMainMenu;
class TMenuItem;
class TOpenDialog;
class TSaveDialog;

// The registration window for 5 to 6 players: "Namen bestätigen" only, and a file menu that
// clears the names, shows the open and save dialogs (and does nothing with the choice), and
// ends the program.
class Tfuenfsechs : public RegistrationWindow {
public:
    explicit Tfuenfsechs(TComponent* owner);

    void Neu1Click();
    void ffnen1Click();
    void Speichernunter1Click();
    void Beenden1Click();

    TMainMenu* MainMenu1;
    TMenuItem* Datei1;
    TMenuItem* Neu1;
    TMenuItem* N1;
    TMenuItem* ffnen1;
    TMenuItem* Speichernunter1;
    TMenuItem* N2;
    TMenuItem* Beenden1;
    TOpenDialog* OpenDialog1;
    TSaveDialog* SaveDialog1;
};

extern Tfuenfsechs* fuenfsechs;
