// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// File open and save dialogs, with filters written "description|pattern|description|...".
//
// Qt's dialog writes its state to the user's Qt settings whenever it is destroyed, so a dialog
// is made on its first use and never destroyed: a run that shows no dialog writes nothing.

#include <QString>

#include "component.h"

class QFileDialog;

class TFileDialog : public TComponent {
public:
    // Shows the dialog modally; true if the user chose a file.
    bool Execute();
    // The file chosen at the last Execute(), or empty if it was cancelled.
    QString FileName() const { return fileName_; }

protected:
    enum class Kind { Open, Save };
    TFileDialog(TComponent* owner, Kind kind, const QString& filter);

private:
    Kind kind_;
    QString filter_;
    QString fileName_;
    QFileDialog* dialog_ = nullptr; // deliberately never destroyed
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
