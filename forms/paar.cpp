// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/paar.h"

TForm2* Form2 = nullptr;

TForm2::TForm2(TComponent* owner)
    : PairingWindow(owner, PairingDesignFor(12)) {}
