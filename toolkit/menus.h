// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A window's main menu: a menu bar of items, each with an "&" access key in its caption, an
// optional shortcut and a hint. A caption of "-" is a separator line.

#include <QKeySequence>
#include <QString>

#include <vector>

#include "toolkit/component.h"

class QMenu;
class QMenuBar;
class QWidget;
class TForm;

class TMenuItem : public TComponent {
public:
    TMenuItem(TComponent* owner, const QString& name, const QString& caption,
              QKeySequence shortcut = {}, const QString& hint = {});

    QString Name() const { return name_; }
    QString Caption() const { return caption_; }
    // Held, shown nowhere: there is no status line.
    QString Hint() const { return hint_; }
    void Add(TMenuItem* item) { items_.push_back(item); }

    TNotifyEvent OnClick;

private:
    friend class TMainMenu;
    void fill(QMenu* menu);

    QString name_;
    QString caption_;
    QKeySequence shortcut_;
    QString hint_;
    std::vector<TMenuItem*> items_;
};

class TMainMenu : public TComponent {
public:
    TMainMenu(TForm& form, const QString& name);

    void Add(TMenuItem* item) { items_.push_back(item); }

    // The menu bar, made when the window is first shown.
    QMenuBar* createMenuBar(QWidget* window);

private:
    QString name_;
    std::vector<TMenuItem*> items_;
};
