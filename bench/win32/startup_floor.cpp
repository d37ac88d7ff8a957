// SPDX-License-Identifier: MIT
// The floor that the start-up of tubolin.exe is measured against under Wine: a bare window of the
// same client size with one static text in the same font, built and linked as tubolin.exe is.
// Built twice: bare, and with tubolin.exe's manifest and common controls, which tubolin.exe cannot
// do without, so that their share of the start-up shows apart.
#include <windows.h>
#ifdef TUBOLIN_FLOOR_COMMON_CONTROLS
#include <commctrl.h>
#endif

namespace {

constexpr wchar_t kClassName[] = L"TubolinStartupFloor";
constexpr int kClientWidth = 223;
constexpr int kClientHeight = 206;

LRESULT CALLBACK FloorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND CreateFloorWindow(HINSTANCE instance) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = FloorProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    RegisterClassW(&windowClass);
    constexpr DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT frame{0, 0, kClientWidth, kClientHeight};
    AdjustWindowRect(&frame, style, FALSE);
    return CreateWindowW(kClassName, L"метры -> кг", style, CW_USEDEFAULT, CW_USEDEFAULT,
                         frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                         instance, nullptr);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
#ifdef TUBOLIN_FLOOR_COMMON_CONTROLS
    INITCOMMONCONTROLSEX commonControls{sizeof(INITCOMMONCONTROLSEX),
                                        ICC_STANDARD_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&commonControls);
#endif
    HWND window = CreateFloorWindow(instance);
    HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif");
    HWND text = CreateWindowW(L"STATIC", L"Исходные данные для трубы:", WS_CHILD | WS_VISIBLE, 8, 8,
                              149, 13, window, nullptr, instance, nullptr);
    SendMessageW(text, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    ShowWindow(window, showCommand);
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    DeleteObject(font);
    return static_cast<int>(message.wParam);
}
