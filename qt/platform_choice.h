// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <optional>
#include <string>

// What the start-up knows about the session, read from the environment. Null means unset.
struct Session {
    const char* qtPlatform = nullptr;  // QT_QPA_PLATFORM
    const char* xDisplay = nullptr;    // DISPLAY
    const char* wayland = nullptr;     // WAYLAND_DISPLAY
    const char* sessionType = nullptr; // XDG_SESSION_TYPE
};

// Whether an X server accepts a connection on the given display.
using XProbe = std::function<bool(const char* display)>;

// The Qt platform to ask for, or nothing to leave the choice to Qt. On a Wayland session with an
// X server (XWayland) the window goes through X: there it is placed where it asks and can stay
// above other windows, neither of which Wayland lets a client do. The user's own QT_QPA_PLATFORM
// always wins, and without an X server the program runs natively. The probe runs only when its
// answer matters.
std::optional<std::string> PreferredPlatform(const Session& session, const XProbe& probe);

// The session of this process.
Session CurrentSession();

// Connects to the display and hangs up again.
bool XServerAnswers(const char* display);

// Sets QT_QPA_PLATFORM for the QApplication about to be created, when PreferredPlatform says so.
void PreferXWayland();
