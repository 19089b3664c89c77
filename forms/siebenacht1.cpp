// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/siebenacht1.h"

// Fixes this window to the eight-player row of the registration table; RegistrationWindow does the
// rest.
Tsiebenacht* siebenacht = nullptr;

Tsiebenacht::Tsiebenacht(TComponent* owner)
    : RegistrationWindow(owner, RegistrationDesignFor(8)) {}
