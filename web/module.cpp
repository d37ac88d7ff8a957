// SPDX-License-Identifier: MIT
// What the page asks of calc/ and app/: the calculate command and the error report's text rule.
// Strings cross as UTF-8; an answer stays valid until the next call.

#include "announcements.h"
#include "calculate.h"
#include "decimal_symbol.h"
#include "error_report.h"
#include "form.h"
#include "fp_fault.h"

#include <emscripten/emscripten.h>

#include <exception>
#include <string>
#include <variant>

namespace {

std::string answer;

std::string_view ControlName(calc::Field field) {
    const app::Control* control = app::InputControl(field);
    return control ? control->name : std::string_view{};
}

// One line, its parts split by tabs, the first naming the kind:
//   results, mass per metre, total mass
//   error, message, the field to empty, the field to focus (empty: leave the focus)
//   fault, the error report's text
std::string Answer(const calc::Outcome& outcome) {
    if (const auto* results = std::get_if<calc::Results>(&outcome))
        return "results\t" + results->massPerMetre + '\t' + results->totalMass + '\t' +
               app::result_announcement(results->massPerMetre, results->totalMass);
    const auto& error = std::get<calc::InputError>(outcome);
    return "error\t" + std::string(error.message) + '\t' + std::string(ControlName(error.emptied)) +
           '\t' + std::string(ControlName(error.focus));
}

} // namespace

extern "C" {

// The decimal symbol is the browser language's, as Intl.NumberFormat writes it.
EMSCRIPTEN_KEEPALIVE const char* tubolin_calculate(const char* diameterMm, const char* wallMm,
                                                   const char* lengthM, int metal,
                                                   const char* decimalSetting) {
    try {
        const calc::Inputs inputs{diameterMm, wallMm, lengthM, metal};
        answer = Answer(calc::Calculate(inputs, app::DecimalSymbolFrom(decimalSetting)));
    } catch (const std::exception& error) {
        answer = "fault\t" + app::WithFullStop(error.what());
    } catch (...) {
        answer = "fault\t" + app::WithFullStop(std::string(app::kUnexpectedError));
    }
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* tubolin_with_full_stop(const char* text) {
    answer = app::WithFullStop(text);
    return answer.c_str();
}
}
