// SPDX-License-Identifier: MIT
#include "placement.h"

#include "dpi.h"
#include "metal_list.h"
#include "wide.h"

#include <algorithm>
#include <string>

namespace {

// The device context is the caller's, so its former font is selected back before returning. The
// extent stays 0 by 0 if measuring fails, and a label then keeps its design size.
SIZE TextExtent(HDC screen, std::string_view utf8, HFONT font) {
    const std::wstring text = Widen(utf8);
    HGDIOBJ previous = SelectObject(screen, font);
    SIZE extent{};
    GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &extent);
    SelectObject(screen, previous);
    return extent;
}

// In an area from 0 to 1920, a width of 500 gives left 710 and right 1210. Something wider than
// the area hangs over both sides equally: a width of 2000 starts at -40.
RECT CentredIn(const RECT& area, LONG width, LONG height) {
    const LONG left = area.left + (area.right - area.left - width) / 2;
    const LONG top = area.top + (area.bottom - area.top - height) / 2;
    return {left, top, left + width, top + height};
}

} // namespace

RECT PlaceOf(const app::Control& control, HFONT font, UINT dpi, HDC screen) {
    int width = Scale(control.rect.width, dpi);
    int height = Scale(control.rect.height, dpi);
    if (control.kind == app::ControlKind::Label) {
        // Measured with a font already made for `dpi`, so the extent is in real pixels and is not
        // scaled again.
        const SIZE extent = TextExtent(screen, control.text, font);
        width = std::max(width, static_cast<int>(extent.cx));
        height = std::max(height, static_cast<int>(extent.cy));
    } else if (control.kind == app::ControlKind::ComboBox) {
        // `height` is the scaled selection field up to here.
        height = DroppedMetalListHeight(height, dpi);
    }
    const int left = Scale(control.rect.left, dpi);
    const int top = Scale(control.rect.top, dpi);
    return {left, top, left + width, top + height};
}

RECT CentredFrame(DWORD style, UINT dpi) {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // Only the frame's size is used; its corner lies up and left of the client area's origin, and
    // CentredIn sets a new one.
    const RECT frame = WindowRectFor(
        {0, 0, Scale(app::kClientWidth, dpi), Scale(app::kClientHeight, dpi)}, style, 0, dpi);
    return CentredIn(work, frame.right - frame.left, frame.bottom - frame.top);
}

void CentreOnMonitorOf(HWND window, HWND onMonitorOf) {
    MONITORINFO monitor{};
    // GetMonitorInfoW fails unless the size is filled in beforehand.
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(onMonitorOf, MONITOR_DEFAULTTOPRIMARY), &monitor);
    RECT r{};
    GetWindowRect(window, &r);
    // The work area is in virtual-screen coordinates, so on a second monitor its left or top may
    // be far from 0, or negative.
    const RECT centred = CentredIn(monitor.rcWork, r.right - r.left, r.bottom - r.top);
    SetWindowPos(window, nullptr, centred.left, centred.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SetWindowRect(HWND window, const RECT& rect) {
    SetWindowPos(window, nullptr, rect.left, rect.top, rect.right - rect.left,
                 rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
}
