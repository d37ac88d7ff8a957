// SPDX-License-Identifier: MIT
// ReadDecimal against the C library's strtold (see reference_checks.h).

#include "reference_checks.h"
#include "reference_sampling.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

using reference::CheckReadDecimal;
using reference::FailureLog;
using reference::OneIn;
using reference::Random;
using reference::Uniform;

std::string RandomDigits(Random& random, int count) {
    std::string digits;
    for (int i = 0; i < count; ++i)
        digits += static_cast<char>('0' + Uniform(random, 0, 9));
    if (count > 0 && OneIn(random, 4)) { // leading zeros
        const int zeros = Uniform(random, 1, count);
        digits.replace(0, zeros, zeros, '0');
    }
    if (count > 0 && OneIn(random, 8)) { // trailing zeros
        const int zeros = Uniform(random, 1, count);
        digits.replace(count - zeros, zeros, zeros, '0');
    }
    return digits;
}

// A text in any of the accepted spellings with `count` digits in all (leading and trailing zeros
// counted), scaled by 10^power if `power` is given and left without an exponent otherwise.
std::string RandomText(Random& random, int count, std::optional<std::int64_t> power) {
    std::string text(OneIn(random, 8) ? Uniform(random, 1, 3) : 0, ' ');
    text += OneIn(random, 2) ? "" : OneIn(random, 2) ? "+" : "-";
    const std::string digits = RandomDigits(random, count);
    const int integerDigits = Uniform(random, 0, count);
    const int fractionDigits = count - integerDigits;
    text += digits.substr(0, integerDigits);
    if (fractionDigits > 0 || OneIn(random, 4))
        text += '.';
    text += digits.substr(integerDigits);
    if (!power)
        return text;
    const std::int64_t exponent = *power + fractionDigits;
    text += OneIn(random, 2) ? 'e' : 'E';
    if (exponent < 0)
        text += '-';
    else if (OneIn(random, 3))
        text += '+';
    text += std::string(OneIn(random, 4) ? Uniform(random, 1, 3) : 0, '0');
    return text + std::to_string(std::llabs(exponent));
}

// At most 19 digits and a power of ten within +-27: the digits accumulate exactly and a single
// multiplication or division by an exact power of ten rounds once, as strtold does.
TEST(ReadDecimalReference, ExactRangeEqualsStrtoldBitForBit) {
    const auto seed = reference::Seed();
    Random random(seed);
    FailureLog log(seed);
    for (int i = 0; i < reference::kSamples; ++i) {
        const int count = Uniform(random, 1, 19);
        // Without an exponent the power is minus the fraction digits, at most 19.
        std::optional<std::int64_t> power;
        if (!OneIn(random, 3))
            power = Uniform(random, -27, 27);
        log.Add(CheckReadDecimal(RandomText(random, count, power)));
    }
}

// More digits, or larger powers of ten (beyond the range too), lose exactness but stay within a
// few units in the last place of strtold's value.
TEST(ReadDecimalReference, BeyondTheExactRangeStaysNearStrtold) {
    const auto seed = reference::Seed();
    Random random(seed);
    FailureLog log(seed);
    for (int i = 0; i < reference::kSamples; ++i) {
        const int count = Uniform(random, 1, 45);
        const std::int64_t power =
            i % 2 == 0 ? Uniform(random, -4960, 4960) : Uniform(random, -40, 40);
        log.Add(CheckReadDecimal(RandomText(random, count, power)));
    }
}

} // namespace
