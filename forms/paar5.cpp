// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/paar5.h"

TForm7* Form7 = nullptr;

TForm7::TForm7(TComponent* owner)
    : PairingWindow(owner, PairingDesignFor(14)) {}
