// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's whole start-up, its event loop and its end, for the entry and for the drivers
// of tests and benchmarks, so that they all run the same sequence.

#include "app/program.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QResource>

#include "app/startup.h"
#include "shell/halt.h"
#include "toolkit/application.h"
#include "toolkit/desktop.h"

namespace {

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

void RunProgram(const std::function<void()>& afterStart) {
    InstallSignalHalt();
    Desktop::Prepare();
    Application->Initialize();
    Desktop::Started();
    ListenForSignals();
    HaltWithTheDesktop();
    Application->SetTitle(QStringLiteral("Tavorin"));
    QGuiApplication::setDesktopFileName(QStringLiteral("tavorin"));
    QGuiApplication::setWindowIcon(windowIcon());
    CreateStartupWindows();
    if (afterStart)
        afterStart();
    Application->Run();
    ProgramHalt();
}
