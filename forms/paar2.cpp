// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/paar2.h"

TForm4* Form4 = nullptr;

TForm4::TForm4(TComponent* owner)
    : PairingWindow(owner, PairingDesignFor(6)) {}
