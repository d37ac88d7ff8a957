// SPDX-License-Identifier: MIT
#pragma once

// The hints (tool tips) of the three controls that have one, and the texts screen readers take for
// the two tiny buttons. Both tell, for the toggle, what its next click does.

#include "accessibility.h"

#include <windows.h>

class ControlHints {
public:
    // `window`'s controls must exist; the tool tips and the COM libraries the screen-reader texts
    // bring in take a moment, so the window makes these once it shows.
    ControlHints(HWND window, HINSTANCE instance, bool onTop);
    // Before the window's controls go: annotations outlive their window otherwise.
    ~ControlHints();
    ControlHints(const ControlHints&) = delete;
    ControlHints& operator=(const ControlHints&) = delete;

    void FollowOnTop(bool onTop);

private:
    HWND window_;
    HWND tips_;
    AccessibleTexts accessibleTexts_;
};
