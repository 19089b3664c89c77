// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Which window class serves a group size, for registration and for pairing: the one place
// that says so. Each call makes a new window owned by owner, its creation event raised; a
// size that is not a group size (4, 6, ..., 16) throws std::invalid_argument.

class PairingWindow;
class RegistrationWindow;
class TComponent;

RegistrationWindow* NewRegistrationWindow(int groupSize, TComponent* owner);
PairingWindow* NewPairingWindow(int groupSize, TComponent* owner);
