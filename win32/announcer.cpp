// SPDX-License-Identifier: MIT
#include "announcer.h"

#include "com_object.h"
#include "system_dll.h"
#include "wide.h"

#include <initguid.h>

#include <oleacc.h>
#include <uiautomationcore.h>
#include <versionhelpers.h>

#include <string>

namespace {

// Values of the UI Automation headers that MinGW-w64 10 lacks.
constexpr int kNotificationKindActionCompleted = 2;
// Lets what is being said finish, then says the newest only.
constexpr int kNotificationProcessingCurrentThenMostRecent = 4;
constexpr wchar_t kActivityId[] = L"tubolin.announcement";
// UIA_E_ELEMENTNOTAVAILABLE: the window is gone.
constexpr HRESULT kElementNotAvailable = static_cast<HRESULT>(0x80040201);

using HostProviderFromHwnd = HRESULT(WINAPI*)(HWND, IRawElementProviderSimple**);

template <class Function> Function FunctionOf(HMODULE module, const char* name) {
    if (!module)
        return nullptr;
    // The cast is the documented way from GetProcAddress to the function's own type.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// The element a notification is raised on: the window itself, with every property left to the
// system's own provider for it. The host provider alone cannot raise events.
class WindowProvider final
    : public ComObject<IRawElementProviderSimple, IID_IRawElementProviderSimple> {
public:
    WindowProvider(HWND window, HostProviderFromHwnd hostProvider)
        : window_(window), hostProvider_(hostProvider) {}

    HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* options) override {
        if (!options)
            return E_POINTER;
        *options = static_cast<ProviderOptions>(ProviderOptions_ServerSideProvider |
                                                ProviderOptions_UseComThreading);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID, IUnknown** pattern) override {
        if (!pattern)
            return E_POINTER;
        *pattern = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID, VARIANT* value) override {
        if (!value)
            return E_POINTER;
        value->vt = VT_EMPTY;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE
    get_HostRawElementProvider(IRawElementProviderSimple** host) override {
        if (!host)
            return E_POINTER;
        *host = nullptr;
        return IsWindow(window_) ? hostProvider_(window_, host) : kElementNotAvailable;
    }

private:
    ~WindowProvider() override = default;

    HWND window_;
    HostProviderFromHwnd hostProvider_;
};

} // namespace

Announcer::Announcer(HWND window, HINSTANCE instance) {
    // Windows 10 1709 and later; loaded from the system folder only.
    HMODULE automation = LoadSystemDll(L"uiautomationcore.dll");
    raiseNotification_ = FunctionOf<RaiseNotification>(automation, "UiaRaiseNotificationEvent");
    const auto hostProvider =
        FunctionOf<HostProviderFromHwnd>(automation, "UiaHostProviderFromHwnd");
    if (raiseNotification_ && hostProvider) {
        provider_ = new WindowProvider(window, hostProvider);
        return;
    }
    raiseNotification_ = nullptr;
    if (!IsWindows8OrGreater())
        return;
    // Last in z-order, after every control of the form; no size, so nothing shows.
    liveRegion_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                                  0, 0, 0, 0, window, nullptr, instance, nullptr);
    if (liveRegion_)
        texts_.SetPoliteLiveRegion(liveRegion_);
}

Announcer::~Announcer() {
    if (provider_)
        provider_->Release();
    if (liveRegion_) {
        texts_.Clear(liveRegion_);
        DestroyWindow(liveRegion_);
    }
}

void Announcer::Announce(std::string_view sentence) {
    const std::wstring text = Widen(sentence);
    if (raiseNotification_) {
        BSTR display = SysAllocString(text.c_str());
        BSTR activity = SysAllocString(kActivityId);
        raiseNotification_(provider_, kNotificationKindActionCompleted,
                           kNotificationProcessingCurrentThenMostRecent, display, activity);
        SysFreeString(activity);
        SysFreeString(display);
    } else if (liveRegion_) {
        SetWindowTextW(liveRegion_, text.c_str());
        NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, liveRegion_, OBJID_CLIENT, CHILDID_SELF);
    }
}

void Announcer::Withdraw() {
    if (liveRegion_)
        SetWindowTextW(liveRegion_, L"");
}
