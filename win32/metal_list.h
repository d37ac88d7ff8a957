// SPDX-License-Identifier: MIT
#pragma once

// The metal list: a drop-down list without typing whose entries, all of one fixed height, the
// window draws itself.

#include <windows.h>

void FillMetalList(HWND list);
int SelectedMetal(HWND list);
// Notifies nothing: only the user's pick runs the change handler.
void SelectMetal(HWND list, int metal);

// The selection field and the entries; a font set on the list resets them.
void SetMetalItemHeight(HWND list, UINT dpi);
// The list's window height with the list dropped down, below a selection field `fieldHeight` high.
int DroppedMetalListHeight(int fieldHeight, UINT dpi);

void MeasureMetalItem(MEASUREITEMSTRUCT& item, UINT dpi);
void DrawMetalItem(const DRAWITEMSTRUCT& item, UINT dpi);
