// SPDX-License-Identifier: MIT
#include "metal_list.h"

#include "dpi.h"
#include "form.h"
#include "wide.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

// The dropped-down list's border, above and below its entries.
constexpr int kListBorder = 4;

// CB_GETLBTEXTLEN leaves out the terminating null, so one more character is allotted for it and
// stays in the returned string's size: read the result through c_str(). A failed length (CB_ERR,
// -1) is clamped to 0.
std::wstring ItemText(HWND list, UINT item) {
    const auto length = SendMessageW(list, CB_GETLBTEXTLEN, item, 0);
    std::wstring text(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, L'\0');
    SendMessageW(list, CB_GETLBTEXT, item, reinterpret_cast<LPARAM>(text.data()));
    return text;
}

} // namespace

// Owner-drawn lists keep their own copy of a string only with CBS_HASSTRINGS; the wide text here
// is a temporary that is gone after each send.
void FillMetalList(HWND list) {
    for (std::string_view metal : app::kMetals)
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(metal).c_str()));
}

// CB_ERR (-1) while nothing is selected.
int SelectedMetal(HWND list) {
    return static_cast<int>(SendMessageW(list, CB_GETCURSEL, 0, 0));
}

void SelectMetal(HWND list, int metal) {
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(metal), 0);
}

void SetMetalItemHeight(HWND list, UINT dpi) {
    const int itemHeight = Scale(app::kMetalItemHeight, dpi);
    // Index -1 means the selection field; 0 stands for all the entries, as they share one height.
    SendMessageW(list, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), itemHeight);
    SendMessageW(list, CB_SETITEMHEIGHT, 0, itemHeight);
}

// The height is scaled before it is multiplied, so the sum matches the rounded height that each
// entry really gets.
int DroppedMetalListHeight(int fieldHeight, UINT dpi) {
    return fieldHeight + static_cast<int>(app::kMetals.size()) * Scale(app::kMetalItemHeight, dpi) +
           Scale(kListBorder, dpi);
}

void MeasureMetalItem(MEASUREITEMSTRUCT& item, UINT dpi) {
    item.itemHeight = static_cast<UINT>(Scale(app::kMetalItemHeight, dpi));
}

// Plain text a little in from the left, at the top of the entry, in the highlight colours when
// selected; a focus rectangle while the list has the focus.
void DrawMetalItem(const DRAWITEMSTRUCT& item, UINT dpi) {
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // An item of -1 means there is no entry to draw, as in an empty selection field: just the
    // background and perhaps the focus rectangle appear.
    if (item.itemID != static_cast<UINT>(-1)) {
        const std::wstring text = ItemText(item.hwndItem, item.itemID);
        SetBkMode(item.hDC, TRANSPARENT);
        SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        RECT textRect = item.rcItem;
        textRect.left += Scale(app::kMetalTextIndent, dpi);
        DrawTextW(item.hDC, text.c_str(), -1, &textRect,
                  DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    }
    if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT))
        DrawFocusRect(item.hDC, &item.rcItem);
}
