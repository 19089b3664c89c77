// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "forms/pairingwindow.h"

// The pairing window for 5 to 6 players.
class TForm4 : public PairingWindow {
public:
    explicit TForm4(TComponent* owner);
};

extern TForm4* Form4;
