// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "dialogs.h"

#include <QComboBox>
#include <QFileDialog>

#include <vector>

namespace {

// Held for the whole run, so that no dialog is ever destroyed and none writes its state.
std::vector<QFileDialog*>& keptDialogs() {
    static auto* dialogs = new std::vector<QFileDialog*>;
    return *dialogs;
}

QStringList descriptions(const QString& filter) {
    QStringList out;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i];
    return out;
}

QStringList qtNameFilters(const QString& filter) {
    // Qt takes the patterns from the text in brackets, and "*.*" would hide names without a
    // dot; the shown descriptions are put back into the combo box afterwards.
    QStringList out;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        const qsizetype bracket = description.lastIndexOf(QLatin1Char('('));
        if (bracket >= 0)
            description.truncate(bracket);
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns)
            if (pattern.trimmed() == QLatin1String("*.*"))
                pattern = QStringLiteral("*");
        out << description.simplified() + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                   QLatin1Char(')');
    }
    return out;
}

} // namespace

TFileDialog::TFileDialog(TComponent* owner, Kind kind, const QString& filter)
    : TComponent(owner)
    , kind_(kind)
    , filter_(filter) {}

bool TFileDialog::Execute() {
    if (!dialog_) {
        dialog_ = new QFileDialog;
        keptDialogs().push_back(dialog_);
        // First, so that every later setting applies to the widget-based dialog.
        dialog_->setOption(QFileDialog::DontUseNativeDialog);
        if (kind_ == Kind::Open) {
            dialog_->setAcceptMode(QFileDialog::AcceptOpen);
            dialog_->setFileMode(QFileDialog::AnyFile);
        } else {
            dialog_->setAcceptMode(QFileDialog::AcceptSave);
            dialog_->setOption(QFileDialog::DontConfirmOverwrite);
        }
        dialog_->setNameFilters(qtNameFilters(filter_));
        if (auto* combo = dialog_->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
            const QStringList shown = descriptions(filter_);
            for (int i = 0; i < combo->count() && i < shown.size(); ++i)
                combo->setItemText(i, shown[i]);
        }
    }
    const bool chosen = dialog_->exec() == QDialog::Accepted;
    fileName_ = chosen ? dialog_->selectedFiles().value(0) : QString();
    return chosen;
}
