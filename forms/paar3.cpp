// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/paar3.h"

TForm5* Form5 = nullptr;

TForm5::TForm5(TComponent* owner)
    : PairingWindow(owner, PairingDesignFor(8)) {}
