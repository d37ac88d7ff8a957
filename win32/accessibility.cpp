// SPDX-License-Identifier: MIT
#include "accessibility.h"

#include <initguid.h>

#include <oleacc.h>

AccessibleTexts::AccessibleTexts() {
    comInitialized_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IAccPropServices, reinterpret_cast<void**>(&services_))))
        services_ = nullptr;
}

AccessibleTexts::~AccessibleTexts() {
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

void AccessibleTexts::Clear(HWND control) {
    MSAAPROPID properties[] = {PROPID_ACC_NAME, PROPID_ACC_DESCRIPTION};
    if (services_)
        services_->ClearHwndProps(control, OBJID_CLIENT, CHILDID_SELF, properties, 2);
}
