// SPDX-License-Identifier: MIT
// calc::Extended on its own, on every processor: results of the x87 unit written down bit for bit
// (the cases where each rule of rounding, underflow, overflow, NaNs and faults shows), the
// conversions, and the exact writing at 18 digits against GNU MPFR's.

#include "big_number.h"
#include "decimal_digits.h"
#include "extended_operands.h"
#include "format_fixed.h"
#include "number_traits.h"
#include "soft_extended.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

using calc::Extended;

// A bit pattern for the tables below: the top bit of the first word is the sign, its low 15 bits
// the exponent biased by 0x3fff, and the second word the significand with its integer bit written
// out. So {0x3fff, 0x8000000000000000} is 1 and {0xbfff, 0x8000000000000000} is -1.
struct Bits {
    std::uint16_t signExponent;
    std::uint64_t significand;

    // Goes through FromBits, which takes the two words as they stand, so a row can hold an
    // encoding that no arithmetic would give, such as an unnormal.
    Extended Value() const { return Extended::FromBits(signExponent, significand); }
};

// The tests compare these texts instead of the values. By == a -0 equals a +0 and a NaN differs
// even from itself, while the text tells the zeros apart and lets an expected NaN match bit for
// bit.
std::string Show(Extended x) {
    char text[32];
    // Four digits, a colon and sixteen digits make 21 characters, which fit the buffer with their
    // terminator.
    std::snprintf(text, sizeof text, "%04x:%016llx", x.SignExponent(),
                  static_cast<unsigned long long>(x.Significand()));
    return text;
}

using extended_operands::Op;

// One operation with the outcome expected of it. All three parts of the outcome are checked in
// each row, so an arithmetic row has truth false, and a comparison row has +0 as its result, the
// value InSoftware leaves when it computes none.
struct OpCase {
    Op op;
    // The operands are chosen by their distance in exponent. In the first row 0x3fff - 0x3fbf is
    // 64, so b is 2^-64, half of the last place of 1, which is 2^-63: the sum is a tie and stays
    // at the even 1. With an odd last bit in a, the same b rounds up.
    Bits a, b;
    Bits result; // of the arithmetic
    bool truth;  // of a comparison
    // The fault bits together: 1 for an invalid operation such as 0 / 0, 4 for -1 / 0, 8 for
    // overflow. Inexact and underflowing results are expected to leave it 0, as in 1 / 3 and in
    // half the smallest denormal.
    unsigned faults;
    const char* what;
};

// Written down from the x87 unit.
const OpCase kOpCases[] = {
    {Op::Add,
     {0x3fff, 0x8000000000000000},
     {0x3fbf, 0x8000000000000000},
     {0x3fff, 0x8000000000000000},
     false,
     0,
     "a tie goes to the even 1"},
    {Op::Add,
     {0x3fff, 0x8000000000000001},
     {0x3fbf, 0x8000000000000000},
     {0x3fff, 0x8000000000000002},
     false,
     0,
     "a tie from the odd goes up"},
    {Op::Add,
     {0x3fff, 0x8000000000000000},
     {0x3fbf, 0x8000000000000001},
     {0x3fff, 0x8000000000000001},
     false,
     0,
     "just above the tie goes up"},
    {Op::Subtract,
     {0x3fff, 0x8000000000000000},
     {0x3fbe, 0x8000000000000001},
     {0x3ffe, 0xffffffffffffffff},
     false,
     0,
     "a borrow below the last place"},
    {Op::Subtract,
     {0x4000, 0x8000000000000000},
     {0x3fff, 0xffffffffffffffff},
     {0x3fc0, 0x8000000000000000},
     false,
     0,
     "full cancellation but one place"},
    {Op::Add,
     {0x0000, 0x7fffffffffffffff},
     {0x0000, 0x0000000000000001},
     {0x0001, 0x8000000000000000},
     false,
     0,
     "the largest denormal grows into the smallest normal"},
    {Op::Divide,
     {0x0000, 0x0000000000000001},
     {0x4000, 0x8000000000000000},
     {0x0000, 0x0000000000000000},
     false,
     0,
     "half the smallest denormal: a tie to zero"},
    {Op::Divide,
     {0x0000, 0x0000000000000003},
     {0x4000, 0x8000000000000000},
     {0x0000, 0x0000000000000002},
     false,
     0,
     "one and a half denormal units: a tie up to two"},
    {Op::Multiply,
     {0x0001, 0x8000000000000000},
     {0x3ffe, 0xc000000000000000},
     {0x0000, 0x6000000000000000},
     false,
     0,
     "gradual underflow"},
    {Op::Multiply,
     {0x7ffe, 0xffffffffffffffff},
     {0x4000, 0x8000000000000000},
     {0x7fff, 0x8000000000000000},
     false,
     8,
     "overflow"},
    {Op::Add,
     {0x7ffe, 0xffffffffffffffff},
     {0x7fbe, 0x8000000000000000},
     {0x7fff, 0x8000000000000000},
     false,
     8,
     "a tie at the largest rounds up and overflows"},
    {Op::Subtract,
     {0x4002, 0xa000000000000000},
     {0x4002, 0xa000000000000000},
     {0x0000, 0x0000000000000000},
     false,
     0,
     "x - x is +0"},
    {Op::Add,
     {0x8000, 0x0000000000000000},
     {0x8000, 0x0000000000000000},
     {0x8000, 0x0000000000000000},
     false,
     0,
     "-0 + -0"},
    {Op::Subtract,
     {0x8000, 0x0000000000000000},
     {0x0000, 0x0000000000000000},
     {0x8000, 0x0000000000000000},
     false,
     0,
     "-0 - +0"},
    {Op::Divide,
     {0x3fff, 0x8000000000000000},
     {0x4000, 0xc000000000000000},
     {0x3ffd, 0xaaaaaaaaaaaaaaab},
     false,
     0,
     "1 / 3"},
    {Op::Divide,
     {0x4000, 0x8000000000000000},
     {0x4000, 0xc000000000000000},
     {0x3ffe, 0xaaaaaaaaaaaaaaab},
     false,
     0,
     "2 / 3"},
    {Op::Multiply,
     {0x3ff5, 0x83126e978d4fdf3b},
     {0x4004, 0xe400000000000000},
     {0x3ffa, 0xe978d4fdf3b645a1},
     false,
     0,
     "57 x 0.001"},
    {Op::Divide,
     {0x0000, 0x0000000000000000},
     {0x0000, 0x0000000000000000},
     {0xffff, 0xc000000000000000},
     false,
     1,
     "0 / 0"},
    {Op::Divide,
     {0xbfff, 0x8000000000000000},
     {0x0000, 0x0000000000000000},
     {0xffff, 0x8000000000000000},
     false,
     4,
     "-1 / 0"},
    {Op::Divide,
     {0x7fff, 0x8000000000000000},
     {0x0000, 0x0000000000000000},
     {0x7fff, 0x8000000000000000},
     false,
     0,
     "inf / 0"},
    {Op::Subtract,
     {0x7fff, 0x8000000000000000},
     {0x7fff, 0x8000000000000000},
     {0xffff, 0xc000000000000000},
     false,
     1,
     "inf - inf"},
    {Op::Multiply,
     {0x7fff, 0x8000000000000000},
     {0x8000, 0x0000000000000000},
     {0xffff, 0xc000000000000000},
     false,
     1,
     "inf x -0"},
    {Op::Divide,
     {0xffff, 0x8000000000000000},
     {0x7fff, 0x8000000000000000},
     {0xffff, 0xc000000000000000},
     false,
     1,
     "inf / inf"},
    {Op::Add,
     {0x7fff, 0xa000000000000000},
     {0x3fff, 0x8000000000000000},
     {0x7fff, 0xe000000000000000},
     false,
     1,
     "a signalling NaN is quieted"},
    {Op::Multiply,
     {0xffff, 0xe000000000000000},
     {0x7fff, 0xd000000000000000},
     {0xffff, 0xe000000000000000},
     false,
     0,
     "of two quiet NaNs the larger significand"},
    {Op::Add,
     {0x4000, 0x4000000000000000},
     {0x3fff, 0x8000000000000000},
     {0xffff, 0xc000000000000000},
     false,
     1,
     "an unnormal is refused"},
    {Op::Multiply,
     {0x7fff, 0x0000000000000000},
     {0x3fff, 0x8000000000000000},
     {0xffff, 0xc000000000000000},
     false,
     1,
     "so is a pseudo-infinity"},
    {Op::Add,
     {0x7fff, 0x8000000000000000},
     {0xffff, 0x4000000000000000},
     {0xffff, 0xc000000000000000},
     false,
     1,
     "and a pseudo-NaN, beside an infinity"},
    {Op::Equal,
     {0x4000, 0x0000000000000000},
     {0x4000, 0x0000000000000000},
     {0x0000, 0x0000000000000000},
     false,
     1,
     "an unnormal zero is unordered even with itself"},
    {Op::LessEqual,
     {0x0000, 0x0000000000000000},
     {0x4000, 0x0000000000000000},
     {0x0000, 0x0000000000000000},
     false,
     1,
     "and with zero"},
    {Op::Multiply,
     {0x0000, 0x8000000000000000},
     {0x3fff, 0x8000000000000000},
     {0x0001, 0x8000000000000000},
     false,
     0,
     "a pseudo-denormal is taken as normal"},
    {Op::Less,
     {0x0000, 0x8000000000000000},
     {0x0001, 0x8000000000000000},
     {0x0000, 0x0000000000000000},
     false,
     0,
     "and equals it"},
    {Op::Less,
     {0x7fff, 0xc000000000000000},
     {0x3fff, 0x8000000000000000},
     {0x0000, 0x0000000000000000},
     false,
     1,
     "ordering a quiet NaN signals"},
    {Op::Equal,
     {0x7fff, 0xc000000000000000},
     {0x7fff, 0xc000000000000000},
     {0x0000, 0x0000000000000000},
     false,
     0,
     "equality on quiet NaNs is quiet"},
    {Op::Equal,
     {0x7fff, 0xa000000000000000},
     {0x3fff, 0x8000000000000000},
     {0x0000, 0x0000000000000000},
     false,
     1,
     "but not on a signalling one"},
    {Op::Equal,
     {0x8000, 0x0000000000000000},
     {0x0000, 0x0000000000000000},
     {0x0000, 0x0000000000000000},
     true,
     0,
     "-0 == +0"},
    {Op::LessEqual,
     {0x8000, 0x0000000000000000},
     {0x0000, 0x0000000000000000},
     {0x0000, 0x0000000000000000},
     true,
     0,
     "-0 <= +0"},
    {Op::Less,
     {0x8000, 0x0000000000000000},
     {0x0000, 0x0000000000000000},
     {0x0000, 0x0000000000000000},
     false,
     0,
     "-0 < +0"},
    {Op::Less,
     {0xbfff, 0x8000000000000000},
     {0x0000, 0x0000000000000001},
     {0x0000, 0x0000000000000000},
     true,
     0,
     "-1 < the smallest denormal"},
    {Op::Less,
     {0xffff, 0x8000000000000000},
     {0xfffe, 0xffffffffffffffff},
     {0x0000, 0x0000000000000000},
     true,
     0,
     "-inf < the lowest"},
    {Op::LessEqual,
     {0x4000, 0x8000000000000001},
     {0x4000, 0x8000000000000000},
     {0x0000, 0x0000000000000000},
     false,
     0,
     "one place apart"},
};

// Runs the whole table even when a row fails, since the expectations don't stop the test; the
// row's description in the message tells which rule broke.
TEST(Extended, GivesTheX87sResults) {
    for (const OpCase& c : kOpCases) {
        // InSoftware clears the soft faults before it computes and reads them straight after, so a
        // row sees its own faults and not those of the row before.
        const extended_operands::Outcome out =
            extended_operands::InSoftware(c.op, c.a.Value(), c.b.Value());
        EXPECT_EQ(Show(out.value), Show(c.result.Value())) << c.what;
        EXPECT_EQ(out.truth, c.truth) << c.what;
        EXPECT_EQ(out.faults, c.faults) << c.what;
    }
}

// The same operands in the same order on every processor; on x86 the x87 gives this hash too.
TEST(Extended, GivesTheX87sHashOverSeededOperations) {
    // Each byte mixed in depends on the state left by those before it, so the hash fixes the order
    // of the outcomes as well as their bits. A mismatch tells that some outcome differs, not which
    // one.
    extended_operands::OutcomeHash hash;
    // The seed, the count, the drawing of operands and the order of the Op values all enter the
    // hash. A change to one of them changes the hash though the arithmetic is right, and the
    // expected number then has to be taken from the x87 again.
    extended_operands::ForEachSeededOperation(
        extended_operands::kHashedSeed, extended_operands::kHashedOperations,
        [&](extended_operands::Op op, Extended a, Extended b) {
            hash.Add(extended_operands::InSoftware(op, a, b));
        });
    EXPECT_EQ(hash.Value(), extended_operands::kHashOfOutcomes);
}

// InSoftware covers ==, < and <= alone, so the table and the hash say nothing of >, >= and !=.
// Here both orders of the operands and an equal pair show that these three aren't swapped or
// negated.
TEST(Extended, ComparisonsDeriveFromTheOrder) {
    const Extended one = 1;
    const Extended two = 2;
    EXPECT_TRUE(two > one);
    EXPECT_TRUE(two >= two);
    EXPECT_TRUE(one != two);
    EXPECT_FALSE(one > two);
}

// The highest set bit of the magnitude moves up to bit 63 and its place gives the exponent. 7850
// is 0x1eaa with its top bit at 12, so the exponent is 0x3fff + 12 = 0x400b and the significand
// starts with 0xf550.
TEST(Extended, ConvertsIntsExactly) {
    EXPECT_EQ(Show(Extended(0)), "0000:0000000000000000");
    EXPECT_EQ(Show(Extended(1)), "3fff:8000000000000000");
    EXPECT_EQ(Show(Extended(7850)), "400b:f550000000000000");
    EXPECT_EQ(Show(Extended(-10)), "c002:a000000000000000");
    EXPECT_EQ(Show(Extended(INT_MAX)), "401d:fffffffe00000000");
    // The magnitude 2^31 doesn't fit an int, so the conversion can't get it by negating the
    // argument as an int, which would overflow.
    EXPECT_EQ(Show(Extended(INT_MIN)), "c01e:8000000000000000");
    // Negation has to flip the sign bit. Computed as 0 - x it would give +0 here, since x - x is
    // +0.
    EXPECT_EQ(Show(-Extended(0)), "8000:0000000000000000");
}

// There and back through long double must keep each bit, including the sign of zero. The values
// take in the smallest and largest denormals, the largest number, a full 64-bit significand, and
// an infinity.
TEST(Extended, CrossesTheHostsLongDoubleExactly) {
    const Bits values[] = {{0x3fff, 0x8000000000000000}, {0xc000, 0xc90fdaa22168c235},
                           {0x0000, 0x0000000000000001}, {0x0000, 0x7fffffffffffffff},
                           {0x7ffe, 0xffffffffffffffff}, {0x8001, 0x8000000000000001},
                           {0x8000, 0x0000000000000000}, {0xffff, 0x8000000000000000}};
    for (const Bits& bits : values)
        EXPECT_EQ(Show(Extended::FromHost(bits.Value().ToHost())), Show(bits.Value()));
}

#ifdef TUBOLIN_HAVE_X87
// The constants are written as bits; the compiler rounds the same decimals for the x87 path.
TEST(Extended, ConstantsAreTheX87Literals) {
    using Soft = calc::NumberTraits<Extended>;
    using X87 = calc::NumberTraits<long double>;
    // Compares bits after FromHost, so a constant that is one unit off in its last place fails.
    const auto same = [](Extended soft, long double x87) {
        EXPECT_EQ(Show(soft), Show(Extended::FromHost(x87)));
    };
    same(Soft::kPi, X87::kPi);
    same(Soft::kMilli, X87::kMilli);
    same(Soft::kTenth, X87::kTenth);
    same(Soft::kHalf, X87::kHalf);
    same(Soft::kQuarter, X87::kQuarter);
    // The bound comes from the software table and the same index reads the x87 one, so the two
    // tables need the same length and the same order of powers. The two loops below rely on this
    // too.
    for (std::size_t i = 0; i < Soft::kPowersBelow32.size(); ++i)
        same(Soft::kPowersBelow32[i], X87::kPowersBelow32[i]);
    for (std::size_t i = 0; i < Soft::kPowersBy32.size(); ++i)
        same(Soft::kPowersBy32[i], X87::kPowersBy32[i]);
    for (std::size_t i = 0; i < Soft::kPowersBy512.size(); ++i)
        same(Soft::kPowersBy512[i], X87::kPowersBy512[i]);
}
#endif

// GNU MPFR's digits for the ends of the range, ties and the command's typical values.
TEST(Extended, WritesEighteenCorrectlyRoundedDigits) {
    // The digits stand behind a decimal point, scaled by ten to the exponent: 1 is 0.1 x 10^1,
    // hence exponent 1, and 0.5 has exponent 0. In the two ties the exponent 0x4037 leaves 57 bits
    // before the binary point and 7 after it; those 7 are 0x40 of 0x80, exactly one half.
    const struct {
        Bits value;
        const char* digits;
        int exponent;
    } cases[] = {
        {{0x0000, 0x0000000000000001}, "364519953188247460", -4950},
        {{0x7ffe, 0xffffffffffffffff}, "118973149535723177", 4933},
        {{0x3fff, 0x8000000000000000}, "100000000000000000", 1},
        {{0x3ffb, 0xcccccccccccccccd}, "100000000000000000", 0},
        {{0x4001, 0x93c58f921b24a2de}, "461786631141980695", 1},
        {{0x4004, 0xdda7ef9db22d0e56}, "554140000000000000", 2},
        {{0x4013, 0xf3d8633333333333}, "199758040000000000", 7},
        {{0x7ffe, 0xd72cb2a95c7ef6cd}, "100000000000000000", 4933},
        {{0x0000, 0x261247c8f29357f0}, "100000000000000000", -4931},
        {{0x4037, 0xdb4da5d31879a740},
         "123456789012345678",
         18}, // ...678.5: a tie, down to the even
        {{0x3ffe, 0x8000000000000000}, "500000000000000000", 0},
        {{0x4037, 0xdb4da5d31879a6c0}, "123456789012345678", 18}, // ...677.5: a tie, up to the even
        {{0x0000, 0x8000000000000000}, "336210314311209351", -4931}, // a pseudo-denormal: 2^-16382
        {{0x0000, 0xc000000000000000}, "504315471466814026", -4931},
    };
    for (const auto& c : cases) {
        // The rounding must work from the exact value. A tie and a value just beside it differ far
        // below the 18th digit, and an intermediate rounding would lose that difference.
        const calc::DecimalDigits decimal = calc::RoundToSignificantDigits(c.value.Value());
        EXPECT_EQ(decimal.digits, c.digits) << Show(c.value.Value());
        // Checked apart from the digits, because a rounding that carries out of the first digit
        // gives 1 followed by zeros and has to raise the exponent by one.
        EXPECT_EQ(decimal.exponent, c.exponent) << Show(c.value.Value());
    }
}

// Zero has no first significant digit to set the exponent by, and the others have no digits at
// all. The function throws for them, so a caller has to sort them out first.
TEST(Extended, NoDigitsForZeroInfinityNanOrRefusedEncodings) {
    const Bits values[] = {{0x8000, 0x0000000000000000}, {0x4000, 0x0000000000000000},
                           {0x7fff, 0x8000000000000000}, {0xffff, 0xc000000000000000},
                           {0x7fff, 0x0000000000000000}, {0x3fff, 0x4000000000000000}};
    for (const Bits& bits : values)
        EXPECT_THROW(calc::RoundToSignificantDigits(bits.Value()), std::invalid_argument)
            << Show(bits.Value());
}

// The writing's numbers stay well inside the array; growing past it is refused.
TEST(BigNumber, RefusesToGrowPastItsArray) {
    using calc::BigNumber;
    // The limit itself must still fit and the next power must throw; a negative power is refused
    // with the same exception.
    EXPECT_NO_THROW(BigNumber::PowerOfFive(BigNumber::kLargestPowerOfFive));
    EXPECT_THROW(BigNumber::PowerOfFive(BigNumber::kLargestPowerOfFive + 1), std::length_error);
    EXPECT_THROW(BigNumber::PowerOfFive(-1), std::length_error);

    BigNumber number(1);
    // The number is now one bit, with 32 * (kLimbs - 1) as its bit length. With four limbs, for
    // example, that is a shift by 95 and a length of 96.
    number.ShiftLeft(32 * (BigNumber::kLimbs - 1) - 1); // the top bit of the last limb but one
    number.MultiplyBySmall(0xffffffff);                 // into the last limb
    // Multiplying by 2^32 - 1 adds 31 bits to the length, so one bit of the array stays free. With
    // four limbs that is 127 of 128 bits: doubling would still fit, while each operation below
    // needs at least two bits more.
    EXPECT_EQ(number.BitLength(), 32 * BigNumber::kLimbs - 1);
    // The plus turns each lambda into a plain function pointer, which gives the list one element
    // type. Each takes its number by value, so all three start from the same nearly full one,
    // whatever the one before did to its copy.
    for (const auto grow : {+[](BigNumber n) { n.MultiplyBySmall(4); },
                            +[](BigNumber n) { n.MultiplyBy(std::uint64_t{1} << 40); },
                            +[](BigNumber n) { n.ShiftLeft(2); }})
        EXPECT_THROW(grow(number), std::length_error);
}

// FormatFixed looks at its value as the x87 does, by comparing it with itself: an encoding the
// unit refuses, like a signalling NaN, is an invalid operation and unordered, so it is written as
// a NaN and raises the fault.
TEST(Extended, WritesWhatTheX87TakesAValueFor) {
    // A NaN is written without its sign, an infinity with it, and a negative value that rounds to
    // zero at two places without a minus.
    const struct {
        Bits value;
        const char* text;
        unsigned faults;
    } cases[] = {
        {{0x4000, 0x0000000000000000}, "NAN", calc::kInvalidFault}, // unnormal zero
        {{0xbfff, 0x4000000000000000}, "NAN", calc::kInvalidFault}, // unnormal
        {{0x7fff, 0x0000000000000000}, "NAN", calc::kInvalidFault}, // pseudo-infinity
        {{0xffff, 0x4000000000000000}, "NAN", calc::kInvalidFault}, // pseudo-NaN
        {{0x7fff, 0xa000000000000000}, "NAN", calc::kInvalidFault}, // signalling NaN
        {{0xffff, 0xc000000000000000}, "NAN", 0},
        {{0xffff, 0x8000000000000000}, "-INF", 0},
        {{0x8000, 0xc000000000000000}, "0.00", 0}, // pseudo-denormal
        {{0x3fff, 0xc000000000000000}, "1.50", 0},
    };
    for (const auto& c : cases) {
        // Faults add up until cleared, so without this the invalid operations of the first rows
        // would show in the later rows that expect none.
        calc::ClearSoftFaults();
        EXPECT_EQ(calc::FormatFixedIn<Extended>(c.value.Value(), 6, 2, "."), c.text)
            << Show(c.value.Value());
        // The quiet NaN expects no fault, which holds while the formatting tests its value by
        // equality: an ordering such as < signals on a quiet NaN too, as the table of operations
        // shows.
        EXPECT_EQ(calc::SoftFaults(), c.faults) << Show(c.value.Value());
    }
}

} // namespace
