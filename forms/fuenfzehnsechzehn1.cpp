// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/fuenfzehnsechzehn1.h"

// Supplies the design for group size 16, the largest in kGroupSizes; all other behaviour comes
// from RegistrationWindow.
Tfuenfzehnsechzehn* fuenfzehnsechzehn = nullptr;

Tfuenfzehnsechzehn::Tfuenfzehnsechzehn(TComponent* owner)
    : RegistrationWindow(owner, RegistrationDesignFor(16)) {}
