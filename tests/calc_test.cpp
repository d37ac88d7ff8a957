// SPDX-License-Identifier: MIT
#include "calculate.h"
#include "format_fixed.h"
#include "fp_fault.h"
#include "number_testing.h"
#include "number_traits.h"
#include "pipe_mass.h"
#include "read_decimal.h"
#include "x87_precision.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using calc::Field;
using calc::Number;
using number_testing::ToNumber;

// --- The command ----------------------------------------------------------------------------

struct CalcCase {
    // The inputs are text as typed, diameter and wall in millimetres and length in metres. An
    // empty length is valid and means that no total is wanted.
    const char* diameter;
    const char* wall;
    const char* length;
    // An index that selects the density: the same 57 x 3.5 pipe weighs 4.62 kg per metre with 0
    // and 4.56 with 1.
    int metal;
    const char* massPerMetre;
    // Empty when no total is shown, which is the case for an empty length and for a length of
    // zero, "-0" included.
    const char* totalMass;
};

class CalculateResults : public testing::TestWithParam<CalcCase> {};

TEST_P(CalculateResults, WritesBothResults) {
    const CalcCase& c = GetParam();
    const calc::Outcome outcome = calc::Calculate({c.diameter, c.wall, c.length, c.metal}, ".");
    // ASSERT ends the test here if an input error came back; std::get would otherwise throw.
    ASSERT_TRUE(std::holds_alternative<calc::Results>(outcome));
    const auto& results = std::get<calc::Results>(outcome);
    EXPECT_EQ(results.massPerMetre, c.massPerMetre);
    EXPECT_EQ(results.totalMass, c.totalMass);
}

// The mass per metre gets fewer decimals as it grows, from 0.0308 over 0.222 and 4.62 to 103.0,
// while the total has one decimal until it reaches a million. The total is computed from the
// unrounded mass: 820 x 10 shows 199.8 per metre, yet 5000 m give 998791.0 and not 999000.0.
INSTANTIATE_TEST_SUITE_P(
    Pipes, CalculateResults,
    testing::Values(
        CalcCase{"57", "3.5", "12", 0, "4.62", "55.4"},
        CalcCase{"57", "3.5", "12", 1, "4.56", "54.7"},
        CalcCase{"20", "10", "", 0, "2.47", ""}, // a solid bar, no length
        CalcCase{"10", "1", "2.5", 0, "0.222", "0.6"},
        CalcCase{"3", "0.5", "1", 0, "0.0308", "0.0"}, CalcCase{"0", "0", "5", 0, "0.0000", "0.0"},
        CalcCase{"530", "8", "", 0, "103.0", ""},
        CalcCase{"159", "4.5", "0", 0, "17.15", ""}, // a zero length shows no total
        CalcCase{"820", "10", "5e3", 0, "199.8", "998791.0"},
        CalcCase{"820", "10", "1e4", 0, "199.8", "1.99758E6"},
        CalcCase{"10", "-1", "", 0, "-0.2713", ""}, // a negative wall is not checked
        // Every way of writing 57 reads as 57.
        CalcCase{"   57", "3.5", "", 0, "4.62", ""}, CalcCase{"+57", "3.5", "", 0, "4.62", ""},
        CalcCase{"57.", "3.5", "", 0, "4.62", ""}, CalcCase{"5.7e1", "3.5", "", 0, "4.62", ""},
        CalcCase{"20", "10.0000", "-0", 0, "2.47", ""}));

struct ErrorCase {
    const char* diameter;
    const char* wall;
    const char* length;
    std::string_view message;
    // The field the window has to empty, followed by the one that gets the focus; None leaves the
    // focus alone.
    Field emptied;
    Field focus;
};

class CalculateErrors : public testing::TestWithParam<ErrorCase> {};

// The checks run in the order diameter, wall, wall against diameter, length, and the first failure
// ends them. In the row with wall "3,5" and length "z", only the wall is reported.
TEST_P(CalculateErrors, ReportsTheFirstFailingCheck) {
    const ErrorCase& c = GetParam();
    const calc::Outcome outcome = calc::Calculate({c.diameter, c.wall, c.length, 0}, ".");
    ASSERT_TRUE(std::holds_alternative<calc::InputError>(outcome));
    EXPECT_EQ(std::get<calc::InputError>(outcome),
              (calc::InputError{c.message, c.emptied, c.focus}));
}

// Leading spaces are accepted in a number but a trailing one is not, so "57 " fails. A wall of
// exactly half the diameter passes as a solid bar, so 10.0001 for 20 is just over the limit. A
// length of spaces is an error although an empty one is not.
INSTANTIATE_TEST_SUITE_P(
    Inputs, CalculateErrors,
    testing::Values(
        ErrorCase{"", "3.5", "", calc::kDiameterSyntaxError, Field::Diameter, Field::Diameter},
        ErrorCase{"57 ", "3.5", "", calc::kDiameterSyntaxError, Field::Diameter, Field::Diameter},
        ErrorCase{"57,0", "3.5", "", calc::kDiameterSyntaxError, Field::Diameter, Field::Diameter},
        // A diameter error hides the others.
        ErrorCase{"x", "y", "z", calc::kDiameterSyntaxError, Field::Diameter, Field::Diameter},
        // The one error that leaves the focus where it is.
        ErrorCase{"57", "3,5", "z", calc::kWallSyntaxError, Field::Wall, Field::None},
        ErrorCase{"20", "10.0001", "", calc::kWallTooThickError, Field::Wall, Field::Wall},
        ErrorCase{"57", "3.5", "  ", calc::kLengthSyntaxError, Field::Length, Field::Length},
        ErrorCase{"57", "3.5", "12m", calc::kLengthSyntaxError, Field::Length, Field::Length}));

// Inputs that are well formed but leave the range of the number type, so the calculation ends with
// an exception instead of an InputError.
struct FaultCase {
    const char* diameter;
    const char* wall;
    const char* length;
};

class CalculateFaults : public testing::TestWithParam<FaultCase> {};

TEST_P(CalculateFaults, StopWithOverflow) {
    const FaultCase& c = GetParam();
    try {
        calc::Calculate({c.diameter, c.wall, c.length, 0}, ".");
        // Reached when Calculate returns normally. An exception of another type passes the handler
        // below and fails the test as well.
        FAIL() << "no fault";
    } catch (const calc::FloatFault& fault) {
        EXPECT_STREQ(fault.what(), "Floating point overflow");
    }
}

// The largest extended number is about 1.19e4932. So 2e4932 has a power of ten that fits but a
// product that does not, 1e4000 can be read but not squared, and the length 1e4932 overflows once
// it is multiplied by 4.62. "0e5000" faults although its value would be zero, because the power of
// ten is out of range by itself.
INSTANTIATE_TEST_SUITE_P(Magnitudes, CalculateFaults,
                         testing::Values(FaultCase{"1e5000", "1", ""},  // power of ten too large
                                         FaultCase{"1e-5000", "1", ""}, // ... and too small
                                         FaultCase{"0e5000", "1", ""},
                                         FaultCase{"2e4932", "1", ""},     // reading overflows
                                         FaultCase{"1e4000", "1", ""},     // the formula overflows
                                         FaultCase{"57", "3.5", "1e4932"}, // so does the total
                                         // A diameter fault stops before the wall is read.
                                         FaultCase{"1e5000", "x", ""}));

// Covers both shapes of output, since the plain number and the one with an exponent each carry the
// symbol.
TEST(Calculate, WritesTheGivenDecimalSymbol) {
    const auto outcome = calc::Calculate({"820", "10", "1e4", 0}, ",");
    EXPECT_EQ(std::get<calc::Results>(outcome), (calc::Results{"199,8", "1,99758E6"}));
}

// --- The formula ----------------------------------------------------------------------------

TEST(CalcMass, FollowsTheFixedOrderOfOperations) {
    const Number kMilli = ToNumber(0.001L);
    // Millimetres become metres by a multiplication that rounds, so this value may differ in its
    // last bit from a constant written as 0.0035.
    const Number kWall = ToNumber(3.5L) * kMilli;
    // Each step of the formula rounds, so regrouping it can change the last bit. Near 4.6
    // neighbouring 64-bit values are about 4.3e-19 apart, and the 19 decimals compared here are
    // enough to show a difference of one step.
    struct {
        int metal;
        Number d, s;
        const char* expected; // exact rational arithmetic, rounded to 64 bits after each step
    } cases[] = {{0, 57 * kMilli, kWall, "4.6178663114198069536"},
                 {1, 57 * kMilli, kWall, "4.5590399889813380753"},
                 {0, 20 * kMilli, 10 * kMilli, "2.4661502330679876921"}, // a solid bar
                 {0, 10 * kMilli, -1 * kMilli, "-0.2712765256374786461"},
                 {0, 0, 0, "0.0000000000000000000"}};
    for (const auto& c : cases) {
        char text[64];
        std::snprintf(text, sizeof text, "%.19Lf",
                      number_testing::ToHost(calc::CalcMass(c.metal, c.d, c.s, 1)));
        EXPECT_STREQ(text, c.expected) << c.metal << ' ' << c.expected;
    }
    // The metal is checked before any density is used; 2 is the first index past the two valid
    // ones.
    EXPECT_THROW(calc::CalcMass(2, kWall, kWall, 1), std::out_of_range);
}

// --- Reading --------------------------------------------------------------------------------

TEST(ReadDecimal, AcceptsExactlyTheGrammar) {
    // A decimal point may stand without digits on either side, so ".", "-." and ".e5" read as
    // zero. The results must equal the long double constants exactly, which also holds the scaling
    // by powers of ten to the last bit.
    struct {
        const char* text;
        long double value;
    } accepted[] = {
        {"57", 57},      {"   57", 57},      {"+57", 57},    {"-57", -57},
        {"57.", 57},     {".5", 0.5},        {".", 0},       {"-.", 0},
        {".e5", 0},      {"1e3", 1000},      {"1E+3", 1000}, {"1e-3", 0.001L},
        {"5.7e1", 57},   {"007.50", 7.5L},   {"0.1", 0.1L},  {"123456789e-40", 1.23456789e-32L},
        {"1e32", 1e32L}, {"1e4932", 1e4932L}};
    for (const auto& c : accepted) {
        const auto value = calc::ReadDecimal(c.text);
        ASSERT_TRUE(value) << c.text;
        EXPECT_TRUE(*value == ToNumber(c.value)) << c.text;
    }
    // Minus zero compares equal to zero, so its sign has to be looked at directly.
    EXPECT_TRUE(calc::SignBit(*calc::ReadDecimal("-0")));

    // Only spaces may lead, so a tab is refused. A sign or an exponent letter needs something
    // after it, the exponent must be a whole number, and nothing may follow the number.
    const char* rejected[] = {"",    "   ", "+",     "-",   "57 ", "57,0",  "\t57", "1e",
                              "1e+", "e",   "1.2.3", "--1", "+-1", "1e3.5", "0x10", "1 000"};
    for (const char* text : rejected)
        EXPECT_FALSE(calc::ReadDecimal(text)) << '"' << text << '"';
}

// The powers accepted end at 1e4932, as read above. The twenty nines do not fit a 64-bit integer
// either, so the exponent must not wrap round while it is collected. These are well-formed
// numbers, hence a fault and not an empty result.
TEST(ReadDecimal, PowersOfTenBeyondTheRangeAreFaults) {
    for (const char* text : {"1e4933", "1e-4933", "0e5000", "1e99999999999999999999"})
        EXPECT_THROW(calc::ReadDecimal(text), calc::FloatFault) << text;
}

// --- Writing --------------------------------------------------------------------------------

struct FormatCase {
    long double value;
    // Decimals asked for after the decimal symbol; the limit on significant digits can turn some
    // of them into padding zeros.
    int digits;
    const char* expected;
};

class FormatFixedCases : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatFixedCases, Writes) {
    const FormatCase& c = GetParam();
    // The 6 is the limit on significant digits shared by all rows.
    EXPECT_EQ(calc::FormatFixed(ToNumber(c.value), 6, c.digits, "."), c.expected);
}

// Halves round away from zero, so 2.5 without decimals gives 3. Six significant digits turn
// 998790.84 into 998791, and the decimal asked for is then a padding zero. 999999.5 rounds to a
// million and so moves to exponent form. In the last two rows, 0.070049999999999999989 becomes
// 0.07005 at 18 digits and then 0.0701, while 0.07004999999999999 already fits 18 digits, stays
// below the half and gives 0.0700.
INSTANTIATE_TEST_SUITE_P(
    Rules, FormatFixedCases,
    testing::Values(FormatCase{4.6178663L, 2, "4.62"}, FormatCase{-4.5590399L, 2, "-4.56"},
                    FormatCase{0.2219L, 3, "0.222"}, FormatCase{0.03079L, 4, "0.0308"},
                    FormatCase{103.04L, 1, "103.0"}, FormatCase{2.5L, 0, "3"},
                    // Padding of fewer digits than asked for.
                    FormatCase{17.1L, 2, "17.10"}, FormatCase{120000, 1, "120000.0"},
                    FormatCase{0.0003L, 4, "0.0003"},
                    // A carry out of the first digit.
                    FormatCase{9.996L, 2, "10.00"}, FormatCase{0.99996L, 4, "1.0000"},
                    FormatCase{0.006L, 2, "0.01"},
                    // Six significant digits at most; exponent form from a million.
                    FormatCase{998790.84L, 1, "998791.0"}, FormatCase{999999.4L, 1, "999999.0"},
                    FormatCase{999999.5L, 1, "1E6"}, FormatCase{1000000, 1, "1E6"},
                    FormatCase{1997581.68L, 1, "1.99758E6"}, FormatCase{-1.5e300L, 1, "-1.5E300"},
                    // Zero never carries a sign.
                    FormatCase{0, 4, "0.0000"}, FormatCase{-0.0L, 1, "0.0"},
                    FormatCase{-0.00004L, 4, "0.0000"}, FormatCase{-0.04L, 1, "0.0"},
                    FormatCase{1e-4000L, 1, "0.0"},
                    // 18 significant digits first, then the shown ones: this rounds up twice.
                    FormatCase{0.070049999999999999989L, 4, "0.0701"},
                    FormatCase{0.07004999999999999L, 4, "0.0700"}));

TEST(FormatFixed, UsesTheDecimalSymbol) {
    EXPECT_EQ(calc::FormatFixed(ToNumber(4.6178663L), 6, 2, ","), "4,62");
    EXPECT_EQ(calc::FormatFixed(ToNumber(1997581.68L), 6, 1, ","), "1,99758E6");
    EXPECT_EQ(calc::FormatFixed(0, 6, 1, ","), "0,0");
}

// --- Faults ---------------------------------------------------------------------------------

TEST(FaultWatch, NamesEachFault) {
    using number_testing::Opaque;
    const Number zero = 0;
    // 0x7ffe is the highest exponent field of a finite extended number, as 0x7fff is kept for
    // infinities and NaN; all 64 mantissa bits are set.
    const Number huge = number_testing::FromBits(0x7ffe, ~std::uint64_t{0}); // the largest
    const auto faultText = [](auto compute) -> std::string {
        // The watch has to exist before the computation starts, and Check comes after it. The
        // computation stands outside the try block because the arithmetic itself does not throw;
        // Check turns what happened into the exception.
        const calc::NumberTraits<Number>::Watch watch;
        const Number value = compute();
        try {
            watch.Check(value);
        } catch (const calc::FloatFault& fault) {
            return fault.what();
        }
        return "none";
    };
    EXPECT_EQ(faultText([&] { return Opaque(huge) * 2; }), "Floating point overflow");
    EXPECT_EQ(faultText([&] { return 1 / Opaque(zero); }), "Floating point division by zero");
    EXPECT_EQ(faultText([&] { return Opaque(zero) / zero; }), "Invalid floating point operation");
    const Number tiny = number_testing::FromBits(0, 1);                // the smallest denormal
    // The quotient is far below the smallest denormal and becomes zero. That must pass, because
    // tiny results are meant to be shown as zero.
    EXPECT_EQ(faultText([&] { return Opaque(tiny) / huge; }), "none"); // underflow passes
}

// --- The x87 control word -------------------------------------------------------------------
#ifdef TUBOLIN_HAVE_X87

// A caller that left 53-bit precision and rounding toward zero behind, as Windows threads start
// and as loaded libraries may leave it; each case reads or rounds differently under that word.
class ForeignControlWord : public testing::Test {
protected:
    // In the x87 control word, bits 8 and 9 hold the precision, here binary 10 for 53 bits, and
    // bits 10 and 11 the rounding, here 11 for toward zero. The low six bits are set and mask all
    // exceptions.
    static constexpr std::uint16_t kDoubleTowardZero = 0x0E7F;

    void SetUp() override { calc::WriteX87ControlWord(kDoubleTowardZero); }
    // Runs after a failed assertion too, so the foreign word does not leak into later tests on
    // this thread.
    void TearDown() override { calc::WriteX87ControlWord(calc::kExtendedNearestMasked); }
};

#ifndef TUBOLIN_SOFT_EXTENDED
// Calls the steps directly instead of through Calculate, so they run under the foreign word. Near
// 20 the 53-bit values are about 3.6e-15 apart, which loses the 1e-17 in the diameter, and the
// total falls just short of 10.05 and prints as 10.0.
TEST_F(ForeignControlWord, CasesDependOnIt) {
    // Shows that the cases below would come out otherwise without the guard.
    const auto diameter = calc::ReadDecimal("20.00000000000000001");
    EXPECT_EQ(*diameter, 20.0L);
    const long double d = *calc::ReadDecimal("57") * 0.001L;
    const long double s = *calc::ReadDecimal("3.5") * 0.001L;
    const long double total =
        calc::CalcMass(0, d, s, 1) * *calc::ReadDecimal("2.1763297857165622071");
    EXPECT_EQ(calc::FormatFixed(total, 6, 1, "."), "10.0");
}
#endif

// In 53 bits the two inputs would read as 20 and 10 and pass as a solid bar; in 64 bits twice the
// wall exceeds the diameter. The word is read after an input error and after a result, because
// Calculate has to put the caller's word back on both ways out.
TEST_F(ForeignControlWord, CalculateComputesAsUnderTheExtendedWord) {
    // 20 mm and a hair, and half of that plus twice the hair: too thick only in 64 bits.
    EXPECT_EQ(calc::Calculate({"20.00000000000000001", "10.00000000000000001", "", 0}, "."),
              calc::Outcome(calc::InputError{calc::kWallTooThickError, Field::Wall, Field::Wall}));
    EXPECT_EQ(calc::ReadX87ControlWord(), kDoubleTowardZero);
    // A total a hair above 10.05 kg.
    EXPECT_EQ(calc::Calculate({"57", "3.5", "2.1763297857165622071", 0}, "."),
              calc::Outcome(calc::Results{"4.62", "10.1"}));
    EXPECT_EQ(calc::ReadX87ControlWord(), kDoubleTowardZero);
}

// The total overflows in the middle of Calculate, so the caller's word has to be restored while
// the exception leaves the function.
TEST_F(ForeignControlWord, ComesBackAfterAFault) {
    EXPECT_THROW(calc::Calculate({"57", "3.5", "1e4932", 0}, "."), calc::FloatFault);
    EXPECT_EQ(calc::ReadX87ControlWord(), kDoubleTowardZero);
}
#endif

} // namespace
