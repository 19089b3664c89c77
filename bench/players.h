// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Sixteen player names for the scripted runs, with the letters German names bring (umlauts, ß)
// and a few from further afield, so the text paths see more than ASCII.

#include <QString>

inline QString PlayerName(int k) { // 1 ... 16
    static const char* const names[16] = {
        "Jürgen Bäumer", "Bärbel Strauß", "Björn Öztürk", "Łukasz Dvořák",
        "Ute Groß",      "Günther Weiß",  "Maren Köhler", "Dieter Fuß",
        "Anke Schäfer",  "Jörg Müller",   "Käthe Brandt", "Ömer Yılmaz",
        "Heike Süß",     "Rüdiger Loew",  "Søren Åberg",  "Iris Nußbaum",
    };
    return QString::fromUtf8(names[k - 1]);
}
