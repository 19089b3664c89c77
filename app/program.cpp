// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's whole start-up, its event loop and its end, for the entry and for the drivers
// of tests and benchmarks, so that they all run the same sequence.

#include "program.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QMessageLogContext>
#include <QPixmap>
#include <QResource>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <unistd.h>
#include <vector>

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

// Qt's messages while it starts are held back until it is up, or until it gives up: when the
// reason is that no display could be reached, the one German line says it all. Qt may report
// from its own threads too (the X event reader), hence the lock.
struct HeldMessage {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
};
std::mutex heldLock;
bool holding = true;
std::vector<HeldMessage> held;
bool noDisplay = false;

void pass(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (standardHandler)
        standardHandler(type, context, message);
}

const char* orNull(const QByteArray& s) {
    return s.isNull() ? nullptr : s.constData();
}

void releaseHeldMessages() {
    std::vector<HeldMessage> release;
    {
        const std::lock_guard lock(heldLock);
        holding = false;
        release.swap(held);
    }
    for (const HeldMessage& m : release)
        pass(m.type,
             QMessageLogContext(orNull(m.file), m.line, orNull(m.function), orNull(m.category)),
             m.text);
}

void onQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        // Printed here, not by Qt's handler, which would abort.
        bool sayNoDesktop = false;
        {
            const std::lock_guard lock(heldLock);
            sayNoDesktop = noDisplay;
        }
        if (sayNoDesktop) {
            std::fputs(kNoDesktop, stderr);
        } else {
            releaseHeldMessages();
            QString line = qFormatLogMessage(type, context, message);
            if (!line.endsWith(u'\n'))
                line += u'\n';
            std::fputs(qPrintable(line), stderr);
        }
        ::_exit(1);
    }
    {
        const std::lock_guard lock(heldLock);
        if (holding) {
            // The X11 plugin's own word that the X server cannot be reached.
            if (qstrcmp(context.category, "qt.qpa.xcb") == 0 &&
                message.startsWith(QLatin1String("could not connect to display")))
                noDisplay = true;
            held.push_back(
                {type, context.file, context.function, context.category, context.line, message});
            return;
        }
    }
    pass(type, context, message);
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

void RunProgram(const std::function<void()>& afterStart) {
    InstallSignalHalt();

    // The windows open at their designed places, which a native Wayland client cannot ask
    // for; XWayland can.
    if (!explicitPlatform()) {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) {
            std::fputs(kNoDesktop, stderr);
            std::exit(1);
        }
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    standardHandler = qInstallMessageHandler(onQtMessage);

    Application->Initialize();
    releaseHeldMessages();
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
