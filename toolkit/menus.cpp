// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "form.h"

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
        QObject::connect(action, &QAction::triggered, action, [item] {
            if (item->OnClick)
                item->OnClick();
        });
    }
}

TMainMenu::TMainMenu(TForm& form, const QString& name)
    : TComponent(&form)
    , name_(name) {}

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
    return bar;
}
