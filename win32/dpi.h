// SPDX-License-Identifier: MIT
#pragma once

// Resolution-dependent calls that Windows 7 lacks, looked up at run time with a fallback to the
// system-wide resolution.

#include <windows.h>

UINT DpiOf(HWND window);
// The resolution where GetDpiForWindow is missing (before Windows 10 1607): that of the window's
// monitor through shcore.dll (Windows 8.1), else the system's.
UINT DpiOfMonitorOf(HWND window);
int Scale(int pixelsAt96, UINT dpi);
// The window rectangle around a client rectangle of `client` at `dpi`.
RECT WindowRectFor(RECT client, DWORD style, DWORD exStyle, UINT dpi);
