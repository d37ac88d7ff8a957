// SPDX-License-Identifier: MIT
// What a screen reader hears of another program: a WinEvent hook on all processes, out of context
// as a reader's is, that prints each value, state, selection and live-region event raised on a
// window of the process it is given, with the accessible object's name, value and state as it
// reads them then. One line an event, UTF-8, tab-separated:
//
//     EVENT<TAB>window class<TAB>name<TAB>value<TAB>state in hex
//
// "ready" first, once the hook is in place; it runs until its thread gets WM_QUIT.
//
// Usage: win32_event_probe PROCESS_ID

#include <windows.h>

#include <oleacc.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

DWORD watchedProcess = 0;

const char* EventName(DWORD event) {
    switch (event) {
    case EVENT_OBJECT_VALUECHANGE:
        return "value";
    case EVENT_OBJECT_STATECHANGE:
        return "state";
    case EVENT_OBJECT_SELECTION:
        return "selection";
    case EVENT_OBJECT_LIVEREGIONCHANGED:
        return "live-region";
    default:
        return nullptr;
    }
}

std::string Utf8(const wchar_t* text) {
    if (!text)
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
    utf8.resize(utf8.size() - 1);
    return utf8;
}

// Tabs and line breaks would split the line.
std::string Field(const wchar_t* text) {
    std::string field = Utf8(text);
    for (char& c : field)
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    return field;
}

void CALLBACK OnEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD,
                      DWORD) {
    const char* name = EventName(event);
    DWORD process = 0;
    if (!name || !window || !GetWindowThreadProcessId(window, &process) ||
        process != watchedProcess)
        return;
    wchar_t className[64] = L"";
    GetClassNameW(window, className, 64);
    BSTR accName = nullptr;
    BSTR accValue = nullptr;
    VARIANT state{};
    IAccessible* accessible = nullptr;
    VARIANT self{};
    if (SUCCEEDED(AccessibleObjectFromEvent(window, static_cast<DWORD>(object),
                                            static_cast<DWORD>(child), &accessible, &self))) {
        accessible->get_accName(self, &accName);
        accessible->get_accValue(self, &accValue);
        accessible->get_accState(self, &state);
        accessible->Release();
    }
    std::printf("%s\t%s\t%s\t%s\t%lx\n", name, Utf8(className).c_str(), Field(accName).c_str(),
                Field(accValue).c_str(),
                state.vt == VT_I4 ? static_cast<unsigned long>(state.lVal) : 0ul);
    std::fflush(stdout);
    SysFreeString(accName);
    SysFreeString(accValue);
    VariantClear(&self);
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2 || !(watchedProcess = std::strtoul(argv[1], nullptr, 10))) {
        std::fprintf(stderr, "usage: win32_event_probe PROCESS_ID\n");
        return 2;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // A queue of its own before anyone posts WM_QUIT to this thread.
    MSG message{};
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
    HWINEVENTHOOK hook =
        SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_LIVEREGIONCHANGED, nullptr, OnEvent, 0, 0,
                        WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
    if (!hook) {
        std::fprintf(stderr, "win32_event_probe: SetWinEventHook failed\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    UnhookWinEvent(hook);
    CoUninitialize();
    return 0;
}
