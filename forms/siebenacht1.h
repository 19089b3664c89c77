// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "forms/registrationwindow.h"

// The registration window for 7 to 8 players.
class Tsiebenacht : public RegistrationWindow {
public:
    explicit Tsiebenacht(TComponent* owner);
};

extern Tsiebenacht* siebenacht;
