// SPDX-License-Identifier: MIT
#include "read_decimal.h"

#include "fp_fault.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace calc {
namespace {

constexpr int kLargestPowerOfTen = std::numeric_limits<long double>::max_exponent10;

// Nearest extended values, as the compiler rounds the literals.
constexpr std::array<long double, 32> kPowersBelow32 = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L,
    1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L,
    1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L};
constexpr std::array<long double, 16> kPowersBy32 = {1e0L,   1e32L,  1e64L,  1e96L,  1e128L, 1e160L,
                                                     1e192L, 1e224L, 1e256L, 1e288L, 1e320L, 1e352L,
                                                     1e384L, 1e416L, 1e448L, 1e480L};
constexpr std::array<long double, 10> kPowersBy512 = {1e0L,    1e512L,  1e1024L, 1e1536L, 1e2048L,
                                                      1e2560L, 1e3072L, 1e3584L, 1e4096L, 1e4608L};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Scales by 10^power in at most three steps, |power| = r + 32 * m + 512 * k with r < 32 and
// m < 16, smallest factor first: a power below 32 in magnitude is one multiplication or division.
long double ScaleByPowerOfTen(long double value, std::int64_t power) {
    const std::int64_t magnitude = power < 0 ? -power : power;
    if (magnitude > kLargestPowerOfTen)
        throw FloatFault(kOverflowText);
    const long double factors[] = {kPowersBelow32[magnitude % 32], kPowersBy32[magnitude / 32 % 16],
                                   kPowersBy512[magnitude / 512]};
    for (long double factor : factors) {
        if (factor != 1.0L)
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
    int TakeDigit() { return text_[pos_++] - '0'; }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

} // namespace

std::optional<long double> ReadDecimal(std::string_view text) {
    Reader in(text);
    while (in.Take(' ')) {
    }
    const bool negative = in.Take('-');
    if (!negative)
        in.Take('+');
    if (in.AtEnd())
        return std::nullopt;

    long double value = 0;
    std::int64_t fractionDigits = 0;
    while (in.PeekDigit())
        value = value * 10 + in.TakeDigit();
    if (in.Take('.')) {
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
        while (in.PeekDigit())
            exponent = std::min(exponent * 10 + in.TakeDigit(), kSaturated);
        if (negativeExponent)
            exponent = -exponent;
    }
    if (!in.AtEnd())
        return std::nullopt;

    value = ScaleByPowerOfTen(value, exponent - fractionDigits);
    return negative ? -value : value;
}

} // namespace calc
