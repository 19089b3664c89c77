// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/dialogs.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMimeDatabase>
#include <QTreeView>

#include <algorithm>

#include "toolkit/desktop.h"

namespace {

// Qt's own provider reads the start of each file whose name does not reveal its type, to
// guess the type from the content; a dialog that only offers names has no business there.
class NameOnlyIconProvider : public QFileIconProvider {
public:
    using QFileIconProvider::icon;

    QIcon icon(const QFileInfo& info) const override {
        if (info.isRoot())
            return icon(Drive);
        return icon(info.isDir() ? Folder : File);
    }

    QString type(const QFileInfo& info) const override {
        if (!info.isFile())
            return QFileIconProvider::type(info); // folders and the like: from stat alone
        const QMimeType mime =
            QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
        return mime.comment().isEmpty() ? mime.name() : mime.comment();
    }
};

// Qt writes sizes and dates in the system's locale, not in the program's German one.
class GermanDetails : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        if (index.column() == 1 && !files->isDir(source))
            return QLocale().formattedDataSize(files->size(source));
        if (index.column() == 3)
            return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        return QIdentityProxyModel::data(index, role);
    }
};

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

TFileDialog::~TFileDialog() = default;

void TFileDialog::create() {
    Desktop::KeepQtSettingsAway();
    iconProvider_ = std::make_unique<NameOnlyIconProvider>();
    dialog_ = std::make_unique<QFileDialog>();
    // First, so that every later setting applies to the widget-based dialog.
    dialog_->setOption(QFileDialog::DontUseNativeDialog);
    // No new folder, no rename, no delete.
    dialog_->setOption(QFileDialog::ReadOnly);
    dialog_->setIconProvider(iconProvider_.get());
    dialog_->setProxyModel(new GermanDetails(dialog_.get()));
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
    // Qt makes the type column too narrow for most German descriptions.
    if (auto* details = dialog_->findChild<QTreeView*>(QStringLiteral("treeView"))) {
        const QFontMetrics metrics = details->fontMetrics();
        int width = 0;
        for (const char* sample : {"Einfaches Textdokument", "Verzeichnis"})
            width = std::max(width, metrics.horizontalAdvance(QString::fromUtf8(sample)));
        details->header()->resizeSection(2, width + 2 * metrics.averageCharWidth());
    }
}

bool TFileDialog::Execute() {
    if (!dialog_)
        create();
    const bool chosen = dialog_->exec() == QDialog::Accepted;
    // The name field's completion list is a window of its own, which Qt leaves open, holding
    // the keyboard, when the dialog closes while it shows.
    for (QCompleter* completer : dialog_->findChildren<QCompleter*>())
        if (QAbstractItemView* popup = completer->popup(); popup->isVisible())
            popup->hide();
    fileName_ = chosen ? dialog_->selectedFiles().value(0) : QString();
    return chosen;
}
