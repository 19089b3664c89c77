// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "application.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyleFactory>
#include <QTranslator>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "accessibility.h"
#include "design.h"
#include "desktop.h"

TApplication* const Application = new TApplication;

TApplication::TApplication()
    : TComponent(nullptr) {}

namespace {

// What Qt accepts as a runtime folder without creating or changing anything: a directory of
// this user's, not a symbolic link, with mode 0700.
bool usableRuntimeDir(const char* path) {
    struct stat st = {};
    return path && path[0] == '/' && ::lstat(path, &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid() && (st.st_mode & 07777) == 0700;
}

// The Qt application asks for the runtime folder while it starts (to look for a sandbox's
// marker file in it), and without a usable XDG_RUNTIME_DIR it creates $TMPDIR/runtime-USER.
// The program writes nothing, so it points Qt at a usable folder that exists already: the
// session's own, or a home folder that is private (as Debian 12 makes them).
void avoidRuntimeDirCreation() {
    const char* given = std::getenv("XDG_RUNTIME_DIR");
    if (usableRuntimeDir(given))
        return;
    const char* home = std::getenv("HOME");
    const std::string session = "/run/user/" + std::to_string(::geteuid());
    for (const char* candidate : {session.c_str(), home})
        if (usableRuntimeDir(candidate)) {
            // libICE looks for the session manager's cookies in the runtime folder when one
            // is set: keep them where it would have looked.
            if (!std::getenv("ICEAUTHORITY") && (given || home))
                ::setenv("ICEAUTHORITY",
                         given ? (std::string(given) + "/ICEauthority").c_str()
                               : (std::string(home) + "/.ICEauthority").c_str(),
                         1);
            ::setenv("XDG_RUNTIME_DIR", candidate, 1);
            return;
        }
}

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
        avoidRuntimeDirCreation();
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
