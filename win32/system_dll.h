// SPDX-License-Identifier: MIT
#pragma once

// DLLs from the system folder only. Windows looks for a DLL named without a path in the program's
// own folder first, and the portable program is unpacked and started in folders such as Downloads,
// where any file named like a system DLL would then run inside it.

#include <windows.h>

// Called first in wWinMain: every DLL loaded from then on, by the program or by Windows for it,
// comes from the system folder. Windows 7 without update KB2533623 lacks SetDefaultDllDirectories;
// there the current folder at least leaves the search.
void RestrictDllSearchToSystemFolder();

// A DLL of Windows by its file name (L"shcore.dll"), from the system folder; nullptr where the
// system has none.
HMODULE LoadSystemDll(const wchar_t* fileName);

// The same by its full path in the system folder, the way for Windows 7 without KB2533623, whose
// LoadLibraryExW does not know LOAD_LIBRARY_SEARCH_SYSTEM32.
HMODULE LoadSystemDllByPath(const wchar_t* fileName);
