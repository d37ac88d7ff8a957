// SPDX-License-Identifier: MIT
#pragma once

#include "form.h"

#include <QString>

#include <exception>
#include <string>

enum class MessageKind { Error, Information };

// A modal box centred on the screen with one "OK" button, which is the default and answers Esc.
void ShowMessageBox(MessageKind kind, const QString& text);

// The program's report of an error that ended a handler: the application title as caption, the
// stop icon, the error's text (UTF-8).
void ShowErrorReport(const std::string& errorText);

// Runs a handler's body so that no exception reaches Qt's event loop.
template <class Body> void ReportErrorsOf(Body&& body) noexcept {
    try {
        body();
    } catch (const std::exception& error) {
        ShowErrorReport(error.what());
    } catch (...) {
        ShowErrorReport(std::string(app::kUnexpectedError));
    }
}
