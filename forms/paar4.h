// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "forms/pairingwindow.h"

// The pairing window for 9 to 10 players.
class TForm6 : public PairingWindow {
public:
    explicit TForm6(TComponent* owner);
};

extern TForm6* Form6;
