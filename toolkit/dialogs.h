// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// File open and save dialogs, with filters written "description|pattern|description|...".
//
// They only let the user pick a name: they read no file, neither the chosen one nor those they
// list, read and write no settings, and cannot create, rename or delete anything. A dialog
// gets its Qt widgets on its first use and is destroyed with its window.

#include <QString>

#include <memory>

#include "toolkit/component.h"

class QFileDialog;
class QFileIconProvider;

class TFileDialog : public TComponent {
public:
    ~TFileDialog() override;

    // Shows the dialog modally; true if the user chose a file.
    bool Execute();
    // The file chosen at the last Execute(), or empty if it was cancelled.
    QString FileName() const { return fileName_; }

protected:
    enum class Kind { Open, Save };
    TFileDialog(TComponent* owner, Kind kind, const QString& filter);

private:
    void create();

    Kind kind_;
    QString filter_;
    QString fileName_;
    // Outlives the dialog, whose file system model asks it from a thread of its own.
    std::unique_ptr<QFileIconProvider> iconProvider_;
    std::unique_ptr<QFileDialog> dialog_;
};

class TOpenDialog : public TFileDialog {
public:
    TOpenDialog(TComponent* owner, const QString& filter)
        : TFileDialog(owner, Kind::Open, filter) {}
};

class TSaveDialog : public TFileDialog {
public:
    TSaveDialog(TComponent* owner, const QString& filter)
        : TFileDialog(owner, Kind::Save, filter) {}
};
