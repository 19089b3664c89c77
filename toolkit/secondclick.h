// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A double-click on a button that shows a window would press, with its second click, whatever
// lies under the pointer in the new window. Each window has one guard: while a button of the
// window handles a mouse click, the guard holds the press that began it; a window shown by
// that click drops the next press that the platform would pair with it, and its release.

#include <QPointF>
#include <QtGlobal>

#include <optional>

class QEvent;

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
    bool Drop(const QEvent* event);

private:
    std::optional<Press> clicking_;
    std::optional<Press> openedBy_; // the press of the click that showed the window
    bool dropRelease_ = false;
};
