// SPDX-License-Identifier: MIT
#include "reference_checks.h"

#include "format_fixed.h"
#include "fp_fault.h"
#include "number_testing.h"
#include "number_traits.h"
#include "read_decimal.h"

#include <gmp.h>
#include <mpfr.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <type_traits>

namespace reference {
namespace {

using Limits = std::numeric_limits<long double>;

// Judges the results of FormatFixed and ReadDecimal and returns a description of the first fault
// found, or an empty string when there is none. For writing, MPFR supplies the 18 digits of the
// magnitude, the text is parsed strictly into an integer and a power of ten, and GMP compares the
// two exactly. For reading, the text is first measured for its digits and power of ten, which
// decide whether the result must equal strtold's bit for bit, may differ by some units, or must
// fault. Both paths run in the software number type and, where available, on the x87, against one
// shared reference value.
std::string Describe(long double value) {
    char text[96];
    // The hexadecimal form shows the bits exactly; 21 significant digits are enough to tell apart
    // any two 64-bit significands.
    std::snprintf(text, sizeof text, "%La (%.21Lg)", value, value);
    return text;
}

std::string Quoted(std::string_view text) {
    return '"' + std::string(text) + '"';
}

// --- Writing --------------------------------------------------------------------------------

// digits x 10^lastExponent, the digits unsigned.
struct Scaled {
    // The text 4.62 is held as "462" with lastExponent -2. Leading zeros are kept, so 0.05 is
    // "005" with -2.
    std::string digits;
    long lastExponent = 0;
};

struct Written {
    bool negative = false;
    bool exponentForm = false;
    int decimals = 0;
    Scaled number;
};

// Consumes a text from the front. It holds only a view, so the text must outlive it.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}

    bool AtEnd() const { return text_.empty(); }
    // Consumes `what` only if the text starts with it, and leaves the text untouched otherwise. An
    // empty `what` counts as absent, so an empty decimal symbol is not found everywhere.
    bool Take(std::string_view what) {
        if (what.empty() || text_.substr(0, what.size()) != what)
            return false;
        text_.remove_prefix(what.size());
        return true;
    }
    // Returns an empty string if no digit comes next; ParseWritten decides where that is an error.
    std::string TakeDigits() {
        std::size_t n = 0;
        while (n < text_.size() && text_[n] >= '0' && text_[n] <= '9')
            ++n;
        std::string digits(text_.substr(0, n));
        text_.remove_prefix(n);
        return digits;
    }

private:
    std::string_view text_;
};

// A lone "0" passes, so 0.05 is canonical while 04.62 is not.
bool HasLeadingZero(const std::string& digits) {
    return digits.size() > 1 && digits[0] == '0';
}

// Accepts "[-]i[<symbol>f]" and "[-]d[<symbol>f]E[-]n" in their canonical spellings only.
std::optional<Written> ParseWritten(std::string_view text, std::string_view decimalSymbol) {
    Cursor in(text);
    Written written;
    written.negative = in.Take("-");
    const std::string whole = in.TakeDigits();
    std::string fraction;
    const bool hasSymbol = in.Take(decimalSymbol);
    if (hasSymbol)
        fraction = in.TakeDigits();
    // A symbol must have digits on both sides: "4." and ".5" are refused.
    if (whole.empty() || (hasSymbol && fraction.empty()) || HasLeadingZero(whole))
        return std::nullopt;

    written.number.digits = whole + fraction;
    // The digits are read as one integer, so each fraction digit lowers the exponent by one. An
    // exponent part is added later: 1.99758E6 becomes 199758 with -5 + 6 = 1.
    written.number.lastExponent = -static_cast<long>(fraction.size());
    if (in.Take("E")) {
        const bool negativeExponent = in.Take("-");
        const std::string exponent = in.TakeDigits();
        // Exponent form needs a single nonzero digit before the symbol and no trailing zero after
        // it. The limit of six exponent digits keeps std::stol within the range of long.
        if (exponent.empty() || exponent.size() > 6 || HasLeadingZero(exponent) ||
            whole.size() != 1 || whole == "0" || (!fraction.empty() && fraction.back() == '0'))
            return std::nullopt;
        written.exponentForm = true;
        written.number.lastExponent += (negativeExponent ? -1 : 1) * std::stol(exponent);
    } else {
        written.decimals = static_cast<int>(fraction.size());
    }
    // Anything left over is a fault. With "." as the symbol, "4,62" stops after the 4 and is
    // refused here.
    if (!in.AtEnd())
        return std::nullopt;
    return written;
}

// Counts from the first to the last nonzero digit, so zeros at either end are free: 998790.8 has
// seven, 0.0700 has one. Zero has none.
int SignificantDigits(const std::string& digits) {
    const auto first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return 0;
    return static_cast<int>(digits.find_last_not_of('0') - first + 1);
}

bool IsZero(const Scaled& number) {
    return SignificantDigits(number.digits) == 0;
}

// Sets out to number / 10^baseExponent. The caller initializes out and keeps baseExponent at or
// below lastExponent, since the difference becomes an unsigned power.
void ToInteger(const Scaled& number, long baseExponent, mpz_t out) {
    mpz_set_str(out, number.digits.c_str(), 10);
    // Zero stays zero at any scale, so the power of ten need not be built.
    if (mpz_sgn(out) == 0)
        return;
    mpz_t scale;
    mpz_init(scale);
    mpz_ui_pow_ui(scale, 10, static_cast<unsigned long>(number.lastExponent - baseExponent));
    mpz_mul(out, out, scale);
    mpz_clear(scale);
}

// -0.5 x 10^unitExponent < a - b <= 0.5 x 10^unitExponent, in exact integer arithmetic: a lies
// within half a unit of b, and on a tie above it.
bool RoundsHalfUp(const Scaled& a, const Scaled& b, long unitExponent) {
    const auto leadingExponent = [](const Scaled& x) {
        return x.lastExponent + static_cast<long>(x.digits.size());
    };
    // Both below a tenth of the unit: spares the big powers of ten for tiny values shown as zero.
    if (leadingExponent(a) < unitExponent && leadingExponent(b) < unitExponent)
        return true;
    // The smallest exponent involved turns all three numbers into integers without division.
    // unitExponent - 1 is among them because half a unit is 5 x 10^(unitExponent - 1).
    const long base = std::min({a.lastExponent, b.lastExponent, unitExponent - 1});
    mpz_t difference, subtrahend, half;
    mpz_inits(difference, subtrahend, half, nullptr);
    ToInteger(a, base, difference);
    ToInteger(b, base, subtrahend);
    mpz_sub(difference, difference, subtrahend);
    ToInteger({"5", unitExponent - 1}, base, half);
    // The two ends differ on purpose. With 0.07005 and a unit of 0.0001, 0.0701 is exactly half a
    // unit above and passes, while 0.0700 is exactly half a unit below and fails.
    const bool rounded = mpz_cmp(difference, half) <= 0 &&
                         (mpz_sgn(difference) >= 0 || mpz_cmpabs(difference, half) < 0);
    mpz_clears(difference, subtrahend, half, nullptr);
    return rounded;
}

// 0.d1d2...d18 x 10^e >= 10^precision - 0.5, whose digits are `precision` nines and a five.
bool ReachesPowerOfTen(const calc::DecimalDigits& magnitude, int precision) {
    // The first digit is nonzero, so the magnitude lies in [10^(e-1), 10^e) and an exponent other
    // than `precision` settles the question alone.
    if (magnitude.exponent != precision)
        return magnitude.exponent > precision;
    std::string threshold(precision, '9');
    threshold += '5';
    std::string digits = magnitude.digits;
    // Padded to equal width, the strings compare as numbers do. For six digits the threshold is
    // 9999995: 999999.5 reaches it, 999999.4 does not.
    const std::size_t width = std::max(digits.size(), threshold.size());
    digits.resize(width, '0');
    threshold.resize(width, '0');
    return digits >= threshold;
}

// --- Reading --------------------------------------------------------------------------------

constexpr int kExactDigits = 19;     // 10^19 - 1 < 2^64
// 10^27 is 5^27 x 2^27, and the factor of two goes into the binary exponent, so only 5^27 has to
// fit the significand.
constexpr int kExactPowerOfTen = 27; // 5^27 < 2^64
constexpr int kLargestPowerOfTen = Limits::max_exponent10;

// What decides how strictly a reading is judged: the number is its digits taken as an integer,
// times 10^power.
struct TextShape {
    bool negative = false;
    std::string_view number; // after the spaces and the sign
    int significantDigits = 0;
    std::int64_t power = 0;
};

// Measures without validating; for malformed text the shape means little, and StrtoldValue does
// the rejecting.
TextShape ShapeOf(std::string_view text) {
    TextShape shape;
    // A text of spaces alone gives npos, which min turns into the length, so the number ends up
    // empty and is rejected later.
    const auto start = std::min(text.find_first_not_of(' '), text.size());
    text.remove_prefix(start);
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        shape.negative = text[0] == '-';
        text.remove_prefix(1);
    }
    shape.number = text;

    std::size_t i = 0;
    bool inFraction = false;
    int sinceFirstNonZero = 0;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        if (text[i] == '.') {
            inFraction = true;
            continue;
        }
        // Zeros count once a nonzero digit has been seen, trailing ones included: 0.0120 has three
        // digits (120) and power -4.
        if (text[i] != '0' || sinceFirstNonZero > 0)
            ++sinceFirstNonZero;
        if (inFraction)
            --shape.power;
    }
    shape.significantDigits = sinceFirstNonZero;

    std::int64_t exponent = 0;
    bool negativeExponent = false;
    // The increment steps over the "e". Without an exponent, i is already at the end and the loop
    // does not run.
    for (++i; i < text.size(); ++i) {
        if (text[i] == '-')
            negativeExponent = true;
        else if (text[i] >= '0' && text[i] <= '9')
            exponent = std::min<std::int64_t>(exponent * 10 + (text[i] - '0'), 1'000'000'000'000);
    }
    shape.power += negativeExponent ? -exponent : exponent;
    return shape;
}

// strtold's value for the text, if it is one ReadDecimal is to accept. A "0" in front of the
// number lets strtold take the forms without a digit before the exponent, such as ".e5".
std::optional<long double> StrtoldValue(const TextShape& shape) {
    // strtold also takes "inf", "nan" and hexadecimal, and the "0" put in front would even turn
    // "x1" into a hexadecimal number. This set of characters shuts them out.
    if (shape.number.empty() ||
        shape.number.find_first_not_of("0123456789.eE+-") != std::string_view::npos)
        return std::nullopt;
    const std::string number = "0" + std::string(shape.number);
    char* end = nullptr;
    const long double value = std::strtold(number.c_str(), &end);
    // strtold stops quietly at the first character it cannot use, as in "1e" or after a second
    // sign, so the whole text must have been consumed.
    if (end != number.c_str() + number.size())
        return std::nullopt;
    // The sign is applied afterwards, so "-0" yields a negative zero and the sign comparison can
    // see it.
    return shape.negative ? -value : value;
}

// Unlike ==, this tells -0 from 0.
bool SameBits(long double a, long double b) {
    return std::memcmp(&a, &b, 10) == 0; // sign, exponent and significand; the rest is padding
}

long double Ulp(long double x) {
    if (x == 0)
        return Limits::denorm_min();
    // For 1 the unit is 2^-63. Below the normal range the spacing stops shrinking, so the exponent
    // is held at that of the smallest normal number.
    return std::ldexp(1.0L,
                      std::max(std::ilogb(x), Limits::min_exponent - 1) - (Limits::digits - 1));
}

// The unit is taken at b, the reference value, which must be finite.
long double UlpsApart(long double a, long double b) {
    return std::fabs(a - b) / Ulp(b);
}

// How far a finite value lies below infinity, taken as one unit beyond the largest finite value.
long double UlpsBelowInfinity(long double x) {
    return (Limits::max() - std::fabs(x)) / Ulp(Limits::max()) + 1;
}

// Each accumulation step beyond 19 digits rounds twice (times ten, plus the digit); the scaling
// adds at most three inexact powers of ten and three roundings; strtold half a unit.
long double UlpBound(const TextShape& shape) {
    return 2.0L * std::max(0, shape.significantDigits - kExactDigits) + 7;
}

std::string CompareValues(const TextShape& shape, long double read, long double expected) {
    const long double bound = UlpBound(shape);
    if (std::isinf(read)) {
        // So many digits can overflow while they accumulate, before a negative power scales them
        // back, so infinity is accepted even where strtold's value is finite.
        const bool digitsAlone = shape.significantDigits > kLargestPowerOfTen;
        if (std::signbit(read) == std::signbit(expected) &&
            (digitsAlone || std::isinf(expected) || UlpsBelowInfinity(expected) <= bound))
            return "";
        return "overflowed where strtold gives " + Describe(expected);
    }
    // Comes before the distance checks, which cannot see every sign error: -0 and 0 are no units
    // apart, and UlpsBelowInfinity drops the sign.
    if (std::signbit(read) != std::signbit(expected))
        return "sign differs from strtold's " + Describe(expected);
    const bool exact =
        shape.significantDigits <= kExactDigits && std::llabs(shape.power) <= kExactPowerOfTen;
    if (exact)
        return SameBits(read, expected) ? ""
                                        : "not strtold's " + Describe(expected) + " bit for bit";
    // If only strtold overflowed, a plain difference would be infinite, so the distance is
    // measured from the top of the finite range.
    const long double apart =
        std::isinf(expected) ? UlpsBelowInfinity(read) : UlpsApart(read, expected);
    if (apart <= bound)
        return "";
    char text[64];
    std::snprintf(text, sizeof text, " (%.1Lf ulp apart, at most %.0Lf)", apart, bound);
    return "too far from strtold's " + Describe(expected) + text;
}

// What is wrong with the text, or an empty string; `exact` is MPFR's 18 digits of the magnitude.
std::string WrittenFault(long double value, int precision, int digits,
                         std::string_view decimalSymbol, std::string_view text,
                         const calc::DecimalDigits& exact) {
    // NaN and infinity are spelled in letters, which ParseWritten refuses, so they are settled
    // first.
    if (std::isnan(value))
        return text == "NAN" ? "" : "not NAN";
    if (std::isinf(value))
        return text == (value < 0 ? "-INF" : "INF") ? "" : "not INF";

    const auto written = ParseWritten(text, decimalSymbol);
    if (!written)
        return "not a number in fixed or exponent form";
    // A text that shows zero must carry no sign, even for a negative value: -0.00004 with four
    // decimals is 0.0000.
    if (IsZero(written->number) ? written->negative : written->negative != (value < 0))
        return "wrong sign";
    if (SignificantDigits(written->number.digits) > precision)
        return "too many significant digits";
    if (!written->exponentForm && written->decimals != digits)
        return "not " + std::to_string(digits) + " decimals";
    if (written->exponentForm != ReachesPowerOfTen(exact, precision))
        return (written->exponentForm ? "exponent form below 10^" : "fixed form from 10^") +
               std::to_string(precision);
    // The unit is the coarser of the last decimal asked for and the last digit `precision` allows.
    // 4.6178663 with two decimals gives max(-2, 1 - 6) = -2; 1997581.68 gives 7 - 6 = 1, so it is
    // rounded to tens.
    const long unitExponent = value == 0 ? -digits : std::max(-digits, exact.exponent - precision);
    // Rounding is judged from the 18-digit value, not the exact one: 0.070049999999999999989 is
    // 0.07005 in 18 digits, so four decimals must show 0.0701.
    const Scaled rounded18{exact.digits, exact.exponent - calc::kSignificantDigits};
    if (!RoundsHalfUp(written->number, rounded18, unitExponent))
        return "not 0." + exact.digits + "e" + std::to_string(exact.exponent) + " rounded half up";
    return "";
}

// Zero gets a plain "0" to compare with; for NaN and infinity the digits go unused, because
// WrittenFault returns before it reads them.
calc::DecimalDigits ExactDigits(long double value) {
    if (!std::isfinite(value) || value == 0)
        return {"0", 0};
    return MpfrSignificantDigits(std::fabs(value));
}

// An empty fault stays empty, so callers can pass any result through without testing it.
std::string Failure(long double value, int precision, int digits, std::string_view text,
                    const std::string& fault) {
    if (fault.empty())
        return "";
    return "FormatFixed(" + Describe(value) + ", " + std::to_string(precision) + ", " +
           std::to_string(digits) + ") = " + Quoted(text) + ": " + fault;
}

// What ReadDecimal did in one number type, its value as the host's long double.
struct Reading {
    // Empty if the text was rejected or a fault was thrown; the fields below tell these apart.
    std::optional<long double> value;
    bool rangeFault = false;
    std::string otherFault;
    bool overflow = false;
    bool invalidOrDivByZero = false;
};

template <class T> Reading ReadIn(std::string_view text) {
    Reading reading;
    // Both sets of flags are sticky, so leftovers from an earlier reading would be blamed on this
    // one.
    std::feclearexcept(FE_ALL_EXCEPT);
    calc::ClearSoftFaults();
    try {
        if (const auto value = calc::ReadDecimalIn<T>(text))
            reading.value = number_testing::ToHost(*value);
    } catch (const calc::FloatFault& error) {
        // The fault's text is what separates a range fault, which some inputs must cause, from
        // faults that are always wrong.
        if (std::strcmp(error.what(), calc::kOverflowText) == 0)
            reading.rangeFault = true;
        else
            reading.otherFault = error.what();
    }
    // Software arithmetic records its faults in its own flags, the host's in the floating-point
    // environment, so each type is asked in its own place.
    if constexpr (std::is_same_v<T, calc::Extended>) {
        const unsigned raised = calc::SoftFaults();
        reading.overflow = (raised & calc::kOverflowFault) != 0;
        reading.invalidOrDivByZero = (raised & (calc::kInvalidFault | calc::kDivByZeroFault)) != 0;
    } else {
        const int raised = std::fetestexcept(FE_ALL_EXCEPT);
        reading.overflow = (raised & FE_OVERFLOW) != 0;
        reading.invalidOrDivByZero = (raised & (FE_INVALID | FE_DIVBYZERO)) != 0;
    }
    return reading;
}

std::string ReadFault(const Reading& reading, const TextShape& shape,
                      const std::optional<long double>& expected) {
    if (!reading.otherFault.empty())
        return "fault " + reading.otherFault;
    const auto& read = reading.value;
    // A range fault counts as acceptance here: malformed text must be turned down before its power
    // is considered.
    if (!expected)
        return read || reading.rangeFault ? "accepted, strtold rejects it" : "";
    // The power counts from the last digit: with a limit of 4932, 1.5e4933 has power 4932 and is
    // still within. Beyond the limit, in either direction, a fault is required whatever the
    // digits.
    if (std::llabs(shape.power) > kLargestPowerOfTen)
        return reading.rangeFault ? "" : "no fault for a power of ten beyond the range";
    if (reading.rangeFault)
        return "fault within the range";
    if (!read)
        return "rejected, strtold accepts it";
    if (reading.invalidOrDivByZero)
        return "raised invalid or division by zero";
    // The flag must be raised exactly when the result is infinite.
    if (reading.overflow != std::isinf(*read))
        return Describe(*read) + " and the overflow flag disagree";
    const std::string difference = CompareValues(shape, *read, *expected);
    return difference.empty() ? "" : Describe(*read) + " " + difference;
}

// Both number types where the x87 exists, calc::Extended alone elsewhere.
std::string ReadFault(std::string_view text) {
    const TextShape shape = ShapeOf(text);
    const auto expected = StrtoldValue(shape);
    const std::string soft = ReadFault(ReadIn<calc::Extended>(text), shape, expected);
    if (!soft.empty())
        return "in software: " + soft;
#ifdef TUBOLIN_HAVE_X87
    const std::string x87 = ReadFault(ReadIn<long double>(text), shape, expected);
    if (!x87.empty())
        return "on the x87: " + x87;
#endif
    return "";
}

template <class T>
std::string CheckFormatFixedIn(long double value, int precision, int digits,
                               std::string_view decimalSymbol, const calc::DecimalDigits& exact) {
    const T number = number_testing::ToNumber<T>(value);
    if (std::isfinite(value) && value != 0) {
        // The 18-digit step is compared on its own first, so an error in it is reported as such
        // and not as a badly rounded text.
        const auto ours = calc::RoundToSignificantDigits(calc::Abs(number));
        if (ours.digits != exact.digits || ours.exponent != exact.exponent)
            return "18 digits of " + Describe(value) + ": 0." + ours.digits + "e" +
                   std::to_string(ours.exponent) + ", MPFR 0." + exact.digits + "e" +
                   std::to_string(exact.exponent);
    }
    const std::string text = calc::FormatFixedIn<T>(number, precision, digits, decimalSymbol);
    return Failure(value, precision, digits, text,
                   WrittenFault(value, precision, digits, decimalSymbol, text, exact));
}

} // namespace

// The magnitude must be finite and above zero; ExactDigits sees to that for the checks here.
calc::DecimalDigits MpfrSignificantDigits(long double magnitude) {
    mpfr_t exact;
    // With the precision of long double itself the value is taken over exactly, so the conversion
    // to decimal is the only rounding.
    mpfr_init2(exact, Limits::digits);
    mpfr_set_ld(exact, magnitude, MPFR_RNDN);
    mpfr_exp_t exponent = 0;
    char* digits = mpfr_get_str(nullptr, &exponent, 10, calc::kSignificantDigits, exact, MPFR_RNDN);
    calc::DecimalDigits decimal{digits, static_cast<int>(exponent)};
    // The string comes from MPFR's allocator and has to be returned through MPFR, once the result
    // has been built from it.
    mpfr_free_str(digits);
    mpfr_clear(exact);
    return decimal;
}

// Judges a text supplied by the caller without running FormatFixed, which lets a test confirm that
// wrong texts are caught.
std::string CheckWritten(long double value, int precision, int digits,
                         std::string_view decimalSymbol, std::string_view text) {
    return Failure(value, precision, digits, text,
                   WrittenFault(value, precision, digits, decimalSymbol, text, ExactDigits(value)));
}

std::string CheckFormatFixed(long double value, int precision, int digits,
                             std::string_view decimalSymbol) {
    // Computed once, so both number types are held to the same digits.
    const calc::DecimalDigits exact = ExactDigits(value);
    const std::string soft =
        CheckFormatFixedIn<calc::Extended>(value, precision, digits, decimalSymbol, exact);
    if (!soft.empty())
        return "in software: " + soft;
#ifdef TUBOLIN_HAVE_X87
    const std::string x87 =
        CheckFormatFixedIn<long double>(value, precision, digits, decimalSymbol, exact);
    if (!x87.empty())
        return "on the x87: " + x87;
#endif
    return "";
}

std::string CheckReadDecimal(std::string_view text) {
    const std::string fault = ReadFault(text);
    return fault.empty() ? "" : "ReadDecimal(" + Quoted(text) + "): " + fault;
}

} // namespace reference
