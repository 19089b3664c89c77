// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startup.h"

#include "application.h"
#include "auswahl1.h"
#include "dreivier1.h"
#include "dreizehnvierzehn1.h"
#include "elfzwoelf1.h"
#include "fuenfsechs1.h"
#include "fuenfzehnsechzehn1.h"
#include "neunzehn1.h"
#include "paar.h"
#include "paar1.h"
#include "paar2.h"
#include "paar3.h"
#include "paar4.h"
#include "paar5.h"
#include "paar6.h"
#include "siebenacht1.h"

void CreateStartupWindows() {
    Application->CreateForm(Auswahl);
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
