// SPDX-License-Identifier: MIT
#include "calculate.h"

#include "format_fixed.h"
#include "fp_fault.h"
#include "pipe_mass.h"
#include "read_decimal.h"
#include "x87_precision.h"

#include <optional>

namespace calc {
namespace {

constexpr int kPrecision = 6;
constexpr long double kMetresPerMm = 0.001L;

int DecimalsForMassPerMetre(long double mass) {
    if (mass < 0.1L)
        return 4;
    if (mass < 1)
        return 3;
    if (mass < 100)
        return 2;
    return 1;
}

std::optional<long double> ReadChecked(std::string_view text, const FpFaultWatch& watch) {
    const auto value = ReadDecimal(text);
    if (value)
        watch.Check(*value);
    return value;
}

} // namespace

Outcome Calculate(const Inputs& inputs, std::string_view decimalSymbol) {
    return Calculate(inputs, decimalSymbol, &CalcMass);
}

Outcome Calculate(const Inputs& inputs, std::string_view decimalSymbol, MassFormula massFormula) {
    const X87PrecisionGuard precision;
    const FpFaultWatch watch;

    const auto diameter = ReadChecked(inputs.diameterMm, watch);
    if (!diameter)
        return InputError{kDiameterSyntaxError, Field::Diameter, Field::Diameter};
    const long double d = *diameter * kMetresPerMm;

    const auto wall = ReadChecked(inputs.wallMm, watch);
    if (!wall)
        return InputError{kWallSyntaxError, Field::Wall, Field::None};
    const long double s = *wall * kMetresPerMm;
    if (s > d * 0.5L)
        return InputError{kWallTooThickError, Field::Wall, Field::Wall};

    long double length = 0;
    if (!inputs.lengthM.empty()) {
        const auto typed = ReadChecked(inputs.lengthM, watch);
        if (!typed)
            return InputError{kLengthSyntaxError, Field::Length, Field::Length};
        length = *typed;
    }

    const long double massPerMetre = massFormula(inputs.metal, d, s, 1);
    const long double total = massPerMetre * length;
    watch.Check(d, s, massPerMetre, total);

    Results results;
    results.massPerMetre =
        FormatFixed(massPerMetre, kPrecision, DecimalsForMassPerMetre(massPerMetre), decimalSymbol);
    if (length != 0)
        results.totalMass = FormatFixed(total, kPrecision, 1, decimalSymbol);
    return results;
}

} // namespace calc
