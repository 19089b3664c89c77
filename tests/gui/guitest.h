// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Helpers for the in-process window tests, on Qt's offscreen platform.

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <vector>

#include "toolkit/application.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"

namespace guitest {

// Like QTest::keyClicks, which asserts on non-ASCII text in Qt 6.4: one key event per character.
inline void typeText(QWidget* widget, const QString& text) {
    for (const QChar ch : text) {
        QTest::sendKeyEvent(QTest::KeyAction::Press, widget, Qt::Key_unknown, QString(ch),
                            Qt::NoModifier);
        QTest::sendKeyEvent(QTest::KeyAction::Release, widget, Qt::Key_unknown, QString(ch),
                            Qt::NoModifier);
    }
}

template <class W = QWidget> W* child(const TForm& form, const char* name) {
    return form.Widget() ? form.Widget()->findChild<W*>(QString::fromLatin1(name)) : nullptr;
}

// The object names the Tab key visits, starting from the window's first tab stop.
inline QStringList tabChain(QWidget* window) {
    QStringList names;
    QWidget* w = window->nextInFocusChain();
    for (int guard = 0; w != window && guard < 200; ++guard, w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window))
            names << w->objectName();
    return names;
}

// The windows (or other components) of type T that owner owns, in creation order.
template <class T> std::vector<T*> ownedOf(const TComponent& owner) {
    std::vector<T*> found;
    for (TComponent* c : owner.Components())
        if (auto* t = dynamic_cast<T*>(c))
            found.push_back(t);
    return found;
}

// The one T that owner owns, or null if it owns none or several.
template <class T> T* onlyOwned(const TComponent& owner) {
    const std::vector<T*> found = ownedOf<T>(owner);
    return found.size() == 1 ? found.front() : nullptr;
}

inline bool showAndActivate(TForm& form) {
    form.Show();
    return QTest::qWaitForWindowActive(form.Widget());
}

} // namespace guitest
