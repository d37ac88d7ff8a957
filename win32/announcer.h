// SPDX-License-Identifier: MIT
#pragma once

// Tells screen readers a sentence without moving the focus. Windows 10 1709 and later: a UI
// Automation notification, through the system's uiautomationcore.dll found at run time. Windows 8
// and later: a polite live region, a status text of no size at the end of the window that holds
// the sentence. Windows 7: nothing.

#include "accessibility.h"

#include <windows.h>

#include <string_view>

struct IRawElementProviderSimple;

class Announcer {
public:
    // Like the hints, made once the window shows: it brings in the COM libraries.
    Announcer(HWND window, HINSTANCE instance);
    ~Announcer();
    Announcer(const Announcer&) = delete;
    Announcer& operator=(const Announcer&) = delete;

    // `sentence`: UTF-8.
    void Announce(std::string_view sentence);
    // What was announced is no longer on screen: the live region no longer holds it.
    void Withdraw();

private:
    // UiaRaiseNotificationEvent; its strings are BSTRs.
    using RaiseNotification = HRESULT(WINAPI*)(IRawElementProviderSimple*, int, int, wchar_t*,
                                               wchar_t*);

    AccessibleTexts texts_; // first: the COM libraries for the rest
    RaiseNotification raiseNotification_ = nullptr;
    IRawElementProviderSimple* provider_ = nullptr;
    HWND liveRegion_ = nullptr;
};
