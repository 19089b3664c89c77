// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/x11.h"

#include <QGuiApplication>
#include <QWidget>

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

QNativeInterface::QX11Application* x11() {
    auto* app = qGuiApp;
    return app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
}

xcb_connection_t* connection() {
    auto* x = x11();
    return x ? x->connection() : nullptr;
}

} // namespace

bool X11ConnectionBroken() {
    xcb_connection_t* c = connection();
    return c && xcb_connection_has_error(c) != 0;
}

bool X11DeviceClassesChanged(const void* xcbEvent) {
    // XInput 2's event numbers (XI2.h), and the offset of a DeviceChanged event's reason.
    constexpr std::uint16_t kDeviceChanged = 1;
    constexpr std::uint8_t kReasonDeviceChange = 2;
    constexpr std::size_t kReasonOffset = 20;
    const auto* event = static_cast<const xcb_ge_generic_event_t*>(xcbEvent);
    if ((event->response_type & 0x7f) != XCB_GE_GENERIC || event->event_type != kDeviceChanged)
        return false;
    // The extension's opcode, asked once, at the first generic event.
    static const int opcode = [] {
        xcb_connection_t* c = connection();
        if (!c)
            return -1;
        const char name[] = "XInputExtension";
        xcb_query_extension_reply_t* reply =
            xcb_query_extension_reply(c, xcb_query_extension(c, sizeof name - 1, name), nullptr);
        const int found = reply && reply->present ? reply->major_opcode : -1;
        std::free(reply);
        return found;
    }();
    return event->extension == opcode &&
           reinterpret_cast<const std::uint8_t*>(event)[kReasonOffset] == kReasonDeviceChange;
}

void* X11XlibDisplay() {
    auto* x = x11();
    return x ? static_cast<void*>(x->display()) : nullptr;
}

void SetX11IconName(QWidget* window, const QByteArray& latin1) {
    xcb_connection_t* c = connection();
    if (!c || !window)
        return;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()),
                        XCB_ATOM_WM_ICON_NAME, XCB_ATOM_STRING, 8, std::uint32_t(latin1.size()),
                        latin1.constData());
    xcb_flush(c);
}

bool X11DisplayReachable() {
    // A connection of its own, before Qt's, which would have Xlib print the server's English
    // reason for a refusal. libxcb prints it too, straight to the descriptor: for the
    // moment of the attempt, stderr leads nowhere.
    const int saved = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && nowhere >= 0)
        ::dup2(nowhere, STDERR_FILENO);
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const bool reached = xcb_connection_has_error(c) == 0;
    xcb_disconnect(c);
    if (saved >= 0 && nowhere >= 0)
        ::dup2(saved, STDERR_FILENO);
    if (nowhere >= 0)
        ::close(nowhere);
    if (saved >= 0)
        ::close(saved);
    return reached;
}
