// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Tavorin: the program entry. It takes no arguments and reads no configuration of its own.

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "application.h"
#include "halt.h"
#include "startup.h"

namespace {

const char kNoDesktop[] =
    "Tavorin braucht eine grafische Arbeitsoberfläche, aber es ist keine erreichbar.\n";

bool explicitPlatform() {
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

QtMessageHandler standardHandler = nullptr;

// Qt's only fatal message at start-up is that no display could be reached.
void onQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        std::fputs(kNoDesktop, stderr);
        ::_exit(1);
    }
    if (standardHandler)
        standardHandler(type, context, message);
}

} // namespace

int main() {
    InstallSignalHalt();

    // The windows open at their designed places, which a native Wayland client cannot ask
    // for; XWayland can.
    if (!explicitPlatform()) {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) {
            std::fputs(kNoDesktop, stderr);
            return 1;
        }
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    standardHandler = qInstallMessageHandler(onQtMessage);

    Application->Initialize();
    ListenForSignals();
    HaltWithTheDesktop();
    Application->SetTitle(QStringLiteral("Tavorin"));
    QGuiApplication::setDesktopFileName(QStringLiteral("tavorin"));
    CreateStartupWindows();
    Application->Run();
    ProgramHalt();
}
