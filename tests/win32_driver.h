// SPDX-License-Identifier: MIT
#pragma once

// What the Win32 window tests share: keys and clicks posted to the window's controls and pumped
// through the window's accelerators and dialog keys, as the program's loop does, and finding the
// thread's message boxes.

#include "main.h"

#include <windows.h>

#include <string>
#include <string_view>

std::wstring WindowText(HWND window);

// A window of this thread with that class, or nullptr.
HWND FindThreadWindow(const wchar_t* className, bool visible = true);

class Win32Driver {
public:
    // `idleMs`: how long the queue must stay empty before a pump ends. Wine delivers some of
    // what a key sets off (focus and activation from the X server) a little later.
    explicit Win32Driver(DWORD idleMs = 30) : idleMs_(idleMs) {}

    // The window whose loop the pump imitates; nullptr once it is gone.
    void Drive(TfmMain* window) { window_ = window; }

    void Pump();
    void Key(UINT key);
    // A key with Shift or Ctrl held: the dialog keys and accelerators read the thread's keyboard
    // state.
    void KeyWith(UINT modifier, UINT key);
    void Type(std::string_view utf8);
    // A left click in the middle of a control, as the mouse sends it.
    void Click(HWND control);

private:
    DWORD idleMs_;
    TfmMain* window_ = nullptr;
};
