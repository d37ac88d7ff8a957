// SPDX-License-Identifier: MIT
#include "win32_driver.h"

#include "wide.h"

std::wstring WindowText(HWND window) {
    wchar_t text[2048] = {};
    // The result is cut at 2047 characters, and a window without text gives an empty string
    // because the buffer starts zeroed.
    GetWindowTextW(window, text, 2048);
    return text;
}

HWND FindThreadWindow(const wchar_t* className, bool visible) {
    struct Search {
        const wchar_t* className;
        bool visible;
        HWND found;
    } search{className, visible, nullptr};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) WINAPI -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            wchar_t name[64] = {};
            GetClassNameW(window, name, 64);
            // The view compares the characters, not the pointers, and case counts.
            if (std::wstring_view(name) == s.className && (!s.visible || IsWindowVisible(window))) {
                s.found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void Win32Driver::Pump() {
    // With the default of 30 ms the pump ends after three empty polls of 10 ms in a row; an idle
    // time under 10 ms is waited for in one step.
    const DWORD pollMs = idleMs_ < 10 ? idleMs_ : 10;
    for (DWORD idle = 0; idle < idleMs_;) {
        MSG message{};
        if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            idle += pollMs;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, pollMs, QS_ALLINPUT);
            continue;
        }
        // A timer ticks on whether or not anything is going on.
        if (message.message != WM_TIMER)
            idle = 0;
        // A quit request is dropped, so that what is still queued behind it gets handled.
        if (message.message == WM_QUIT)
            continue;
        // A handler may have destroyed the window during this pump, so its handle is looked at
        // again for each message.
        if (window_ && window_->Handle() && window_->PreTranslateMessage(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void Win32Driver::Key(UINT key) {
    PostMessageW(GetFocus(), WM_KEYDOWN, key, 0x00000001);
    // Both messages are posted before the pump runs, so the release goes to the control that got
    // the press even when the press moves the focus.
    PostMessageW(GetFocus(), WM_KEYUP, key, 0xC0000001);
    Pump();
}

void Win32Driver::KeyWith(UINT modifier, UINT key) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[modifier] = 0x80;
    SetKeyboardState(keys);
    Key(key);
    keys[modifier] = 0;
    SetKeyboardState(keys);
}

void Win32Driver::Type(std::string_view utf8) {
    for (wchar_t c : Widen(utf8))
        PostMessageW(GetFocus(), WM_CHAR, c, 1);
    Pump();
}

void Win32Driver::Click(HWND control) {
    RECT r{};
    GetClientRect(control, &r);
    const LPARAM middle = MAKELPARAM(r.right / 2, r.bottom / 2);
    PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, middle);
    PostMessageW(control, WM_LBUTTONUP, 0, middle);
    Pump();
}
