// SPDX-License-Identifier: MIT
#include "dpi.h"

#include "form.h"
#include "system_dll.h"

namespace {

template <class Function> Function FunctionOf(HMODULE module, const char* name) {
    // A missing library and a missing export both end as null, so callers test only the returned
    // pointer.
    if (!module)
        return nullptr;
    // The cast is the documented way from GetProcAddress to the function's own type.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

template <class Function> Function User32Function(const char* name) {
    // Takes no reference on the library and needs none: user32.dll is already loaded, as this
    // program calls its window functions directly.
    return FunctionOf<Function>(GetModuleHandleW(L"user32.dll"), name);
}

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
using AdjustWindowRectExForDpiFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);

UINT SystemDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // The design resolution stands in when the device reports none, so callers never get zero.
    return dpi > 0 ? static_cast<UINT>(dpi) : app::kDesignDpi;
}

} // namespace

UINT DpiOf(HWND window) {
    // Windows 10 1607 and later.
    static const auto getDpiForWindow = User32Function<GetDpiForWindowFunction>("GetDpiForWindow");
    if (getDpiForWindow && window) {
        // GetDpiForWindow answers 0 for an invalid window; that falls through to the monitor's
        // resolution.
        if (const UINT dpi = getDpiForWindow(window))
            return dpi;
    }
    return DpiOfMonitorOf(window);
}

UINT DpiOfMonitorOf(HWND window) {
    // Windows 8.1: the resolution of the window's monitor (MDT_EFFECTIVE_DPI is 0).
    static const auto getDpiForMonitor =
        FunctionOf<GetDpiForMonitorFunction>(LoadSystemDll(L"shcore.dll"), "GetDpiForMonitor");
    UINT dpiX = 0, dpiY = 0;
    if (getDpiForMonitor && window &&
        SUCCEEDED(getDpiForMonitor(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), 0, &dpiX,
                                   &dpiY)) &&
        dpiY > 0)
        return dpiY;
    // Reached for a null window, a missing function, a failed call or a zero answer.
    return SystemDpi();
}

int Scale(int pixelsAt96, UINT dpi) {
    // MulDiv multiplies in 64 bits and rounds to the nearest, halves away from zero: with a design
    // resolution of 96, 10 pixels at 120 dpi make 12.5, so 13.
    return MulDiv(pixelsAt96, static_cast<int>(dpi), app::kDesignDpi);
}

RECT WindowRectFor(RECT client, DWORD style, DWORD exStyle, UINT dpi) {
    static const auto adjustForDpi =
        User32Function<AdjustWindowRectExForDpiFunction>("AdjustWindowRectExForDpi");
    // `client` is a copy, grown in place into the result. FALSE means no menu bar is counted. The
    // fallback takes no resolution, so `dpi` has no effect on its frame.
    if (!adjustForDpi || !adjustForDpi(&client, style, FALSE, exStyle, dpi))
        AdjustWindowRectEx(&client, style, FALSE, exStyle);
    return client;
}
