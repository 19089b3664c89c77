// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "forms/registrationwindow.h"

// The registration window for 3 to 4 players.
class Tdreivier : public RegistrationWindow {
public:
    explicit Tdreivier(TComponent* owner);
};

extern Tdreivier* dreivier;
