// SPDX-License-Identifier: MIT
#include "accessibility.h"

#include <oleacc.h>

#include <string>

namespace {

// COM is loaded here, from the system folder, and not imported: ole32 and the libraries it
// draws in would cost every start, before the window shows, time and memory.
HMODULE LoadSystemLibrary(const wchar_t* name) {
    std::wstring path(MAX_PATH, L'\0');
    const UINT length = GetSystemDirectoryW(path.data(), MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return nullptr;
    path.resize(length);
    path += L'\\';
    path += name;
    // Its own dependencies from the same folder.
    return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

template <class Function> Function FunctionOf(HMODULE module, const char* name) {
    if (!module)
        return nullptr;
    // The cast is the documented way from GetProcAddress to the function's own type.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

using CoInitializeExFunction = HRESULT(WINAPI*)(void*, DWORD);
using CoCreateInstanceFunction = HRESULT(WINAPI*)(REFCLSID, IUnknown*, DWORD, REFIID, void**);
using CoUninitializeFunction = void(WINAPI*)();

} // namespace

AccessibleTexts::AccessibleTexts() : ole32_(LoadSystemLibrary(L"ole32.dll")) {
    const auto coInitializeEx = FunctionOf<CoInitializeExFunction>(ole32_, "CoInitializeEx");
    const auto coCreateInstance = FunctionOf<CoCreateInstanceFunction>(ole32_, "CoCreateInstance");
    if (!coInitializeEx || !coCreateInstance)
        return;
    comInitialized_ = SUCCEEDED(coInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    if (FAILED(coCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IAccPropServices, reinterpret_cast<void**>(&services_))))
        services_ = nullptr;
}

AccessibleTexts::~AccessibleTexts() {
    if (services_)
        services_->Release();
    if (comInitialized_) {
        if (const auto coUninitialize =
                FunctionOf<CoUninitializeFunction>(ole32_, "CoUninitialize"))
            coUninitialize();
    }
    if (ole32_)
        FreeLibrary(ole32_);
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
