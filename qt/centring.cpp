// SPDX-License-Identifier: MIT
#include "centring.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

namespace {

// A window manager answers within a few milliseconds; one that never does must not hold up the
// window for long.
constexpr auto kExtentsTimeout = std::chrono::milliseconds(300);
constexpr auto kExtentsPoll = std::chrono::milliseconds(1);

int CentredStart(int availableStart, int availableLength, int length) {
    const int leftover = availableLength - length;
    // Rounds down for negative leftovers too, so that a too-large window is off by the same half
    // pixel as a small one.
    return availableStart + (leftover >= 0 ? leftover / 2 : (leftover - 1) / 2);
}

class X11Connection {
public:
    // The root of the window's own screen, which need not be the first.
    X11Connection(xcb_connection_t* connection, xcb_window_t window)
        : connection_(connection), root_(RootOf(connection, window)) {}

    bool HasRoot() const { return root_ != XCB_WINDOW_NONE; }

    xcb_atom_t Atom(const char* name) const {
        const xcb_intern_atom_cookie_t cookie =
            xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection_, cookie, nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return atom;
    }

    // The 32-bit items of a property, or nothing when the window does not have it.
    std::optional<std::vector<std::uint32_t>> Cardinals(xcb_window_t window, xcb_atom_t property,
                                                        xcb_atom_t type) const {
        const xcb_get_property_cookie_t cookie =
            xcb_get_property(connection_, 0, window, property, type, 0, 4096);
        xcb_get_property_reply_t* reply = xcb_get_property_reply(connection_, cookie, nullptr);
        std::optional<std::vector<std::uint32_t>> items;
        if (reply && reply->format == 32 && reply->type == type) {
            const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
            items.emplace(data, data + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
        return items;
    }

    bool WindowManagerSupports(const char* hint) const {
        const auto supported = Cardinals(root_, Atom("_NET_SUPPORTED"), XCB_ATOM_ATOM);
        if (!supported)
            return false;
        const xcb_atom_t wanted = Atom(hint);
        for (std::uint32_t atom : *supported)
            if (atom == wanted)
                return true;
        return false;
    }

    void RequestFrameExtents(xcb_window_t window) const {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = Atom("_NET_REQUEST_FRAME_EXTENTS");
        xcb_send_event(connection_, 0, root_,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
        xcb_flush(connection_);
    }

private:
    static xcb_window_t RootOf(xcb_connection_t* connection, xcb_window_t window) {
        xcb_get_geometry_reply_t* reply =
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
        const xcb_window_t root = reply ? reply->root : xcb_window_t{XCB_WINDOW_NONE};
        std::free(reply);
        return root;
    }

    xcb_connection_t* connection_;
    xcb_window_t root_;
};

// The frame the window manager will draw around the still unmapped window, in native pixels.
// Qt's own event thread reads the connection's events, so the answer is polled for rather than
// waited on.
std::optional<QMargins> AskFrameExtents(xcb_connection_t* connection, xcb_window_t window) {
    const X11Connection x11(connection, window);
    if (!x11.HasRoot() || !x11.WindowManagerSupports("_NET_REQUEST_FRAME_EXTENTS"))
        return std::nullopt;
    const xcb_atom_t extentsAtom = x11.Atom("_NET_FRAME_EXTENTS");
    x11.RequestFrameExtents(window);
    const auto deadline = std::chrono::steady_clock::now() + kExtentsTimeout;
    do {
        const auto extents = x11.Cardinals(window, extentsAtom, XCB_ATOM_CARDINAL);
        if (extents && extents->size() == 4) {
            const auto& e = *extents;
            return QMargins(static_cast<int>(e[0]), static_cast<int>(e[2]), static_cast<int>(e[1]),
                            static_cast<int>(e[3]));
        }
        std::this_thread::sleep_for(kExtentsPoll);
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

QMargins FrameExtents(QWidget* window) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // The offscreen platform answers to the interface without a connection.
    if (!x11 || !x11->connection())
        return {};
    const auto extents =
        AskFrameExtents(x11->connection(), static_cast<xcb_window_t>(window->winId()));
    if (!extents)
        return {};
    // Native pixels to Qt's device-independent ones.
    const qreal ratio = window->devicePixelRatioF();
    return QMargins(qRound(extents->left() / ratio), qRound(extents->top() / ratio),
                    qRound(extents->right() / ratio), qRound(extents->bottom() / ratio));
}

} // namespace

QPoint CentredClientPosition(const QRect& available, const QSize& client, const QMargins& frame) {
    const int frameLeft = CentredStart(available.x(), available.width(),
                                       client.width() + frame.left() + frame.right());
    const int frameTop = CentredStart(available.y(), available.height(),
                                      client.height() + frame.top() + frame.bottom());
    return {frameLeft + frame.left(), frameTop + frame.top()};
}

void CentreOnScreen(QWidget* window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QPoint client =
        CentredClientPosition(screen->availableGeometry(), window->size(), FrameExtents(window));
    // The client area's geometry, not move(), which would place the frame by Qt's guess of it.
    window->setGeometry(QRect(client, window->size()));
}
