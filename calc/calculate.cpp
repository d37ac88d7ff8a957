// SPDX-License-Identifier: MIT
#include "calculate.h"

#include "format_fixed.h"
#include "fp_fault.h"
#include "number_traits.h"
#include "pipe_mass.h"
#include "read_decimal.h"

#include <optional>

namespace calc {
namespace {

// Turns three texts into checked numbers and those into two result texts, with one template for
// both number types. The steps run in a fixed order: diameter, wall, wall against half the
// diameter, length, formula, formatting. The first failed check returns at once, while arithmetic
// faults leave as exceptions from the watch, so no partial result is returned.
constexpr int kPrecision = 6;

// Each limit belongs to the coarser band, so exactly 100 gets 1 decimal. The unrounded mass picks
// the band: 99.999 takes 2 decimals and is written 100.00.
template <class T> int DecimalsForMassPerMetre(T mass) {
    if (mass < NumberTraits<T>::kTenth)
        return 4;
    if (mass < 1)
        return 3;
    if (mass < 100)
        return 2;
    return 1;
}

template <class T, class Watch>
std::optional<T> ReadChecked(std::string_view text, const Watch& watch) {
    const auto value = ReadDecimalIn<T>(text);
    if (value)
        watch.Check(*value);
    return value;
}

} // namespace

Outcome Calculate(const Inputs& inputs, std::string_view decimalSymbol) {
    return CalculateIn<Number>(inputs, decimalSymbol, &CalcMassIn<Number>);
}

Outcome Calculate(const Inputs& inputs, std::string_view decimalSymbol, MassFormula massFormula) {
    return CalculateIn<Number>(inputs, decimalSymbol, massFormula);
}

template <class T>
Outcome CalculateIn(const Inputs& inputs, std::string_view decimalSymbol,
                    MassFormulaIn<T> massFormula) {
    using Traits = NumberTraits<T>;
    // Guard and watch come before the first text is read: the watch clears old flags when built,
    // and reading can itself raise a fault.
    [[maybe_unused]] const typename Traits::Guard precision;
    const typename Traits::Watch watch;

    const auto diameter = ReadChecked<T>(inputs.diameterMm, watch);
    if (!diameter)
        return InputError{kDiameterSyntaxError, Field::Diameter, Field::Diameter};
    const T d = *diameter * Traits::kMilli;

    const auto wall = ReadChecked<T>(inputs.wallMm, watch);
    if (!wall)
        return InputError{kWallSyntaxError, Field::Wall, Field::None};
    const T s = *wall * Traits::kMilli;
    // Equality passes, as a solid bar: 20 and 10 mm, scaled alike, stay exactly two to one.
    if (s > d * Traits::kHalf)
        return InputError{kWallTooThickError, Field::Wall, Field::Wall};

    T length = 0;
    if (!inputs.lengthM.empty()) {
        const auto typed = ReadChecked<T>(inputs.lengthM, watch);
        if (!typed)
            return InputError{kLengthSyntaxError, Field::Length, Field::Length};
        length = *typed;
    }

    const T massPerMetre = massFormula(inputs.metal, d, s, 1);
    const T total = massPerMetre * length;
    // Tested before formatting, so an overflow leaves as FloatFault and not as the text INF.
    watch.Check(d, s, massPerMetre, total);

    Results results;
    results.massPerMetre = FormatFixedIn<T>(massPerMetre, kPrecision,
                                            DecimalsForMassPerMetre(massPerMetre), decimalSymbol);
    if (length != 0)
        results.totalMass = FormatFixedIn<T>(total, kPrecision, 1, decimalSymbol);
    return results;
}

template Outcome CalculateIn<Extended>(const Inputs&, std::string_view, MassFormulaIn<Extended>);
#ifdef TUBOLIN_HAVE_X87
template Outcome CalculateIn<long double>(const Inputs&, std::string_view,
                                          MassFormulaIn<long double>);
#endif

} // namespace calc
