// SPDX-License-Identifier: MIT
#pragma once

// Operands across the whole extended format for the differential tests: every class of encoding,
// the extreme exponents, significands with long runs of ones and zeros or few bits, and second
// operands placed so that sums cancel, results fall half way or land in the denormal range.

#include "soft_extended.h"

#include <cstdint>
#include <random>

namespace extended_operands {

using Random = std::mt19937_64;

inline int Uniform(Random& random, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
}

// Runs of ones and zeros of random lengths.
inline std::uint64_t Runs(Random& random) {
    std::uint64_t bits = 0;
    bool one = Uniform(random, 0, 1) == 1;
    for (int position = 0; position < 64; one = !one) {
        const int length = Uniform(random, 1, 40);
        for (int i = 0; i < length && position < 64; ++i, ++position)
            bits = (bits << 1) | (one ? 1 : 0);
    }
    return bits;
}

// A significand of any shape, its integer bit still to be chosen.
inline std::uint64_t RandomSignificand(Random& random) {
    switch (Uniform(random, 0, 5)) {
    case 0:
        return Runs(random);
    case 1: // few significant bits: exact products, and sums and products that fall half way
        return random() & ~(~std::uint64_t{0} >> Uniform(random, 1, 40));
    case 2:
        return ~std::uint64_t{0} << Uniform(random, 0, 63); // ones, then zeros
    case 3:
        return std::uint64_t{1} << 63 | (random() >> Uniform(random, 1, 63)); // zeros, then ones
    default:
        return random();
    }
}

inline int RandomBiasedExponent(Random& random) {
    switch (Uniform(random, 0, 4)) {
    case 0: // the extremes
        return Uniform(random, 0, 1) ? Uniform(random, 1, 70)
                                     : Uniform(random, 0x7fff - 70, 0x7ffe);
    case 1: // around 1, where the program's values are
        return Uniform(random, calc::Extended::kBias - 80, calc::Extended::kBias + 80);
    default:
        return Uniform(random, 1, 0x7ffe);
    }
}

inline calc::Extended RandomOperand(Random& random) {
    const std::uint16_t sign = Uniform(random, 0, 1) ? 0x8000 : 0;
    constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
    const std::uint64_t significand = RandomSignificand(random);
    const int kind = Uniform(random, 0, 99);
    std::uint16_t biased = 0;
    std::uint64_t bits = significand | kIntegerBit;
    if (kind < 4) { // zero
        bits = 0;
    } else if (kind < 8) { // infinity
        biased = 0x7fff;
        bits = kIntegerBit;
    } else if (kind < 12) { // NaN, quiet or signalling
        biased = 0x7fff;
        bits = significand | kIntegerBit;
        if (bits << 1 == 0)
            bits |= 1;
    } else if (kind < 24) { // denormal
        bits = (significand & ~kIntegerBit) >> Uniform(random, 0, 63);
        if (bits == 0)
            bits = 1;
    } else if (kind < 26) { // pseudo-denormal
        bits = significand | kIntegerBit;
    } else if (kind < 28) { // unnormal, pseudo-infinity or pseudo-NaN: refused by the x87
        biased = Uniform(random, 0, 3) == 0
                     ? 0x7fff
                     : static_cast<std::uint16_t>(Uniform(random, 1, 0x7ffe));
        bits = significand & ~kIntegerBit;
    } else {
        biased = static_cast<std::uint16_t>(RandomBiasedExponent(random));
    }
    return calc::Extended::FromBits(sign | biased, bits);
}

// A second operand near the first: the same or a nearby exponent (cancellation, carries), 63 to 66
// places below (half-way sums), the first's significand (exact zeros), a power of two (half-way
// quotients into the denormal range), or one whose product with the first underflows or overflows.
inline calc::Extended RelatedOperand(Random& random, calc::Extended a) {
    const int aBiased = a.SignExponent() & 0x7fff;
    const std::uint16_t sign = Uniform(random, 0, 1) ? 0x8000 : 0;
    const auto clampBiased = [](int biased) {
        return static_cast<std::uint16_t>(biased < 0 ? 0 : biased > 0x7ffe ? 0x7ffe : biased);
    };
    const std::uint64_t significand = RandomSignificand(random) | std::uint64_t{1} << 63;
    switch (Uniform(random, 0, 6)) {
    case 0:
        return calc::Extended::FromBits(sign | clampBiased(aBiased + Uniform(random, -2, 2)),
                                        a.Significand() ^ (random() >> Uniform(random, 0, 64)));
    case 1:
        return calc::Extended::FromBits(sign | clampBiased(aBiased - Uniform(random, 60, 68)),
                                        significand);
    case 2:
        return calc::Extended::FromBits(sign | static_cast<std::uint16_t>(aBiased),
                                        a.Significand());
    case 3:
        return calc::Extended::FromBits(
            sign | static_cast<std::uint16_t>(Uniform(random, 1, 0x7ffe)), std::uint64_t{1} << 63);
    default: {
        // Exponents summing (or differing) to the edges of the range.
        const int target =
            Uniform(random, 0, 1) ? Uniform(random, -70, 5) : Uniform(random, 0x7ff0, 0x8010);
        const int biased = Uniform(random, 0, 1) ? target - aBiased + calc::Extended::kBias
                                                 : aBiased - target + calc::Extended::kBias;
        return calc::Extended::FromBits(sign | clampBiased(biased), significand);
    }
    }
}

} // namespace extended_operands
