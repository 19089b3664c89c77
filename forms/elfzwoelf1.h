// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "forms/registrationwindow.h"

// The registration window for 11 to 12 players.
class Telfzwoelf : public RegistrationWindow {
public:
    explicit Telfzwoelf(TComponent* owner);
};

extern Telfzwoelf* elfzwoelf;
