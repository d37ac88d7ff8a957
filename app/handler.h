// SPDX-License-Identifier: MIT
#pragma once

// How every window runs its event handlers and answers a failed check, whatever its toolkit; the
// toolkit hands in its own box, report and field operations.

#include "calculate.h"
#include "form.h"

#include <exception>
#include <string_view>

namespace app {

// One visitor from several lambdas, for the calculate command's outcome.
template <class... Handlers> struct Overloaded : Handlers... { using Handlers::operator()...; };

// Runs a handler's whole body: a fault that ends it goes, as its text, to `report` (the window's
// general error report), and no exception reaches the toolkit's event loop.
template <class Report, class Body> void ReportErrorsOf(Report&& report, Body&& body) noexcept {
    try {
        body();
    } catch (const std::exception& error) {
        report(std::string_view(error.what()));
    } catch (...) {
        report(kUnexpectedError);
    }
}

// A failed check: the message in an error box first; once it is closed, the field to empty is
// emptied (which runs its change handler) and the field to focus takes the focus. Field::None names
// no field: nothing is emptied, or the focus stays where it is.
template <class ShowError, class Empty, class Focus>
void ApplyInputError(const calc::InputError& error, ShowError&& showError, Empty&& empty,
                     Focus&& focus) {
    showError(error.message);
    if (const Control* emptied = InputControl(error.emptied))
        empty(*emptied);
    if (const Control* focused = InputControl(error.focus))
        focus(*focused);
}

} // namespace app
