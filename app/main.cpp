// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Tavorin: the program entry. It takes no arguments and reads no configuration of its own.

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QResource>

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

// For task bars that read the icon from the window rather than from the desktop entry. Raw
// pixels, because reading a PNG first has Qt's image reader look through its plugins: about 3 M
// instructions, more than all that the program adds to Qt's start-up.
QIcon windowIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64}) {
        // Stored uncompressed, so the image can read the pixels where they lie in the binary.
        const QResource pixels(QStringLiteral(":/icons/tavorin-%1.rgba").arg(size));
        if (pixels.compressionAlgorithm() != QResource::NoCompression ||
            pixels.size() != size * size * 4)
            continue;
        icon.addPixmap(
            QPixmap::fromImage(QImage(pixels.data(), size, size, QImage::Format_RGBA8888)));
    }
    return icon;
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
    Application->SetTitle(QStringLiteral("Tavorin"));
    QGuiApplication::setDesktopFileName(QStringLiteral("tavorin"));
    QGuiApplication::setWindowIcon(windowIcon());
    CreateStartupWindows();
    Application->Run();
    ProgramHalt();
}
