#pragma once

// Helpers for the in-process window tests, on Qt's offscreen platform.

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include "application.h"
#include "controls.h"
#include "form.h"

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

inline bool showAndActivate(TForm& form) {
    form.Show();
    return QTest::qWaitForWindowActive(form.Widget());
}

} // namespace guitest
