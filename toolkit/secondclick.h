// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A double-click on a button that shows a window would press, with its second click, whatever
// lies under the pointer in the new window. Each window has one guard: while a button of the
// window handles a mouse click, the guard holds the press that began it; a window shown by
// that click drops the next press that the platform would pair with it, and its release.

#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointF>
#include <QStyleHints>

#include <optional>

class SecondClickGuard {
public:
    struct Press {
        quint64 time; // the event's own clock: the X server's for real input
        QPointF at;   // global position
    };

    // For as long as a button of the guard's window handles the click that press began.
    class Clicking {
    public:
        Clicking(SecondClickGuard& guard, Press press)
            : guard_(guard)
            , outer_(guard.clicking_) {
            guard.clicking_ = press;
        }
        ~Clicking() { guard_.clicking_ = outer_; }
        Clicking(const Clicking&) = delete;
        Clicking& operator=(const Clicking&) = delete;

    private:
        SecondClickGuard& guard_;
        std::optional<Press> outer_;
    };

    const std::optional<Press>& ClickInProgress() const { return clicking_; }

    // The window is shown: by the click whose press is given, or by anything else.
    void Shown(const std::optional<Press>& openedBy) {
        openedBy_ = openedBy;
        dropRelease_ = false;
    }

    // Sees the window's mouse input before any widget does, focus included; true drops it.
    bool Drop(const QEvent* event) {
        switch (event->type()) {
        case QEvent::MouseButtonRelease:
            if (!dropRelease_)
                return false;
            dropRelease_ = false;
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
                openedBy_.reset();
                return false;
            }
            if (event->type() == QEvent::MouseButtonPress)
                dropRelease_ = true;
            return true;
        }
        default:
            return false;
        }
    }

private:
    std::optional<Press> clicking_;
    std::optional<Press> openedBy_; // the press of the click that showed the window
    bool dropRelease_ = false;
};
