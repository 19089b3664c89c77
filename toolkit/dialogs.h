#pragma once

// File open and save dialogs, with filters written "description|pattern|description|...".
//
// Qt's dialog writes its state to the user's Qt settings whenever it is destroyed, so a dialog
// is made on its first use and never destroyed: a run that shows no dialog writes nothing.

#include <QString>
#include <QStringList>

#include "component.h"

class QFileDialog;

class TFileDialog : public TComponent {
public:
    QString Filter() const { return filter_; }
    // Shows the dialog modally; true if the user chose a file.
    bool Execute();
    // The dialog once it has been made, for tests.
    QFileDialog* Dialog() const { return dialog_; }
    QString FileName() const { return fileName_; }

    // Qt's name filters for a filter string, and the descriptions as written.
    static QStringList QtNameFilters(const QString& filter);
    static QStringList Descriptions(const QString& filter);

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
