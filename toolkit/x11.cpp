// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/x11.h"

#include <QGuiApplication>
#include <QWidget>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

namespace {

// XInput 2's event numbers (XI2.h).
constexpr std::uint16_t kDeviceChanged = 1;
constexpr std::uint16_t kHierarchyChanged = 11;

// Whether an X event is XInput 2's event of the given number.
bool isXInputEvent(const void* xcbEvent, std::uint16_t number) {
    const auto* event = static_cast<const xcb_ge_generic_event_t*>(xcbEvent);
    if ((event->response_type & 0x7f) != XCB_GE_GENERIC || event->event_type != number)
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
    return event->extension == opcode;
}

} // namespace

bool X11DeviceClassesChanged(const void* xcbEvent) {
    // The offset of a DeviceChanged event's reason, and the reason's value.
    constexpr std::size_t kReasonOffset = 20;
    constexpr std::uint8_t kReasonDeviceChange = 2;
    return isXInputEvent(xcbEvent, kDeviceChanged) &&
           static_cast<const std::uint8_t*>(xcbEvent)[kReasonOffset] == kReasonDeviceChange;
}

std::vector<int> X11MastersRemoved(const void* xcbEvent) {
    std::vector<int> removed;
    if (!isXInputEvent(xcbEvent, kHierarchyChanged))
        return removed;
    // The event's list of devices (XIHierarchyInfo, 12 bytes each) follows the 32 bytes of
    // every event and the 4 that libxcb inserts there for the full sequence number.
    constexpr std::size_t kCountOffset = 20, kFirst = 36, kInfoSize = 12, kFlagsOffset = 8;
    constexpr std::uint32_t kMasterRemoved = 1u << 1;
    const auto* event = static_cast<const xcb_ge_generic_event_t*>(xcbEvent);
    const auto* bytes = static_cast<const std::uint8_t*>(xcbEvent);
    std::uint16_t count;
    std::memcpy(&count, bytes + kCountOffset, sizeof count);
    const std::size_t listed = std::size_t(event->length) * 4 / kInfoSize;
    for (std::size_t k = 0; k < std::min<std::size_t>(count, listed); ++k) {
        const std::uint8_t* info = bytes + kFirst + k * kInfoSize;
        std::uint16_t device;
        std::uint32_t flags;
        std::memcpy(&device, info, sizeof device);
        std::memcpy(&flags, info + kFlagsOffset, sizeof flags);
        if (flags & kMasterRemoved)
            removed.push_back(device);
    }
    return removed;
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
