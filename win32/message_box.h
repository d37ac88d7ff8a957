// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

enum class MessageKind { Error, Information };

// A modal box owned by `owner`, centred on the screen when it appears, with one "OK" button, which
// is the default and answers Esc.
void ShowMessageBox(HWND owner, MessageKind kind, const std::string& text);

// The program's report of an error that ended a handler: the application title as caption, the
// stop icon, the error's text (UTF-8).
void ShowErrorReport(HWND owner, std::string_view errorText);

// The report as app::ReportErrorsOf takes it, for boxes owned by `owner`.
inline auto ErrorReportOwnedBy(HWND owner) {
    return [owner](std::string_view errorText) { ShowErrorReport(owner, errorText); };
}
