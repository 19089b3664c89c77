// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/menus.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <cstring>

#include "toolkit/form.h"

namespace {

// The Qt key of the Latin letter that the key with this X key code (evdev) carries on the US
// layout, or 0: where the user's layout has no Latin letters (Cyrillic, Greek), Qt matches no
// Ctrl+letter shortcut, while the platform the windows come from follows the physical key.
int latinLetterOfKey(quint32 keycode) {
    static const char rows[][14] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    static const quint32 first[] = {24, 38, 52};
    for (int row = 0; row < 3; ++row) {
        const quint32 k = keycode - first[row];
        if (keycode >= first[row] && k < std::strlen(rows[row]))
            return Qt::Key_A + (rows[row][k] - 'a');
    }
    return 0;
}

// Keys that carry no Latin letter (a Cyrillic or Greek layout) work as the Latin letter of
// their place on the US layout, where Qt would match nothing: Ctrl+key in the window triggers
// the item whose shortcut is Ctrl with that letter, Alt+key opens the menu whose access key it
// is, and in an open menu (or the menu bar that has the keyboard) the key chooses the item
// whose access key it is.
class LatinShortcuts : public QObject {
public:
    LatinShortcuts(QWidget* window, QMenuBar* bar)
        : QObject(bar)
        , window_(window)
        , bar_(bar) {
        // Installed on the application because key presses go to whichever widget has the focus,
        // not to the window. Qt drops the filter when the bar deletes this object.
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !receiver->isWidgetType())
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z)
            return false;
        const int latin = latinLetterOfKey(key->nativeScanCode());
        if (!latin)
            return false;
        auto* widget = static_cast<QWidget*>(receiver);
        if (widget == bar_ || (qobject_cast<QMenu*>(widget) && isOurs(widget)))
            return retype(widget, key, latin);
        if (widget->window() != window_)
            return false;
        const Qt::KeyboardModifiers held =
            key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (held == Qt::ControlModifier)
            return triggerShortcut(key, latin);
        if (key->modifiers() == Qt::AltModifier)
            return openMenu(latin);
        return false;
    }

private:
    bool isOurs(const QWidget* menu) const {
        for (const QObject* o = menu; o; o = o->parent())
            if (o == bar_)
                return true;
        return false;
    }

    bool triggerShortcut(const QKeyEvent* key, int latin) {
        const QKeySequence wanted(QKeyCombination(
            key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier), Qt::Key(latin)));
        for (QAction* action : bar_->findChildren<QAction*>())
            if (action->isEnabled() && action->shortcut() == wanted) {
                action->trigger();
                return true;
            }
        return false;
    }

    // The menu bar takes Alt with the Latin letter as its own key press: the menu opens with
    // its first item chosen, as by its access key.
    bool openMenu(int latin) {
        const QKeySequence wanted(QKeyCombination(Qt::AltModifier, Qt::Key(latin)));
        const QList<QAction*> items = bar_->actions();
        if (std::none_of(items.begin(), items.end(), [&](const QAction* item) {
                return item->isVisible() && QKeySequence::mnemonic(item->text()) == wanted;
            }))
            return false;
        QKeyEvent press(QEvent::KeyPress, latin, Qt::AltModifier, QString(QChar(latin).toLower()));
        QCoreApplication::sendEvent(bar_, &press);
        return true;
    }

    // An open menu, and the menu bar when the keyboard is in it, match the text of a key press
    // with their items' access keys: they get the Latin letter's.
    static bool retype(QWidget* menu, const QKeyEvent* key, int latin) {
        const Qt::KeyboardModifiers mods = key->modifiers();
        if (key->text().size() != 1 ||
            (mods != Qt::NoModifier && mods != Qt::AltModifier && mods != Qt::ShiftModifier))
            return false;
        const QString letter = QChar(latin);
        QKeyEvent press(QEvent::KeyPress, latin, mods,
                        mods == Qt::ShiftModifier ? letter : letter.toLower());
        QCoreApplication::sendEvent(menu, &press);
        return true;
    }

private:
    QWidget* window_;
    QMenuBar* bar_;
};

} // namespace

TMenuItem::TMenuItem(TComponent* owner, const QString& name, const QString& caption,
                     QKeySequence shortcut, const QString& hint)
    : TComponent(owner)
    , name_(name)
    , caption_(caption)
    , shortcut_(shortcut)
    , hint_(hint) {}

void TMenuItem::fill(QMenu* menu) {
    for (TMenuItem* item : items_) {
        if (item->caption_ == QLatin1String("-")) {
            menu->addSeparator()->setObjectName(item->name_);
            continue;
        }
        // Default window scope: another window with the same items has its own shortcuts.
        QAction* action = menu->addAction(item->caption_);
        action->setObjectName(item->name_);
        action->setShortcut(item->shortcut_);
        action->setStatusTip(item->hint_);
        // The item is held by plain pointer and must outlive the action. OnClick is read at each
        // click, so a handler may be set or replaced after the menu is built.
        QObject::connect(action, &QAction::triggered, action, [item] {
            if (item->OnClick)
                item->OnClick();
        });
    }
}

TMainMenu::TMainMenu(TForm& form, const QString& name)
    : TComponent(&form)
    , name_(name) {}

// Copies the items as they stand at the call; an item added later does not appear in this bar.
QMenuBar* TMainMenu::createMenuBar(QWidget* window) {
    auto* bar = new QMenuBar(window);
    bar->setObjectName(name_);
    bar->setNativeMenuBar(false);
    for (TMenuItem* item : items_) {
        // The caption's "&" gives the access key (Alt+letter); no second binding for it.
        QMenu* menu = bar->addMenu(item->caption_);
        menu->setObjectName(item->name_);
        item->fill(menu);
    }
    new LatinShortcuts(window, bar);
    return bar;
}
