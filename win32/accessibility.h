// SPDX-License-Identifier: MIT
#pragma once

// Names and descriptions that screen readers take instead of a control's own text, through the
// system's annotation service. Where the service is missing the controls keep their default
// names; nothing else depends on it.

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
    // Annotations outlive their window otherwise.
    void Clear(HWND control);

private:
    bool comInitialized_ = false;
    IAccPropServices* services_ = nullptr;
};
