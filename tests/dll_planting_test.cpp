// SPDX-License-Identifier: MIT
// Loads shcore.dll the ways the program does, for scripts/dll-planting-check, which runs it from a
// folder where a planted shcore.dll lies beside it. Prints where shcore.dll came from.
//   protected   as tubolin.exe on a system without GetDpiForWindow: the DLL search restricted
//               first, then the monitor's resolution through shcore.dll
//   by-path     the way for Windows 7 without KB2533623: SetDllDirectoryW(L"") is all its
//   restriction
//               does, and shcore.dll is loaded by its full path
//   bare-name   LoadLibraryW with the bare name and no restriction, which the planted DLL must win:
//               it shows that the check can see a planted DLL at all
#include "dpi.h"
#include "system_dll.h"

#include <windows.h>

#include <cstdio>
#include <string_view>

namespace {

int Usage() {
    std::fputs("usage: dll_planting_test protected|by-path|bare-name\n", stderr);
    return 2;
}

HMODULE LoadAsTubolinDoes() {
    RestrictDllSearchToSystemFolder();
    // The first call loads shcore.dll. It comes before any window: Wine's window code loads the
    // system's shcore.dll itself, which would hide where the program's own load looks.
    std::printf("resolution of the system: %u\n", DpiOfMonitorOf(nullptr));
    HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    std::printf("resolution of the monitor: %u\n", DpiOfMonitorOf(window));
    if (window)
        DestroyWindow(window);
    return GetModuleHandleW(L"shcore.dll");
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2)
        return Usage();
    const std::wstring_view mode = argv[1];
    HMODULE shcore = nullptr;
    if (mode == L"protected") {
        shcore = LoadAsTubolinDoes();
    } else if (mode == L"by-path") {
        SetDllDirectoryW(L"");
        shcore = LoadSystemDllByPath(L"shcore.dll");
    } else if (mode == L"bare-name") {
        // Deliberately unprotected: it must take the planted DLL, or the check could see none.
        shcore = LoadLibraryW(L"shcore.dll");
    } else {
        return Usage();
    }
    wchar_t path[MAX_PATH] = L"";
    if (!shcore || !GetModuleFileNameW(shcore, path, MAX_PATH)) {
        std::puts("shcore.dll: not loaded");
        return 1;
    }
    std::printf("shcore.dll: %ls\n", path);
    return 0;
}
