// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "forms/registrationwindow.h"

// The registration window for 15 to 16 players.
class Tfuenfzehnsechzehn : public RegistrationWindow {
public:
    explicit Tfuenfzehnsechzehn(TComponent* owner);
};

extern Tfuenfzehnsechzehn* fuenfzehnsechzehn;
