// SPDX-License-Identifier: MIT
#pragma once

// The "|" button as a toggle: pressed while its window stays on top, to the eye (the button's
// pushed look) and to screen readers (MSAA's pressed state, on an accessible object of its own
// that leaves everything else to the system's). Its caption stays "|".

#include <windows.h>

// Once, after the button is made: its accessible object follows the window's state from then on.
void MakeOnTopToggle(HWND button);

// After each switch: the look, and the state-change event screen readers listen for.
void ShowOnTopState(HWND button, bool onTop);
