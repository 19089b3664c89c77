// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "forms/pairingwindow.h"

// The pairing window for 13 to 14 players.
class TForm7 : public PairingWindow {
public:
    explicit TForm7(TComponent* owner);
};

extern TForm7* Form7;
