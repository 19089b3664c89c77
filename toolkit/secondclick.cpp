// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/secondclick.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>

bool SecondClickGuard::Drop(const QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        if (!dropRelease_)
            return false;
        dropRelease_ = false;
        // Forgetting the press only now, not when the second press was dropped, lets a
        // double-click event that follows that press be dropped as well.
        openedBy_.reset(); // one second click at most
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        if (!openedBy_)
            return false;
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        const QStyleHints* hints = QGuiApplication::styleHints();
        // The platform's own double-click rule: time between the presses, and distance.
        const qint64 since = qint64(mouse->timestamp()) - qint64(openedBy_->time);
        const QPointF moved = mouse->globalPosition() - openedBy_->at;
        const bool second = since <= hints->mouseDoubleClickInterval() &&
                            moved.manhattanLength() <= hints->mouseDoubleClickDistance();
        if (!second) {
            // A press too late or too far away ends the watch, and later ones pass without a test.
            openedBy_.reset();
            return false;
        }
        // Only a dropped press claims the next release; without one, releases reach the widgets.
        if (event->type() == QEvent::MouseButtonPress)
            dropRelease_ = true;
        return true;
    }
    default:
        return false;
    }
}
