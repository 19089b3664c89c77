// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/dreivier1.h"

// Supplies the design for group size 4; all other behaviour comes from RegistrationWindow.
Tdreivier* dreivier = nullptr;

Tdreivier::Tdreivier(TComponent* owner)
    : RegistrationWindow(owner, RegistrationDesignFor(4)) {}
