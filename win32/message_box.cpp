// SPDX-License-Identifier: MIT
#include "message_box.h"

#include "error_report.h"
#include "wide.h"

namespace {

HHOOK centringHook = nullptr;

// Windows places a message box by its own rules (beside the owner on some versions); the box is
// to sit in the middle of the screen the owner is on.
LRESULT CALLBACK CentreBoxOnActivation(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) {
        const auto box = reinterpret_cast<HWND>(wParam);
        wchar_t className[16] = {};
        GetClassNameW(box, className, 16);
        if (std::wstring_view(className) == L"#32770") {
            MONITORINFO monitor{};
            monitor.cbSize = sizeof monitor;
            HWND owner = GetWindow(box, GW_OWNER);
            GetMonitorInfoW(MonitorFromWindow(owner ? owner : box, MONITOR_DEFAULTTOPRIMARY),
                            &monitor);
            RECT r{};
            GetWindowRect(box, &r);
            const RECT& work = monitor.rcWork;
            const int left = work.left + (work.right - work.left - (r.right - r.left)) / 2;
            const int top = work.top + (work.bottom - work.top - (r.bottom - r.top)) / 2;
            SetWindowPos(box, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    return CallNextHookEx(centringHook, code, wParam, lParam);
}

void ShowCentredBox(HWND owner, const std::wstring& text, const std::wstring& title, UINT type) {
    centringHook = SetWindowsHookExW(WH_CBT, CentreBoxOnActivation, nullptr, GetCurrentThreadId());
    MessageBoxW(owner, text.c_str(), title.c_str(), type | MB_OK);
    if (centringHook)
        UnhookWindowsHookEx(centringHook);
    centringHook = nullptr;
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

void ShowErrorReport(HWND owner, const std::string& errorText) {
    ShowCentredBox(owner, Widen(app::WithFullStop(errorText)), ApplicationTitle(), MB_ICONSTOP);
}
