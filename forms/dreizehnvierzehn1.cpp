// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/dreizehnvierzehn1.h"

// Supplies the design for group size 14, the even size that also covers 13 players, to
// RegistrationWindow.
Tdreizehnvierzehn* dreizehnvierzehn = nullptr;

Tdreizehnvierzehn::Tdreizehnvierzehn(TComponent* owner)
    : RegistrationWindow(owner, RegistrationDesignFor(14)) {}
