// SPDX-License-Identifier: MIT
#pragma once

// Names and descriptions that screen readers take instead of a control's own text, and live
// regions, through the system's annotation service. Where the service is missing the controls keep
// their default names; nothing else depends on it.

#include <windows.h>

#include <string>

struct IAccPropServices;

class AccessibleTexts {
public:
    AccessibleTexts();
    ~AccessibleTexts();
    AccessibleTexts(const AccessibleTexts&) = delete;
    AccessibleTexts& operator=(const AccessibleTexts&) = delete;

    void SetName(HWND control, const std::wstring& name);
    void SetDescription(HWND control, const std::wstring& description);
    // Screen readers say the control's name whenever EVENT_OBJECT_LIVEREGIONCHANGED is raised on
    // it, without interrupting (Windows 8 and later).
    void SetPoliteLiveRegion(HWND control);
    // Annotations outlive their window otherwise.
    void Clear(HWND control);

private:
    bool comInitialized_ = false;
    IAccPropServices* services_ = nullptr;
};
