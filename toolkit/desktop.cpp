// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/desktop.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QInputDevice>
#include <QLoggingCategory>
#include <QMessageLogContext>
#include <QPixmap>
#include <QResource>
#include <QSessionManager>
#include <QSettings>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "toolkit/x11.h"

namespace {

struct IceConnection;

const char kNoDesktop[] =
    "Tavorin braucht eine grafische Arbeitsoberfläche, aber es ist keine erreichbar.\n";
// A Wayland session without XWayland: the user sits in a desktop, so the line names what is
// missing and the way that works without it.
const char kNoXWayland[] =
    "Tavorin braucht XWayland, das dieser Wayland-Sitzung fehlt (DISPLAY ist nicht gesetzt); "
    "ohne XWayland startet es mit QT_QPA_PLATFORM=wayland tavorin.\n";

// Qt 6.8 on, where the locale is not UTF-8 (LANG unset, as under cron or env -i, or naming a
// locale that is not generated): Qt switches the character type alone to UTF-8, and says so in
// four English lines. The dates still follow LC_TIME. Where no UTF-8 locale can be had at all,
// Qt's other words for it pass.
bool switchedToUtf8(const QString& message) {
    return message.startsWith(QLatin1String("Detected locale \"")) &&
           message.contains(QLatin1String("Qt depends on a UTF-8 locale, and has switched to \""));
}

// What Qt's accessibility bridge says to no user's good, under a screen reader that asks for
// more than Qt has: Qt 6.8 at exit, when Orca 48 unsubscribes from "window:destroy" (Qt reports
// window ends otherwise); Qt 6.11 when at-spi2-core 2.62 asks for a direct connection, which Qt
// does not offer, so the bus carries it as before.
bool harmless(const QMessageLogContext& context, const QString& message) {
    static const QLatin1String kHarmless[] = {
        QLatin1String("Subscription string not handled: \"Window:Destroy:\""),
        QLatin1String("AtSpiAdaptor::applicationInterface does not implement "
                      "\"GetApplicationBusAddress\" \"/org/a11y/atspi/accessible/root\""),
    };
    // A screen reader that asks a list or table for a cell it no longer has (it counted before
    // the list changed: a file dialog's folder while it is read) gets none; Qt says so too.
    static const QLatin1String kStaleCell[] = {
        QLatin1String("QAccessibleTree::indexFromLogical: invalid index: "),
        QLatin1String("QAccessibleTable::child: Invalid index at: "),
    };
    // The same for an object that is gone, such as a completion list's entry once the list
    // changed: Qt 6.4's words, and Qt 6.11's.
    static const QLatin1String kGoneObject[] = {
        QLatin1String("No accessible object found for id: "),
        QLatin1String("Could not find accessible on path: "),
    };
    // Qt 6.11 tells a desktop without xdg-desktop-portal that it has none; nothing needs one.
    if (qstrcmp(context.category, "qt.qpa.services") == 0)
        return message.startsWith(QLatin1String("Failed to register with host portal "));
    // Qt's D-Bus bookkeeping, when the accessibility bus's launcher ends or comes back while
    // the program watches its name (KWin 6 ends it after "Beenden", and with the session):
    // Qt then follows the new owner all the same.
    if (qstrcmp(context.category, "qt.dbus.integration") == 0)
        return message.startsWith(QLatin1String(
            "QDBusConnection: name 'org.a11y.Bus' had owner '' but we thought it was '"));
    const auto startsIt = [&](QLatin1String prefix) { return message.startsWith(prefix); };
    // Qt's X event reader (its own thread) says "[heap]  N" when it takes an event's node from
    // the heap, as when events pile up on a loaded machine. Its category is off by default, but
    // it is made at its first use: when that comes at the halt, after Qt's logging registry is
    // gone, nothing turns it off and the line reaches this handler.
    static const QLatin1String kHeapNode("[heap] ");
    if (qstrcmp(context.category, "qt.qpa.events.reader") == 0 && message.startsWith(kHeapNode)) {
        bool number = false;
        message.mid(kHeapNode.size()).trimmed().toULongLong(&number);
        return number;
    }
    if (qstrcmp(context.category, "default") == 0)
        return std::any_of(std::begin(kStaleCell), std::end(kStaleCell), startsIt) ||
               switchedToUtf8(message);
    return qstrcmp(context.category, "qt.accessibility.atspi") == 0 &&
           (std::any_of(std::begin(kGoneObject), std::end(kGoneObject), startsIt) ||
            std::find(std::begin(kHarmless), std::end(kHarmless), message) != std::end(kHarmless));
}

// Qt's messages while it starts are held back until it is up, or until it gives up: when the
// reason is that no display could be reached, the one German line says it all. Qt may report
// from its own threads too (the X event reader), hence the lock.
class MessageGate {
public:
    void Open() { standard_ = qInstallMessageHandler(&MessageGate::onMessage); }

    // From now on a broken X connection silences Qt.
    void Watch() { watching_ = true; }

    void Release() {
        std::vector<Held> release;
        {
            const std::lock_guard lock(lock_);
            holding_ = false;
            release.swap(held_);
        }
        for (const Held& m : release)
            pass(m.type,
                 QMessageLogContext(orNull(m.file), m.line, orNull(m.function), orNull(m.category)),
                 m.text);
    }

private:
    struct Held {
        QtMsgType type;
        QByteArray file, function, category;
        int line;
        QString text;
    };

    static const char* orNull(const QByteArray& s) { return s.isNull() ? nullptr : s.constData(); }

    static void onMessage(QtMsgType type, const QMessageLogContext& context,
                          const QString& message);

    void pass(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (standard_)
            standard_(type, context, message);
    }

    void receive(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        // Qt's farewell to a broken connection, in English, and whatever follows it. Asked only
        // once the application is up: before, Qt has no connection to ask about.
        if (watching_ && X11ConnectionBroken())
            return;
        if (type != QtFatalMsg && harmless(context, message))
            return;
        if (type == QtFatalMsg) {
            // Printed here, not by Qt's handler, which would abort.
            bool sayNoDesktop = false;
            {
                const std::lock_guard lock(lock_);
                sayNoDesktop = noDisplay_;
            }
            if (sayNoDesktop) {
                std::fputs(kNoDesktop, stderr);
            } else {
                Release();
                QString line = qFormatLogMessage(type, context, message);
                if (!line.endsWith(u'\n'))
                    line += u'\n';
                std::fputs(qPrintable(line), stderr);
            }
            ::_exit(1);
        }
        {
            const std::lock_guard lock(lock_);
            if (holding_) {
                // Qt's complaints about the runtime folder, which the program never uses.
                if (message.startsWith(QLatin1String("QStandardPaths: ")) &&
                    (message.contains(QLatin1String("runtime directory")) ||
                     message.contains(QLatin1String("XDG_RUNTIME_DIR"))))
                    return;
                // The X11 plugin's own word that the X server cannot be reached.
                if (qstrcmp(context.category, "qt.qpa.xcb") == 0 &&
                    message.startsWith(QLatin1String("could not connect to display")))
                    noDisplay_ = true;
                held_.push_back({type, context.file, context.function, context.category,
                                 context.line, message});
                return;
            }
        }
        pass(type, context, message);
    }

    QtMessageHandler standard_ = nullptr;
    std::mutex lock_;
    bool holding_ = true;
    std::vector<Held> held_;
    bool noDisplay_ = false;
    std::atomic<bool> watching_ = false;
};

// What C callbacks reach (Qt's message handler, the exit hook, libICE's and Xlib's error
// handlers): they carry no pointer of their own.
struct DesktopState {
    MessageGate gate;
    void (*connectionLost)() = nullptr;
    int (*iceConnectionNumber)(IceConnection*) = nullptr;
};

DesktopState& state() {
    // Never destroyed: Qt's threads may still report while static objects go at the halt.
    static DesktopState& s = *new DesktopState;
    return s;
}

// The icon name every window is given.
QString& iconName() {
    static QString name;
    return name;
}

// TMPDIR as the user set it, while Qt's stand-in runtime folder is kept from being made.
struct TmpDirDiversion {
    std::optional<std::string> userValue;
    bool active = false;
} tmpDirDiversion;

void MessageGate::onMessage(QtMsgType type, const QMessageLogContext& context,
                            const QString& message) {
    state().gate.receive(type, context, message);
}

// The halt as far as it can go once the display is gone. The windows stay: their connection
// is gone.
[[noreturn]] void endWithTheDisplay() {
    if (state().connectionLost)
        state().connectionLost();
    ::_exit(0);
}

void onExit() {
    // Reached from Qt's exit(1) when the X connection broke.
    if (X11ConnectionBroken() && state().connectionLost)
        endWithTheDisplay();
}

// What Qt accepts as a runtime folder without creating or changing anything: a directory of
// this user's, not a symbolic link, with mode 0700.
bool usableRuntimeDir(const char* path) {
    struct stat st = {};
    return path && path[0] == '/' && ::lstat(path, &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid() && (st.st_mode & 07777) == 0700;
}

// The Qt application asks for the runtime folder while it starts (to look for a sandbox's
// marker file in it), and without a usable XDG_RUNTIME_DIR it creates $TMPDIR/runtime-USER.
// The program writes nothing. Where the session has a folder of its own, Qt is pointed at it;
// where it has none, Qt's stand-in is put where no folder can be made, until the application
// is up: nothing else in the home or the temporary folder becomes a runtime folder, where any
// library would put its sockets.
void avoidRuntimeDirCreation() {
    const char* given = std::getenv("XDG_RUNTIME_DIR");
    if (usableRuntimeDir(given))
        return;
    const std::string session = "/run/user/" + std::to_string(::geteuid());
    if (usableRuntimeDir(session.c_str())) {
        // libICE looks for the session manager's cookies in the runtime folder when one is
        // set: keep them where it would have looked.
        const char* home = std::getenv("HOME");
        if (!std::getenv("ICEAUTHORITY") && (given || home))
            ::setenv("ICEAUTHORITY",
                     given ? (std::string(given) + "/ICEauthority").c_str()
                           : (std::string(home) + "/.ICEauthority").c_str(),
                     1);
        ::setenv("XDG_RUNTIME_DIR", session.c_str(), 1);
        return;
    }
    if (const char* tmp = std::getenv("TMPDIR"))
        tmpDirDiversion.userValue = tmp;
    else
        tmpDirDiversion.userValue.reset();
    ::setenv("TMPDIR", "/dev/null", 1);
    tmpDirDiversion.active = true;
}

void restoreTmpDir() {
    if (!tmpDirDiversion.active)
        return;
    if (tmpDirDiversion.userValue)
        ::setenv("TMPDIR", tmpDirDiversion.userValue->c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    tmpDirDiversion.active = false;
}

// Without a session bus, libdbus would start one (dbus-launch) when Qt's accessibility bridge
// asks for it: a daemon that outlives the program, and its address written into the home. An
// address of no known kind makes libdbus fail at once instead; a bus that exists is used.
void avoidBusLaunch() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st = {};
    if (runtime && ::stat((std::string(runtime) + "/bus").c_str(), &st) == 0 &&
        S_ISSOCK(st.st_mode))
        return;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

// libICE comes with Qt's X11 plugin, for the session manager; the program does not link it,
// so it reaches it only where the plugin has loaded it.
using IceIOErrorHandler = void (*)(IceConnection*);

void onIceIOError(IceConnection* connection) {
    // The session manager has gone (killed, crashed). libICE's default handler would end the
    // process with 1; the program goes on without it. Qt watches the connection's socket and
    // would be woken at once and for ever by its end: a descriptor that never wakes takes its
    // place, until Qt closes it.
    const int fd = state().iceConnectionNumber ? state().iceConnectionNumber(connection) : -1;
    const int quiet = ::eventfd(0, EFD_CLOEXEC);
    if (fd >= 0 && quiet >= 0)
        ::dup3(quiet, fd, O_CLOEXEC);
    if (quiet >= 0)
        ::close(quiet);
}

void surviveTheSessionManager() {
    void* ice = ::dlopen("libICE.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!ice)
        return;
    auto* setHandler = reinterpret_cast<IceIOErrorHandler (*)(IceIOErrorHandler)>(
        ::dlsym(ice, "IceSetIOErrorHandler"));
    state().iceConnectionNumber =
        reinterpret_cast<int (*)(IceConnection*)>(::dlsym(ice, "IceConnectionNumber"));
    if (setHandler && state().iceConnectionNumber)
        setHandler(onIceIOError);
}

// For task bars that read the icon from the window rather than from the desktop entry. Raw
// pixels, because reading a PNG first has Qt's image reader look through its plugins: about 3 M
// instructions, more than all that the program adds to Qt's start-up. The executable carries the
// pixels; without them, Qt's own icon stays.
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

// Xlib comes with Qt's X11 plugin too, which opens its display on the same connection as
// libxcb; the program does not link it either.
struct XlibDisplay;
using XIOErrorHandler = int (*)(XlibDisplay*);
using XIOErrorExitHandler = void (*)(XlibDisplay*, void*);

// Xlib's word that the connection has gone, whatever the next Xlib call on it was: Qt's
// handler says so in English, and Xlib's own, which it ends in, prints its "XIO: fatal IO
// error" or "X connection to :N broken" and exits with 1. An I/O error is the end of the
// display, and Xlib must not be returned to.
int onXlibIOError(XlibDisplay*) {
    endWithTheDisplay();
}

void onXlibIOErrorExit(XlibDisplay*, void*) {
    endWithTheDisplay();
}

void endWithXlib() {
    void* xlib = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib)
        return;
    // Global, replacing Qt's, which it sets as it connects.
    if (auto* setHandler = reinterpret_cast<XIOErrorHandler (*)(XIOErrorHandler)>(
            ::dlsym(xlib, "XSetIOErrorHandler")))
        setHandler(onXlibIOError);
    // libX11 1.8 and later call this one after the handler, per display; it exits by default.
    auto* setExitHandler = reinterpret_cast<void (*)(XlibDisplay*, XIOErrorExitHandler, void*)>(
        ::dlsym(xlib, "XSetIOErrorExitHandler"));
    if (auto* display = static_cast<XlibDisplay*>(X11XlibDisplay()); setExitHandler && display)
        setExitHandler(display, onXlibIOErrorExit, nullptr);
}

// Keeps from Qt's X11 plugin the one XInput 2 event that it mishandles (see x11.h). And before
// the plugin deletes a master that has gone, its slaves are handed to the master's own owner,
// so that each is deleted once, in its own turn, or lives on where it stays attached to another
// master (see x11.h). Qt takes a device that no device owns for its seat's core device only
// where none comes before it, and a master comes before its slaves. What else XInput 2 brings
// (wheel, touch, a second mouse's scrolling, devices that come and go) stays as it was.
class DeviceChangeGuard : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        for (const int master : X11MastersRemoved(message))
            releaseSlaves(master);
        return X11DeviceClassesChanged(message);
    }

private:
    static void releaseSlaves(int master) {
        for (const QInputDevice* device : QInputDevice::devices()) {
            if (device->systemId() != master)
                continue;
            // Those Qt has not registered too: its touch devices without capabilities, which
            // its list of touch devices keeps.
            const QObjectList slaves = device->children();
            for (QObject* slave : slaves)
                if (qobject_cast<QInputDevice*>(slave))
                    slave->setParent(device->parent());
        }
    }
};

void guardDeviceChanges() {
    static DeviceChangeGuard guard;
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        qGuiApp->installNativeEventFilter(&guard);
}

// A write to a closed socket (the X server's, once it has gone) raises SIGPIPE, whose default
// ends the process: libxcb does not write with MSG_NOSIGNAL. A handler that does nothing
// leaves the write to fail with EPIPE, which libxcb reports as a broken connection; unlike an
// ignored signal, it is reset for any program started from here.
extern "C" void onBrokenPipe(int) {}

void surviveClosedSockets() {
    struct sigaction action = {};
    action.sa_handler = onBrokenPipe;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGPIPE, &action, nullptr);
}

} // namespace

namespace Desktop {

void Prepare() {
    // The windows open at their designed places, which a native Wayland client cannot ask
    // for; XWayland can.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) {
            std::fputs(qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? kNoDesktop : kNoXWayland,
                       stderr);
            std::exit(1);
        }
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    // Xlib says in English why an X server refused the connection, past Qt's messages.
    if (qgetenv("QT_QPA_PLATFORM") == "xcb" && !X11DisplayReachable()) {
        std::fputs(kNoDesktop, stderr);
        std::exit(1);
    }
    state().gate.Open();
    // Qt's own debugging lines without a category of their own: the program prints none
    // itself. QT_LOGGING_RULES still turns them on.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    // The program draws its own look (style, font, palette) on every desktop. A desktop's
    // platform theme (GTK's on GNOME, MATE, Cinnamon) would bring its palette, and its native file
    // dialog, made as soon as a QFileDialog is, writes GTK's folders into the home.
    qunsetenv("QT_QPA_PLATFORMTHEME");
    QGuiApplication::setDesktopSettingsAware(false);
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    avoidRuntimeDirCreation();
    avoidBusLaunch();
    surviveClosedSockets();
}

void Started() {
    restoreTmpDir();
    surviveTheSessionManager();
    endWithXlib();
    guardDeviceChanges();
    state().gate.Release();
    state().gate.Watch();
    // The restart hint travels with the state the session manager asks for at logout (and at
    // a checkpoint); the platform's default would have it start the program again.
    QObject::connect(
        qGuiApp, &QGuiApplication::saveStateRequest, qGuiApp,
        [](QSessionManager& manager) { manager.setRestartHint(QSessionManager::RestartNever); });
    // The installed desktop entry, tavorin.desktop: Wayland desktops match a window to it.
    QGuiApplication::setDesktopFileName(QStringLiteral("tavorin"));
    QGuiApplication::setWindowIcon(windowIcon());
}

void OnConnectionLost(void (*lost)()) {
    if (!state().connectionLost)
        std::atexit(onExit);
    state().connectionLost = lost;
}

void SetIconName(const QString& name) {
    iconName() = name;
}

void SetUpWindow(QWidget* window) {
    // Task bars show the icon name where one is set; Qt's default is an empty one, and Qt sets
    // only _NET_WM_ICON_NAME. The native window first, so that both are there before the map.
    window->winId();
    const QString& name = iconName();
    if (!name.isEmpty()) {
        window->setWindowIconText(name);
        SetX11IconName(window, name.toLatin1());
    }
}

void KeepQtSettingsAway() {
    // Below a device file: not even root can make a file there, so nothing is found, and
    // nothing written.
    static const bool done = [] {
        for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(QSettings::NativeFormat, scope, QStringLiteral("/dev/null"));
        return true;
    }();
    (void)done;
}

} // namespace Desktop
