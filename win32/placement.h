// SPDX-License-Identifier: MIT
#pragma once

// Where the window, its controls and its message boxes go: the form's places at 96 dpi scaled to
// the window's resolution, and centring on a monitor's work area.

#include "form.h"

#include <windows.h>

// The control's rectangle in the window at `dpi`, for its font. Labels grow to their text, should
// the substitute font be wider; a combo box's height includes its dropped-down list. `screen` is
// where the text is measured, before the label exists.
RECT PlaceOf(const app::Control& control, HFONT font, UINT dpi, HDC screen);

// The frame of a window of `style` around the form's client area at `dpi`, in the middle of the
// primary monitor's work area.
RECT CentredFrame(DWORD style, UINT dpi);

// Moves `window`, keeping its size, to the middle of the work area of the monitor `onMonitorOf` is
// on.
void CentreOnMonitorOf(HWND window, HWND onMonitorOf);

// Moves and sizes `window`, leaving its z-order and activation alone.
void SetWindowRect(HWND window, const RECT& rect);
