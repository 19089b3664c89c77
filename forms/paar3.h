// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "forms/pairingwindow.h"

// The pairing window for 7 to 8 players.
class TForm5 : public PairingWindow {
public:
    explicit TForm5(TComponent* owner);
};

extern TForm5* Form5;
