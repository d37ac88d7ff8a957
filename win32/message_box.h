// SPDX-License-Identifier: MIT
#pragma once

#include "form.h"

#include <windows.h>

#include <exception>
#include <string>

enum class MessageKind { Error, Information };

// A modal box owned by `owner`, centred on the screen, with one "OK" button, which is the default
// and answers Esc.
void ShowMessageBox(HWND owner, MessageKind kind, const std::string& text);

// The program's report of an error that ended a handler: the application title as caption, the
// stop icon, the error's text (UTF-8).
void ShowErrorReport(HWND owner, const std::string& errorText);

// Runs a handler's body so that no exception reaches the message loop.
template <class Body> void ReportErrorsOf(HWND owner, Body&& body) noexcept {
    try {
        body();
    } catch (const std::exception& error) {
        ShowErrorReport(owner, error.what());
    } catch (...) {
        ShowErrorReport(owner, std::string(app::kUnexpectedError));
    }
}
