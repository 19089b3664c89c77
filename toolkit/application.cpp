// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/application.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyleFactory>
#include <QTranslator>

#include "toolkit/accessibility.h"
#include "toolkit/design.h"
#include "toolkit/desktop.h"

TApplication* const Application = new TApplication;

TApplication::TApplication()
    : TComponent(nullptr) {}

namespace {

// Look and language the layouts were drawn for: Fusion style, the design font "MS Sans Serif"
// (mapped to a metric match), Qt's own German texts.
void SetUpLookAndLanguage();

} // namespace

void TApplication::Initialize() {
    if (!QCoreApplication::instance()) {
        // Qt reads its own options from argv (-style, -reverse, ...); the program takes none.
        static int argc = 1;
        static char name[] = "tavorin";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
    SetUpLookAndLanguage();
}

void TApplication::SetTitle(const QString& title) {
    QCoreApplication::setApplicationName(title);
    Desktop::SetIconName(title);
}

void TApplication::Run() {
    if (!mainForm_ || terminated_)
        return;
    mainForm_->Show();
    QApplication::exec();
}

void TApplication::Terminate() {
    terminated_ = true;
    QCoreApplication::quit();
}

namespace {

void SetUpLookAndLanguage() {
    // The windows close themselves through the application, never by "last window closed".
    QGuiApplication::setQuitOnLastWindowClosed(false);
    InstallAccessibility();
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    QFont::insertSubstitution(QString::fromLatin1(kDesignFontFamily),
                              QStringLiteral("Liberation Sans"));
    QFont font(QString::fromLatin1(kDesignFontFamily));
    font.setPixelSize(kDesignFontPixels);
    QApplication::setFont(font);

    // Qt's own texts (key names, dialog buttons, sizes, dates, file types) in German, whatever
    // the user's locale. The clock labels follow the system's formats through the C library.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    static QTranslator* translator = nullptr;
    if (!translator) {
        translator = new QTranslator;
        if (translator->load(QLocale(QLocale::German), QStringLiteral("qtbase"),
                             QStringLiteral("_"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(translator);
    }
}

} // namespace
