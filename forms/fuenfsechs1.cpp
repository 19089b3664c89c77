// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/fuenfsechs1.h"

#include "core/nameslots.h"
#include "shell/halt.h"
#include "toolkit/dialogs.h"
#include "toolkit/menus.h"

// Builds the registration window for group size 6 and gives it a file menu. The menu objects and
// dialogs are created in the initialiser list, then the constructor body links the items, binds
// their handlers and attaches the menu. Neu empties both the stored names and the input fields,
// the two file entries just run their dialogs, and Beenden goes to the program halt.
Tfuenfsechs* fuenfsechs = nullptr;

// Members are initialised in the order the header declares them, not in the order written here.
// MainMenu1 must therefore stay declared before Datei1, and Datei1 before its items, since each is
// passed to the constructors of those below it.
Tfuenfsechs::Tfuenfsechs(TComponent* owner)
    : RegistrationWindow(owner, RegistrationDesignFor(6))
    , MainMenu1(new TMainMenu(*this, QStringLiteral("MainMenu1")))
    , Datei1(new TMenuItem(MainMenu1, QStringLiteral("Datei1"), QStringLiteral("&Datei")))
    , Neu1(new TMenuItem(Datei1, QStringLiteral("Neu1"), QStringLiteral("&Neu"),
                         QKeySequence(Qt::CTRL | Qt::Key_N),
                         QStringLiteral("Alle Werte in der Datei löschen")))
    , N1(new TMenuItem(Datei1, QStringLiteral("N1"), QStringLiteral("-")))
    , ffnen1(new TMenuItem(Datei1, QStringLiteral("ffnen1"), QStringLiteral("Ö&ffnen"),
                           QKeySequence(Qt::CTRL | Qt::Key_F), QStringLiteral("Datei öffnen")))
    , Speichernunter1(new TMenuItem(Datei1, QStringLiteral("Speichernunter1"),
                                    QStringLiteral("&Speichern unter"),
                                    QKeySequence(Qt::CTRL | Qt::Key_S),
                                    QStringLiteral("Datei unter einem anderen Namen speichern")))
    , N2(new TMenuItem(Datei1, QStringLiteral("N2"), QStringLiteral("-")))
    , Beenden1(new TMenuItem(Datei1, QStringLiteral("Beenden1"), QStringLiteral("&Beenden"),
                             QKeySequence(Qt::CTRL | Qt::Key_B), QStringLiteral("Datei beenden")))
    , OpenDialog1(new TOpenDialog(this, QStringLiteral("Alle Dateien (*.*)|*.*|"
                                                       "Brevon Dateien (*.brv)|*.brv")))
    , SaveDialog1(new TSaveDialog(this, QStringLiteral("Alle Dateien  (*.*)|*.*|"
                                                       "Brevon Dateien  (*.brv)|*.brv"))) {
    MainMenu1->Add(Datei1);
    // The entries are added in this order. N1 and N2, captioned "-", stand between the groups and
    // get no click handler.
    for (TMenuItem* item : {Neu1, N1, ffnen1, Speichernunter1, N2, Beenden1})
        Datei1->Add(item);
    Neu1->OnClick = Bind(this, &Tfuenfsechs::Neu1Click);
    ffnen1->OnClick = Bind(this, &Tfuenfsechs::ffnen1Click);
    Speichernunter1->OnClick = Bind(this, &Tfuenfsechs::Speichernunter1Click);
    Beenden1->OnClick = Bind(this, &Tfuenfsechs::Beenden1Click);
    SetMenu(MainMenu1);
}

void Tfuenfsechs::Neu1Click() {
    // Store and fields hold the names separately. Clearing the fields alone would leave the old
    // names in the store for the pairing window to read.
    TheNameSlots().Clear(GroupSize());
    clearFields();
}

// No file format exists: whatever is chosen or cancelled, nothing is read or written.
void Tfuenfsechs::ffnen1Click() {
    OpenDialog1->Execute();
}

void Tfuenfsechs::Speichernunter1Click() {
    SaveDialog1->Execute();
}

void Tfuenfsechs::Beenden1Click() {
    ProgramHalt();
}
