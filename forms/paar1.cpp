// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/paar1.h"

TForm3* Form3 = nullptr;

TForm3::TForm3(TComponent* owner)
    : PairingWindow(owner, PairingDesignFor(4)) {}
