// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "forms/pairingwindow.h"

// The pairing window for 15 to 16 players.
class TForm8 : public PairingWindow {
public:
    explicit TForm8(TComponent* owner);
};

extern TForm8* Form8;
