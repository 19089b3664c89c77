// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "forms/pairingwindow.h"

// The pairing window for 11 to 12 players.
class TForm2 : public PairingWindow {
public:
    explicit TForm2(TComponent* owner);
};

extern TForm2* Form2;
