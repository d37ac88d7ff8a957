// SPDX-License-Identifier: MIT
// The calculate command on "<diameter>\n<wall>\n<length>\n<metal>": the first failing check is
// the one reported, and both results are written as any correct writer would write the mass that
// the command computed.

#include "fuzz_check.h"
#include "reference_checks.h"

#include "calculate.h"
#include "fp_fault.h"
#include "pipe_mass.h"
#include "read_decimal.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

// Runs one fuzz input through calc::Calculate and cross-checks whichever of three outcomes
// follows: a floating-point fault, an input error or results. Split cuts the input into fields,
// and RecordingMass, passed in as the mass function, keeps the value it hands over in
// recordedMass. CheckError rereads the fields to confirm which error was due, while CheckResults
// compares the written texts with the recorded mass. Both return the text of a complaint for
// Require.
struct Typed {
    std::string_view diameter, wall, length;
    std::int32_t metal = 0;
};

Typed Split(std::string_view input) {
    std::string_view lines[4];
    for (auto& line : lines) {
        // A missing newline gives npos, which is clamped to the size, so absent lines come out
        // empty: "20\n2" leaves length and metal empty and selects metal 0. Text after a fourth
        // newline is ignored.
        const auto end = std::min(input.find('\n'), input.size());
        line = input.substr(0, end);
        input.remove_prefix(std::min(end + 1, input.size()));
    }
    // The list only ever selects one of the two metals.
    return {lines[0], lines[1], lines[2], lines[3] == "1" ? 1 : 0};
}

// Shared state, because the mass callback has no parameter to carry it. Being optional, it tells a
// mass of zero from no calculation at all.
std::optional<long double> recordedMass;

long double RecordingMass(std::int32_t metal, long double d, long double s, long double l) {
    recordedMass = calc::CalcMass(metal, d, s, l);
    return *recordedMass;
}

// The thresholds of the table of decimals for the mass of one metre.
int DecimalsForMassPerMetre(long double mass) {
    // The limits are strict: exactly 0.1L gets 3 decimals and exactly 100 gets 1.
    return mass < 0.1L ? 4 : mass < 1 ? 3 : mass < 100 ? 2 : 1;
}

bool Reads(std::string_view text) {
    return calc::ReadDecimal(text).has_value();
}

std::string CheckError(const Typed& typed, const calc::InputError& error) {
    using calc::Field;
    if (error == calc::InputError{calc::kDiameterSyntaxError, Field::Diameter, Field::Diameter})
        return Reads(typed.diameter) ? "a diameter that reads was reported" : "";
    // From here on the reported error is a later one, which is right only if the diameter reads.
    // The wall gets the same test before the length is considered.
    if (!Reads(typed.diameter))
        return "the diameter error was not the one reported";
    if (error == calc::InputError{calc::kWallSyntaxError, Field::Wall, Field::None})
        return Reads(typed.wall) ? "a wall that reads was reported" : "";
    if (!Reads(typed.wall))
        return "the wall error was not the one reported";
    // Accepted whatever the length holds, since this error ranks before the length's. The
    // thickness comparison is not repeated here.
    if (error == calc::InputError{calc::kWallTooThickError, Field::Wall, Field::Wall})
        return "";
    // An empty length is allowed, so reporting it as a syntax error is itself a mismatch.
    if (error == calc::InputError{calc::kLengthSyntaxError, Field::Length, Field::Length})
        return typed.length.empty() || Reads(typed.length) ? "a length that reads was reported"
                                                           : "";
    return "an error that is not in the table";
}

std::string CheckResults(const Typed& typed, const calc::Results& results) {
    if (!recordedMass)
        return "results without a mass";
    const long double mass = *recordedMass;
    const std::string perMetre =
        reference::CheckWritten(mass, 6, DecimalsForMassPerMetre(mass), ".", results.massPerMetre);
    if (!perMetre.empty())
        return "mass per metre: " + perMetre;
    // The dereference relies on Calculate having accepted this length, since results exist. An
    // empty one counts as zero, for which no total may be written.
    const long double length = typed.length.empty() ? 0 : *calc::ReadDecimal(typed.length);
    if (length == 0)
        return results.totalMass.empty() ? "" : "a total without a length";
    // The expected total comes from the recorded mass, not from the rounded text per metre.
    const std::string total = reference::CheckWritten(mass * length, 6, 1, ".", results.totalMass);
    return total.empty() ? "" : "total: " + total;
}

bool IsFaultText(const char* text) {
    // Compares contents, since what() need not return the constant's own address.
    for (const char* known : {calc::kOverflowText, calc::kInvalidText, calc::kDivByZeroText})
        if (std::strcmp(text, known) == 0)
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Typed typed = Split(std::string_view(reinterpret_cast<const char*>(data), size));
    // Without this, a mass left from an earlier input could pass for this one's.
    recordedMass.reset();
    calc::Outcome outcome;
    // A FloatFault is a legitimate outcome if its text is known; other exception types pass
    // through and end the run.
    try {
        outcome = calc::Calculate({typed.diameter, typed.wall, typed.length, typed.metal}, ".",
                                  &RecordingMass);
    } catch (const calc::FloatFault& fault) {
        Require(IsFaultText(fault.what()) ? "" : std::string("unknown fault ") + fault.what());
        return 0;
    }
    if (const auto* error = std::get_if<calc::InputError>(&outcome))
        Require(CheckError(typed, *error));
    else
        Require(CheckResults(typed, std::get<calc::Results>(outcome)));
    return 0;
}
