// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/paar6.h"

TForm8* Form8 = nullptr;

TForm8::TForm8(TComponent* owner)
    : PairingWindow(owner, PairingDesignFor(16)) {}
