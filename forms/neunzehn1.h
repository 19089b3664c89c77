// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "forms/registrationwindow.h"

// The registration window for 9 to 10 players.
class Tneunzehn : public RegistrationWindow {
public:
    explicit Tneunzehn(TComponent* owner);
};

extern Tneunzehn* neunzehn;
