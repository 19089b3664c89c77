// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Shaping a text with HarfBuzz is most of what setting a field's text costs, and texts written
// in letters below the combining marks (U+0300) need nothing of it but kerning, which the
// design font never had. A window skips shaping for its controls; a field showing any other
// text (other scripts, combining marks, joiners, emoji) is shaped as usual. Qt's own switch
// for this also leaves Arabic unjoined, so the choice is made here, per text.

#include <QFont>
#include <QString>
#include <QWidget>

#include <algorithm>

inline void ShapeOnlyIfNeeded(QWidget* widget, const QString& text) {
    const bool needed =
        std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x0300; });
    QFont font = widget->font();
    const int strategy = font.styleStrategy();
    const int wanted =
        needed ? strategy & ~QFont::PreferNoShaping : strategy | QFont::PreferNoShaping;
    if (wanted == strategy)
        return;
    font.setStyleStrategy(QFont::StyleStrategy(wanted));
    widget->setFont(font);
}
