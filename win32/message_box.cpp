// SPDX-License-Identifier: MIT
#include "message_box.h"

#include "error_report.h"
#include "placement.h"
#include "wide.h"

#include <string_view>
#include <utility>

namespace {

// One shown box: its hook and, once it has appeared, the box itself.
struct CentringHook {
    HHOOK hook = nullptr;
    HWND box = nullptr;
};

thread_local CentringHook* currentHook = nullptr;

bool IsMessageBox(HWND window) {
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    return std::wstring_view(className) == L"#32770";
}

// Windows places a message box by its own rules (beside the owner on some versions); the box is
// to appear in the middle of the screen the owner is on. Only when it first appears: a box the user
// has moved stays there when it is activated again. A box shown from within another's loop has a
// hook of its own, which runs first.
LRESULT CALLBACK CentreBoxOnFirstActivation(int code, WPARAM wParam, LPARAM lParam) {
    const auto window = reinterpret_cast<HWND>(wParam);
    if (code == HCBT_ACTIVATE && currentHook && !currentHook->box && IsMessageBox(window)) {
        currentHook->box = window;
        HWND owner = GetWindow(window, GW_OWNER);
        CentreOnMonitorOf(window, owner ? owner : window);
    }
    // The system keeps the chain's place itself: the hook handle is ignored.
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void ShowCentredBox(HWND owner, const std::wstring& text, const std::wstring& title, UINT type) {
    CentringHook hook;
    CentringHook* const outer = std::exchange(currentHook, &hook);
    hook.hook =
        SetWindowsHookExW(WH_CBT, CentreBoxOnFirstActivation, nullptr, GetCurrentThreadId());
    MessageBoxW(owner, text.c_str(), title.c_str(), type | MB_OK);
    if (hook.hook)
        UnhookWindowsHookEx(hook.hook);
    currentHook = outer;
}

std::wstring ApplicationTitle() {
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = 0;
    while ((length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()))) ==
           path.size())
        path.resize(path.size() * 2);
    path.resize(length);
    return Widen(app::ApplicationTitle(Narrow(path)));
}

} // namespace

void ShowMessageBox(HWND owner, MessageKind kind, const std::string& text) {
    const bool error = kind == MessageKind::Error;
    ShowCentredBox(owner, Widen(text), Widen(error ? app::kErrorTitle : app::kInformationTitle),
                   error ? MB_ICONERROR : MB_ICONINFORMATION);
}

void ShowErrorReport(HWND owner, std::string_view errorText) {
    ShowCentredBox(owner, Widen(app::WithFullStop(std::string(errorText))), ApplicationTitle(),
                   MB_ICONSTOP);
}
