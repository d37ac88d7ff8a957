// SPDX-License-Identifier: MIT
#pragma once

// Resolution-dependent calls that Windows 7 lacks, looked up at run time with a fallback to the
// system-wide resolution.

#include <windows.h>

UINT DpiOf(HWND window);
int Scale(int pixelsAt96, UINT dpi);
// The window rectangle around a client rectangle of `client` at `dpi`.
RECT WindowRectFor(RECT client, DWORD style, DWORD exStyle, UINT dpi);
