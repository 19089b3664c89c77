// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/elfzwoelf1.h"

// Supplies the design for group size 12; all other behaviour comes from RegistrationWindow.
Telfzwoelf* elfzwoelf = nullptr;

Telfzwoelf::Telfzwoelf(TComponent* owner)
    : RegistrationWindow(owner, RegistrationDesignFor(12)) {}
