// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/startup.h"

#include "forms/auswahl1.h"
#include "forms/dreivier1.h"
#include "forms/dreizehnvierzehn1.h"
#include "forms/elfzwoelf1.h"
#include "forms/fuenfsechs1.h"
#include "forms/fuenfzehnsechzehn1.h"
#include "forms/neunzehn1.h"
#include "forms/paar.h"
#include "forms/paar1.h"
#include "forms/paar2.h"
#include "forms/paar3.h"
#include "forms/paar4.h"
#include "forms/paar5.h"
#include "forms/paar6.h"
#include "forms/siebenacht1.h"
#include "toolkit/application.h"

// Hands the form variables to the application one call at a time. RunProgram calls this after
// Application->Initialize() and before the event loop, and its afterStart hook relies on the
// windows made here.
void CreateStartupWindows() {
    Application->CreateForm(Auswahl);
    // Seven pairs follow, a worded name and then a numbered one, so 1 + 7 * 2 = 15 calls; the
    // pairs do not run in order of size.
    Application->CreateForm(elfzwoelf);
    Application->CreateForm(Form2);
    Application->CreateForm(dreivier);
    Application->CreateForm(Form3);
    Application->CreateForm(fuenfsechs);
    Application->CreateForm(Form4);
    Application->CreateForm(siebenacht);
    Application->CreateForm(Form5);
    Application->CreateForm(neunzehn);
    Application->CreateForm(Form6);
    Application->CreateForm(dreizehnvierzehn);
    Application->CreateForm(Form7);
    Application->CreateForm(fuenfzehnsechzehn);
    Application->CreateForm(Form8);
}
