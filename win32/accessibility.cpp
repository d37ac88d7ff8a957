// SPDX-License-Identifier: MIT
#include "accessibility.h"

#include <initguid.h>

#include <oleacc.h>

namespace {

// UI Automation's LiveSetting, which MinGW-w64 10's headers lack, and its value Polite.
DEFINE_GUID(kLiveSettingProperty, 0xc12bcd8e, 0x2a8e, 0x4950, 0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d,
            0x58, 0xeb);
constexpr LONG kPolite = 1;

} // namespace

AccessibleTexts::AccessibleTexts() {
    // S_FALSE, meaning COM was already initialised on this thread, counts as success too and needs
    // its own CoUninitialize. A failure, such as a thread already in another apartment mode, must
    // not be balanced, so the result is kept for the destructor. The service is asked for either
    // way, since COM may still be usable then.
    comInitialized_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IAccPropServices, reinterpret_cast<void**>(&services_))))
        services_ = nullptr;
}

AccessibleTexts::~AccessibleTexts() {
    // The service goes before COM: CoUninitialize may unload the library that holds its code.
    if (services_)
        services_->Release();
    if (comInitialized_)
        CoUninitialize();
}

void AccessibleTexts::SetName(HWND control, const std::wstring& name) {
    if (services_)
        services_->SetHwndPropStr(control, OBJID_CLIENT, CHILDID_SELF, PROPID_ACC_NAME,
                                  name.c_str());
}

void AccessibleTexts::SetDescription(HWND control, const std::wstring& description) {
    if (services_)
        services_->SetHwndPropStr(control, OBJID_CLIENT, CHILDID_SELF, PROPID_ACC_DESCRIPTION,
                                  description.c_str());
}

void AccessibleTexts::SetPoliteLiveRegion(HWND control) {
    VARIANT polite{};
    polite.vt = VT_I4;
    polite.lVal = kPolite;
    if (services_)
        services_->SetHwndProp(control, OBJID_CLIENT, CHILDID_SELF, kLiveSettingProperty, polite);
}

void AccessibleTexts::Clear(HWND control) {
    // These are the three properties the setters above write. One added there belongs here too,
    // with the count passed below raised to match.
    MSAAPROPID properties[] = {PROPID_ACC_NAME, PROPID_ACC_DESCRIPTION, kLiveSettingProperty};
    if (services_)
        services_->ClearHwndProps(control, OBJID_CLIENT, CHILDID_SELF, properties, 3);
}
