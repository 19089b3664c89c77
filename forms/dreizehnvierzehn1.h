// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "forms/registrationwindow.h"

// The registration window for 13 to 14 players.
class Tdreizehnvierzehn : public RegistrationWindow {
public:
    explicit Tdreizehnvierzehn(TComponent* owner);
};

extern Tdreizehnvierzehn* dreizehnvierzehn;
