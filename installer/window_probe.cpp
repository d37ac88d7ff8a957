// SPDX-License-Identifier: MIT
// Finds the running tubolin window, types keys into it as a user would and prints what its
// controls then show, one "class<TAB>text" line per child window in z-order (which is the tab
// order), UTF-8, then closes the window. Runs in the same Wine prefix as the program, so it sees
// the program's windows.
//
// With --information, it then presses F1 and prints the information box's first line as
// "Information<TAB>line", and closes the box.
//
// With --windows alone, it lists every visible top-level window of the prefix, "Window<TAB>class
// <TAB>title", each followed by its controls as above: what a program that hangs is showing.
//
// Usage: tubolin_window_probe [KEYS [--information]] | --windows
//   KEYS: characters to type; \t is Tab, \n is Enter.
// Exit status: 0 shown, 1 no such window or box within the wait, 2 the keys could not be sent.

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr wchar_t kCaption[] = L"метры -> кг";
// A bound on a failure, not the time a pass takes: in an emulated machine that other work starves,
// Wine takes minutes to start a program.
constexpr ULONGLONG kWaitMs = 300000;
constexpr DWORD kStepMs = 100;
// What a handler needs for one key, including a repaint, with a slow Wine on a busy machine.
constexpr DWORD kSettleMs = 1500;

HWND WaitForWindow() {
    for (const ULONGLONG start = GetTickCount64(); GetTickCount64() - start < kWaitMs;) {
        HWND window = FindWindowW(nullptr, kCaption);
        if (window && IsWindowVisible(window))
            return window;
        Sleep(kStepMs);
    }
    return nullptr;
}

INPUT KeyInput(WORD virtualKey, wchar_t character, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.wScan = character;
    input.ki.dwFlags = (character ? KEYEVENTF_UNICODE : 0) | (up ? KEYEVENTF_KEYUP : 0);
    return input;
}

bool Press(WORD virtualKey, wchar_t character) {
    INPUT inputs[] = {KeyInput(virtualKey, character, false),
                      KeyInput(virtualKey, character, true)};
    return SendInput(2, inputs, sizeof(INPUT)) == 2;
}

bool TypeKeys(HWND window, const std::wstring& keys) {
    SetForegroundWindow(window);
    Sleep(kSettleMs);
    for (wchar_t key : keys) {
        const bool sent = key == L'\t'   ? Press(VK_TAB, 0)
                          : key == L'\n' ? Press(VK_RETURN, 0)
                                         : Press(0, key);
        if (!sent)
            return false;
        Sleep(kStepMs);
    }
    Sleep(kSettleMs);
    return true;
}

std::string Utf8(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size,
                        nullptr, nullptr);
    return utf8;
}

// WM_GETTEXT rather than GetWindowText, which does not read controls of another process.
std::wstring ControlText(HWND control) {
    const LRESULT length = SendMessageW(control, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}

void PrintControls(HWND window) {
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t className[64] = L"";
        GetClassNameW(child, className, 64);
        std::printf("%s\t%s\n", Utf8(className).c_str(), Utf8(ControlText(child)).c_str());
    }
}

// The information box's first line, read from its text control; the box is closed. Empty when no
// box came.
std::wstring InformationFirstLine(HWND window) {
    SetForegroundWindow(window);
    if (!Press(VK_F1, 0))
        return L"";
    HWND box = nullptr;
    for (const ULONGLONG start = GetTickCount64(); !box && GetTickCount64() - start < kWaitMs;) {
        box = FindWindowW(L"#32770", L"Information");
        if (!box)
            Sleep(kStepMs);
    }
    if (!box)
        return L"";
    Sleep(kSettleMs);
    std::wstring text;
    for (HWND child = GetWindow(box, GW_CHILD); child && text.empty();
         child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t className[64] = L"";
        GetClassNameW(child, className, 64);
        if (std::wstring(className) == L"Static")
            text = ControlText(child);
    }
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    for (const ULONGLONG start = GetTickCount64();
         IsWindow(box) && GetTickCount64() - start < kWaitMs;)
        Sleep(kStepMs);
    return text.substr(0, text.find_first_of(L"\r\n"));
}

std::wstring Unescape(const wchar_t* argument) {
    std::wstring keys;
    for (const wchar_t* c = argument; *c; ++c) {
        if (*c == L'\\' && (c[1] == L't' || c[1] == L'n')) {
            keys += *++c == L't' ? L'\t' : L'\n';
        } else {
            keys += *c;
        }
    }
    return keys;
}

BOOL CALLBACK PrintVisibleWindow(HWND window, LPARAM) {
    if (!IsWindowVisible(window))
        return TRUE;
    wchar_t className[64] = L"";
    GetClassNameW(window, className, 64);
    std::printf("Window\t%s\t%s\n", Utf8(className).c_str(), Utf8(ControlText(window)).c_str());
    PrintControls(window);
    return TRUE;
}

} // namespace

int wmain(int argc, wchar_t* argv[]) {
    if (argc == 2 && std::wstring(argv[1]) == L"--windows") {
        EnumWindows(PrintVisibleWindow, 0);
        return 0;
    }
    HWND window = WaitForWindow();
    if (!window) {
        std::fprintf(stderr, "window_probe: no visible window titled as tubolin's\n");
        return 1;
    }
    if (argc > 1 && !TypeKeys(window, Unescape(argv[1]))) {
        std::fprintf(stderr, "window_probe: the keys could not be sent\n");
        return 2;
    }
    PrintControls(window);
    if (argc > 2 && std::wstring(argv[2]) == L"--information") {
        const std::wstring line = InformationFirstLine(window);
        if (line.empty()) {
            std::fprintf(stderr, "window_probe: F1 showed no information box\n");
            PostMessageW(window, WM_CLOSE, 0, 0);
            return 1;
        }
        std::printf("Information\t%s\n", Utf8(line).c_str());
    }
    PostMessageW(window, WM_CLOSE, 0, 0);
    return 0;
}
