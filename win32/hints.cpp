// SPDX-License-Identifier: MIT
#include "hints.h"

#include "form.h"
#include "main.h"
#include "wide.h"

#include <commctrl.h>

#include <string>
#include <string_view>

namespace {

namespace form = app::controls;

HWND ControlOf(HWND window, const app::Control& control) {
    return GetDlgItem(window, TfmMain::ControlId(control));
}

std::string_view HintOf(const app::Control& control, bool onTop) {
    if (&control == &form::btAlwaysOnTop)
        return onTop ? app::kClearOnTopHint : app::kSetOnTopHint;
    return control.hint;
}

TTTOOLINFOW ToolOf(HWND window, HWND control, std::wstring& text) {
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = window;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = text.data();
    return tool;
}

// One tool-tip control for the three hints; "always tip" shows them while another application
// is active too. It has no owner: under Wine a window with a topmost owned popup cannot become
// topmost itself, so the window destroys it instead.
HWND CreateToolTips(HWND window, HINSTANCE instance, bool onTop) {
    HWND tips =
        CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                        WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
    for (const app::Control* control : app::kControls) {
        if (control->hint.empty())
            continue;
        std::wstring hint = Widen(HintOf(*control, onTop));
        TTTOOLINFOW tool = ToolOf(window, ControlOf(window, *control), hint);
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        SendMessageW(tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    return tips;
}

} // namespace

// The inputs are named by their labels (the window makes each just before its control); the two
// tiny buttons would otherwise be read out as "question mark" and "vertical line".
ControlHints::ControlHints(HWND window, HINSTANCE instance, bool onTop)
    : window_(window), tips_(CreateToolTips(window, instance, onTop)) {
    HWND about = ControlOf(window, form::btAbout);
    accessibleTexts_.SetName(about, Widen(app::kAboutAccessibleName));
    accessibleTexts_.SetDescription(about, Widen(HintOf(form::btAbout, onTop)));
    HWND toggle = ControlOf(window, form::btAlwaysOnTop);
    accessibleTexts_.SetName(toggle, Widen(app::kOnTopAccessibleName));
    accessibleTexts_.SetDescription(toggle, Widen(HintOf(form::btAlwaysOnTop, onTop)));
}

ControlHints::~ControlHints() {
    DestroyWindow(tips_);
    accessibleTexts_.Clear(ControlOf(window_, form::btAbout));
    accessibleTexts_.Clear(ControlOf(window_, form::btAlwaysOnTop));
}

void ControlHints::FollowOnTop(bool onTop) {
    HWND toggle = ControlOf(window_, form::btAlwaysOnTop);
    std::wstring hint = Widen(HintOf(form::btAlwaysOnTop, onTop));
    TTTOOLINFOW tool = ToolOf(window_, toggle, hint);
    SendMessageW(tips_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    accessibleTexts_.SetDescription(toggle, hint);
}
