// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "forms/pairingwindow.h"

// The pairing window for 3 to 4 players.
class TForm3 : public PairingWindow {
public:
    explicit TForm3(TComponent* owner);
};

extern TForm3* Form3;
