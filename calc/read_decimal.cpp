// SPDX-License-Identifier: MIT
#include "read_decimal.h"

#include "fp_fault.h"
#include "number_traits.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace calc {
namespace {

// Turns text into a floating value in one pass from left to right. Reader hands out the
// characters, and ReadDecimalIn gathers the digits on both sides of the point into one whole
// number while counting those after it. That count is taken off the written exponent, so
// ScaleByPowerOfTen runs once, at the end: "1.25e3" gathers 125 and scales by 10^(3 - 2) to 1250.
constexpr int kLargestPowerOfTen = 4932;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Scales by 10^power in at most three steps, |power| = r + 32 * m + 512 * k with r < 32 and
// m < 16, smallest factor first: a power below 32 in magnitude is one multiplication or division.
template <class T> T ScaleByPowerOfTen(T value, std::int64_t power) {
    using Traits = NumberTraits<T>;
    const std::int64_t magnitude = power < 0 ? -power : power;
    // Must precede the table lookups: it keeps the last index at 4932 / 512 = 9 or less. A zero
    // value with a larger power throws too.
    if (magnitude > kLargestPowerOfTen)
        throw FloatFault(kOverflowText);
    const T factors[] = {Traits::kPowersBelow32[magnitude % 32],
                         Traits::kPowersBy32[magnitude / 32 % 16],
                         Traits::kPowersBy512[magnitude / 512]};
    for (const T factor : factors) {
        if (factor != 1)
            value = power < 0 ? value / factor : value * factor;
    }
    return value;
}

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool AtEnd() const { return pos_ == text_.size(); }
    bool Take(char c) {
        if (AtEnd() || text_[pos_] != c)
            return false;
        ++pos_;
        return true;
    }
    bool PeekDigit() const { return !AtEnd() && IsDigit(text_[pos_]); }
    // Call only after PeekDigit has returned true; neither the end nor the character is checked
    // here.
    int TakeDigit() { return text_[pos_++] - '0'; }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

} // namespace

template <class T> std::optional<T> ReadDecimalIn(std::string_view text) {
    Reader in(text);
    while (in.Take(' ')) {
    }
    const bool negative = in.Take('-');
    if (!negative)
        in.Take('+');
    if (in.AtEnd())
        return std::nullopt;

    T value = 0;
    std::int64_t fractionDigits = 0;
    while (in.PeekDigit())
        value = value * 10 + in.TakeDigit();
    if (in.Take('.')) {
        // Trailing zeros count as well: "1.50" gathers 150 with two fraction digits.
        for (; in.PeekDigit(); ++fractionDigits)
            value = value * 10 + in.TakeDigit();
    }

    std::int64_t exponent = 0;
    if (in.Take('E') || in.Take('e')) {
        const bool negativeExponent = in.Take('-');
        if (!negativeExponent)
            in.Take('+');
        if (!in.PeekDigit())
            return std::nullopt;
        // Saturates far beyond the range so that no exponent text can overflow the counter.
        constexpr std::int64_t kSaturated = 1'000'000'000;
        // With the counter held at 10^9, the next step reaches at most 10,000,000,009, well inside
        // 64 bits.
        while (in.PeekDigit())
            exponent = std::min(exponent * 10 + in.TakeDigit(), kSaturated);
        if (negativeExponent)
            exponent = -exponent;
    }
    if (!in.AtEnd())
        return std::nullopt;

    value = ScaleByPowerOfTen(value, exponent - fractionDigits);
    // The sign goes on last, so "-0" gives negative zero.
    return negative ? -value : value;
}

template std::optional<Extended> ReadDecimalIn<Extended>(std::string_view);
#ifdef TUBOLIN_HAVE_X87
template std::optional<long double> ReadDecimalIn<long double>(std::string_view);
#endif

} // namespace calc
