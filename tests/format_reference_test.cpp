// SPDX-License-Identifier: MIT
// FormatFixed against GNU MPFR: its 18-digit step must be the correctly rounded one, and its text
// must have the properties of any correct writer (see reference_checks.h).

#include "reference_checks.h"
#include "reference_sampling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace {

using reference::CheckFormatFixed;
using reference::FailureLog;
using reference::OneIn;
using reference::Random;
using reference::Uniform;

constexpr int kCommandPrecision = 6;

// A full 64-bit significand with its binary exponent drawn from [lowExponent, highExponent];
// below the normal range the value rounds to a subnormal.
long double RandomLongDouble(Random& random, int lowExponent, int highExponent) {
    const std::uint64_t significand = random() | (std::uint64_t{1} << 63);
    const int exponent = Uniform(random, lowExponent, highExponent);
    const long double value = std::ldexp(static_cast<long double>(significand), exponent - 63);
    return OneIn(random, 2) ? -value : value;
}

// Steps `units` units in the last place away from value.
long double Neighbour(long double value, int units) {
    for (; units > 0; --units)
        value = std::nextafter(value, INFINITY);
    for (; units < 0; ++units)
        value = std::nextafter(value, -INFINITY);
    return value;
}

TEST(FormatFixedReference, RandomValuesOverTheWholeRange) {
    const auto seed = reference::Seed();
    Random random(seed);
    FailureLog log(seed);
    for (int i = 0; i < reference::kSamples; ++i) {
        // Half over every exponent, subnormals included; half where fixed form shows digits.
        const long double value = i % 2 == 0 ? RandomLongDouble(random, -16445, 16383)
                                             : RandomLongDouble(random, -34, 24);
        const int precision = i % 4 == 1 ? Uniform(random, 1, 18) : kCommandPrecision;
        log.Add(CheckFormatFixed(value, precision, Uniform(random, 0, 18), i % 8 == 3 ? "," : "."));
    }
}

// The points where the text changes its length or form: the powers of ten (0.1, 1, 100 and 10^6
// among them) and the points just below them where rounding to n digits reaches them
// (n nines and a five), each with its neighbours a few units away.
TEST(FormatFixedReference, AroundPowersOfTenAndTheirRoundingPoints) {
    FailureLog log;
    for (int power = -12; power <= 12; ++power) {
        for (int nines = 0; nines <= 18; ++nines) {
            const std::string point =
                nines == 0 ? "1e" + std::to_string(power)
                           : std::string(nines, '9') + "5e" + std::to_string(power - nines - 1);
            const long double nearest = std::strtold(point.c_str(), nullptr);
            for (int units = -3; units <= 3; ++units) {
                const long double value = Neighbour(nearest, units);
                for (int precision : {1, kCommandPrecision, 18}) {
                    for (int digits = 0; digits <= 18; ++digits) {
                        log.Add(CheckFormatFixed(value, precision, digits, "."));
                        log.Add(CheckFormatFixed(-value, precision, digits, "."));
                    }
                }
            }
        }
    }
}

// Values whose exact decimal has 19 significant digits, the last a 5: odd x 2^-k, which is
// odd x 5^k / 10^k. The 18-digit step must round them to the even digit, as MPFR does.
TEST(FormatFixedReference, TiesAtThe18thDigit) {
    const auto seed = reference::Seed();
    Random random(seed);
    FailureLog log(seed);
    constexpr std::uint64_t kLow = 1'000'000'000'000'000'000;   // 10^18
    constexpr std::uint64_t kHigh = 9'999'999'999'999'999'999u; // 10^19 - 1
    std::uint64_t powerOfFive = 1;
    for (int k = 0; k <= 27; ++k, powerOfFive *= 5) {
        const std::uint64_t lowest = (kLow + powerOfFive - 1) / powerOfFive;
        const std::uint64_t highest = kHigh / powerOfFive;
        for (int i = 0; i < 2000; ++i) {
            std::uint64_t odd =
                std::uniform_int_distribution<std::uint64_t>(lowest, highest)(random);
            odd |= 1;
            if (k == 0) // an integer tie ends in 5 itself
                odd = odd / 10 * 10 + 5;
            if (odd > highest)
                continue;
            const std::string decimal = std::to_string(odd * powerOfFive);
            ASSERT_TRUE(decimal.size() == 19 && decimal.back() == '5') << decimal;
            const long double value = std::ldexp(static_cast<long double>(odd), -k);
            log.Add(CheckFormatFixed(value, kCommandPrecision, Uniform(random, 0, 18), "."));
        }
    }
}

// Texts with a 5 just after the last shown decimal, such as 4.625 for two decimals: the nearest
// long double lies a little above or below the tie, and its neighbours on either side.
TEST(FormatFixedReference, FivesJustAfterTheShownDecimals) {
    const auto seed = reference::Seed();
    Random random(seed);
    FailureLog log(seed);
    for (int i = 0; i < 20000; ++i) {
        const int digits = Uniform(random, 0, 6);
        std::string text = std::to_string(Uniform(random, 0, 999999) >> Uniform(random, 0, 19));
        text += '.';
        for (int d = 0; d < digits; ++d)
            text += static_cast<char>('0' + Uniform(random, 0, 9));
        text += '5';
        const long double nearest = std::strtold(text.c_str(), nullptr);
        for (int units = -2; units <= 2; ++units)
            log.Add(CheckFormatFixed(Neighbour(nearest, units), kCommandPrecision, digits, "."));
    }
}

// The checks themselves must catch a wrong writer.
TEST(FormatFixedReference, ChecksRejectWrongTexts) {
    struct {
        long double value;
        int digits;
        const char* text;
    } wrong[] = {
        {4.6178663L, 2, "4.61"},                 // more than half a unit off
        {4.6178663L, 2, "4.6"},                  // too few decimals
        {4.6178663L, 2, "4,62"},                 // another decimal symbol
        {4.6178663L, 2, "04.62"},                // a leading zero
        {-0.00004L, 4, "-0.0000"},               // a sign on zero
        {-4.6178663L, 2, "4.62"},                // a sign lost
        {998790.84L, 1, "998790.8"},             // seven significant digits
        {999999.5L, 1, "1000000.0"},             // fixed form from a million
        {999999.4L, 1, "9.99999E5"},             // exponent form below it
        {1997581.68L, 1, "1.99758E+6"},          // a plus in the exponent
        {1997581.68L, 1, "1.99759E6"},           // off in the last digit
        {0.070049999999999999989L, 4, "0.0700"}, // 0.0700500... in 18 digits: a tie rounds up
    };
    for (const auto& c : wrong)
        EXPECT_NE(reference::CheckWritten(c.value, kCommandPrecision, c.digits, ".", c.text), "")
            << c.text;
    EXPECT_EQ(reference::CheckWritten(4.6178663L, kCommandPrecision, 2, ".", "4.62"), "");
}

} // namespace
