// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/neunzehn1.h"

// Fixes this window to the ten-player row of the registration table; RegistrationWindow does the
// rest.
Tneunzehn* neunzehn = nullptr;

Tneunzehn::Tneunzehn(TComponent* owner)
    : RegistrationWindow(owner, RegistrationDesignFor(10)) {}
