// SPDX-License-Identifier: MIT
#include "platform_choice.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <string_view>

namespace {

bool IsSet(const char* value) {
    return value && *value;
}

// Qt turns to Wayland when a Wayland display is named or the session says it is one; otherwise it
// takes X by itself.
bool MightRunOnWayland(const Session& session) {
    return IsSet(session.wayland) ||
           (session.sessionType && std::string_view(session.sessionType) == "wayland");
}

} // namespace

std::optional<std::string> PreferredPlatform(const Session& session, const XProbe& probe) {
    if (IsSet(session.qtPlatform) || !IsSet(session.xDisplay) || !MightRunOnWayland(session))
        return std::nullopt;
    if (!probe(session.xDisplay))
        return std::nullopt;
    // Wayland stays as the fallback should the X connection fail after all.
    return std::string("xcb;wayland");
}

Session CurrentSession() {
    return {std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
            std::getenv("XDG_SESSION_TYPE")};
}

bool XServerAnswers(const char* display) {
    xcb_connection_t* connection = xcb_connect(display, nullptr);
    const bool connected = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return connected;
}

void PreferXWayland() {
    if (const std::optional<std::string> platform =
            PreferredPlatform(CurrentSession(), &XServerAnswers))
        setenv("QT_QPA_PLATFORM", platform->c_str(), 1);
}
