// SPDX-License-Identifier: MIT
#pragma once

// Operands across the whole extended format for the differential tests: every class of encoding,
// the extreme exponents, significands with long runs of ones and zeros or few bits, and second
// operands placed so that sums cancel, results fall half way or land in the denormal range.

#include "soft_extended.h"

#include <cstdint>
#include <random>
#include <string>

namespace extended_operands {

using Random = std::mt19937_64;

// The engine's output alone, which the standard fixes: the same operands on every processor and
// standard library.
inline int Uniform(Random& random, int low, int high) {
    const auto span = static_cast<std::uint64_t>(high - low) + 1;
    return low + static_cast<int>(random() % span);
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

// A significand of any shape, its integer bit still to be chosen. Each draw is a statement of its
// own: the order of draws within one expression would be the compiler's choice.
inline std::uint64_t RandomSignificand(Random& random) {
    const int shape = Uniform(random, 0, 5);
    const std::uint64_t bits = random();
    const int shift = Uniform(random, 1, 63);
    switch (shape) {
    case 0:
        return Runs(random);
    case 1: // few significant bits: exact products, and sums and products that fall half way
        return bits & ~(~std::uint64_t{0} >> (shift % 40 + 1));
    case 2:
        return ~std::uint64_t{0} << shift; // ones, then zeros
    case 3:
        return std::uint64_t{1} << 63 | (bits >> shift); // zeros, then ones
    default:
        return bits;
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

// Encodings that FromBits makes and no arithmetic gives. The x87 refuses unnormals (their zero
// too), pseudo-infinities and pseudo-NaNs as operands, and takes a pseudo-denormal at its value.
struct Encoding {
    std::uint16_t signExponent;
    std::uint64_t significand;
    const char* what;

    calc::Extended Value() const { return calc::Extended::FromBits(signExponent, significand); }
};

inline constexpr Encoding kNonCanonical[] = {
    {0x4000, 0x0000000000000000, "unnormal zero"},
    {0xbfff, 0x4000000000000000, "unnormal"},
    {0x0001, 0x0000000000000001, "unnormal at the lowest exponent"},
    {0x7fff, 0x0000000000000000, "pseudo-infinity"},
    {0xffff, 0x4000000000000000, "pseudo-NaN"},
    {0x0000, 0x8000000000000000, "pseudo-denormal"},
    {0x8000, 0xc000000000000001, "negative pseudo-denormal"},
};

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
    case 0: {
        const int step = Uniform(random, -2, 2);
        const std::uint64_t flips = random();
        const int shift = Uniform(random, 0, 63);
        return calc::Extended::FromBits(sign | clampBiased(aBiased + step),
                                        a.Significand() ^ (flips >> shift));
    }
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

enum class Op { Add, Subtract, Multiply, Divide, Equal, Less, LessEqual, kCount };

struct Outcome {
    calc::Extended value;
    bool truth = false;
    unsigned faults = 0;
};

inline Outcome InSoftware(Op op, calc::Extended a, calc::Extended b) {
    calc::ClearSoftFaults();
    Outcome out;
    switch (op) {
    case Op::Add:
        out.value = a + b;
        break;
    case Op::Subtract:
        out.value = a - b;
        break;
    case Op::Multiply:
        out.value = a * b;
        break;
    case Op::Divide:
        out.value = a / b;
        break;
    case Op::Equal:
        out.truth = a == b;
        break;
    case Op::Less:
        out.truth = a < b;
        break;
    case Op::LessEqual:
        out.truth = a <= b;
        break;
    case Op::kCount:
        break;
    }
    out.faults = calc::SoftFaults();
    return out;
}

// The operations of the seeded tests, drawn in the same order everywhere.
template <class Visit> void ForEachSeededOperation(std::uint64_t seed, int count, Visit visit) {
    Random random(seed);
    for (int i = 0; i < count; ++i) {
        calc::Extended a = RandomOperand(random);
        calc::Extended b = i % 2 == 0 ? RandomOperand(random) : RelatedOperand(random, a);
        if (i % 4 == 1)
            std::swap(a, b);
        visit(static_cast<Op>(Uniform(random, 0, static_cast<int>(Op::kCount) - 1)), a, b);
    }
}

// The x87's outcomes for these, hashed: extended_differential_test takes them from the unit, and
// extended_test requires the same of calc::Extended wherever it runs.
inline constexpr std::uint64_t kHashedSeed = 20240601;
inline constexpr int kHashedOperations = 300'000;
inline constexpr std::uint64_t kHashOfOutcomes = 18258493832524426721u;

// FNV-1a over the outcomes' bits, truth and faults: one number that stands for all of them.
class OutcomeHash {
public:
    void Add(const Outcome& out) {
        Mix(out.value.Significand());
        Mix(out.value.SignExponent());
        Mix(out.truth);
        Mix(out.faults);
    }
    std::uint64_t Value() const { return hash_; }

private:
    void Mix(std::uint64_t word) {
        for (int i = 0; i < 8; ++i, word >>= 8)
            hash_ = (hash_ ^ (word & 0xff)) * 0x100000001b3;
    }
    std::uint64_t hash_ = 0xcbf29ce484222325;
};

} // namespace extended_operands
