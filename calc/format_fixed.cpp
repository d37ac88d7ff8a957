// SPDX-License-Identifier: MIT
#include "format_fixed.h"

#include "decimal_digits.h"
#include "number_traits.h"

#include <algorithm>

namespace calc {

namespace {

// Keeps the first `keep` digits, rounding half up on the next one. Returns false when nothing
// remains.
bool RoundToKeptDigits(DecimalDigits& decimal, int keep) {
    // Negative when even the first digit lies beyond the place after the last decimal: 0.0004 at 2
    // decimals has exponent -3, so keep is -1. Zero still goes on, since 0.006 rounds up to 0.01.
    if (keep < 0)
        return false;
    const bool roundUp = keep < kSignificantDigits && decimal.digits[keep] >= '5';
    decimal.digits.resize(keep);
    if (roundUp) {
        int i = keep - 1;
        for (; i >= 0 && decimal.digits[i] == '9'; --i)
            decimal.digits[i] = '0';
        if (i >= 0) {
            ++decimal.digits[i];
        } else {
            // All kept digits were nines, or none were kept: 9.996 at 2 decimals keeps 999, which
            // becomes 1 with the exponent raised from 1 to 2, that is 10.
            decimal.digits = "1";
            ++decimal.exponent;
        }
    }
    const auto lastNonZero = decimal.digits.find_last_not_of('0');
    decimal.digits.resize(lastNonZero == std::string::npos ? 0 : lastNonZero + 1);
    return !decimal.digits.empty();
}

// The stored form is 0.d1d2..., so moving the point behind d1 lowers the exponent by one. Trailing
// zeros are already gone: 2000000 gives 2E6, without a decimal symbol.
std::string ExponentForm(const DecimalDigits& decimal, std::string_view decimalSymbol) {
    std::string text(1, decimal.digits[0]);
    if (decimal.digits.size() > 1) {
        text += decimalSymbol;
        text.append(decimal.digits, 1);
    }
    return text + 'E' + std::to_string(decimal.exponent - 1);
}

std::string FixedForm(const DecimalDigits& decimal, int digits, std::string_view decimalSymbol) {
    std::string integerPart = "0";
    std::string fraction;
    if (decimal.exponent <= 0) {
        fraction.assign(-decimal.exponent, '0');
        fraction += decimal.digits;
    } else {
        integerPart = decimal.digits.substr(0, decimal.exponent);
        // Puts back the zeros trimmed after rounding: digits 12 with exponent 4 become 1200.
        integerPart.resize(decimal.exponent, '0');
        if (decimal.digits.size() > static_cast<std::size_t>(decimal.exponent))
            fraction = decimal.digits.substr(decimal.exponent);
    }
    if (digits == 0)
        return integerPart;
    // Only pads: the rounding left no more than this many decimals.
    fraction.resize(digits, '0');
    return integerPart + std::string(decimalSymbol) + fraction;
}

std::string Zero(int digits, std::string_view decimalSymbol) {
    return digits == 0 ? "0" : "0" + std::string(decimalSymbol) + std::string(digits, '0');
}

} // namespace

template <class T>
std::string FormatFixedIn(T value, int precision, int digits, std::string_view decimalSymbol) {
    // Compared with itself as the x87 compares: unordered for a NaN and for an encoding the unit
    // refuses as an operand, and, for those and a signalling NaN, the invalid-operation fault.
    if (value != value)
        return "NAN";
    if (IsInf(value))
        return SignBit(value) ? "-INF" : "INF";
    precision = std::clamp(precision, 1, kSignificantDigits);
    digits = std::clamp(digits, 0, kSignificantDigits);
    // Zero has to leave here, because RoundToSignificantDigits throws for it.
    if (value == 0)
        return Zero(digits, decimalSymbol);

    DecimalDigits decimal = RoundToSignificantDigits(Abs(value));
    // Integer digits plus decimals, capped by precision: 123456.7 with 1 decimal and precision 6
    // keeps 6 digits, not 7, and is written 123457.0.
    if (!RoundToKeptDigits(decimal, std::min(decimal.exponent + digits, precision)))
        return Zero(digits, decimalSymbol);
    const std::string sign = SignBit(value) ? "-" : "";
    // Tested after the rounding, which can add an integer digit: 999999.9 at precision 6 becomes
    // 1E6.
    if (decimal.exponent > precision)
        return sign + ExponentForm(decimal, decimalSymbol);
    return sign + FixedForm(decimal, digits, decimalSymbol);
}

template std::string FormatFixedIn<Extended>(Extended, int, int, std::string_view);
#ifdef TUBOLIN_HAVE_X87
template std::string FormatFixedIn<long double>(long double, int, int, std::string_view);
#endif

} // namespace calc
