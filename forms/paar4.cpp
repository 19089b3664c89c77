// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/paar4.h"

TForm6* Form6 = nullptr;

TForm6::TForm6(TComponent* owner)
    : PairingWindow(owner, PairingDesignFor(10)) {}
