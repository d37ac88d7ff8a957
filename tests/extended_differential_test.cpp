// SPDX-License-Identifier: MIT
// calc::Extended against the x87 unit on this machine: each operation on seeded random operands
// over the whole format, and the calculate command on random texts through both paths.

#include "extended_check.h"
#include "extended_operands.h"
#include "reference_sampling.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using extended_check::Op;
using extended_operands::Random;
using extended_operands::Uniform;

TEST(ExtendedDifferential, EachOperationOverTheWholeFormat) {
    const auto seed = reference::Seed();
    reference::FailureLog log(seed);
    extended_operands::ForEachSeededOperation(seed, 4 * reference::kSamples,
                                              [&](Op op, calc::Extended a, calc::Extended b) {
                                                  log.Add(extended_check::Difference(op, a, b));
                                              });
}

// The x87's outcomes for the operations whose hash extended_test checks on every processor.
TEST(ExtendedDifferential, TheX87GivesTheHashOfTheSeededOperations) {
    extended_operands::OutcomeHash hash;
    extended_operands::ForEachSeededOperation(extended_operands::kHashedSeed,
                                              extended_operands::kHashedOperations,
                                              [&](Op op, calc::Extended a, calc::Extended b) {
                                                  hash.Add(extended_check::OnX87(op, a, b));
                                              });
    EXPECT_EQ(hash.Value(), extended_operands::kHashOfOutcomes);
}

// Each encoding that no arithmetic gives, in every operation with itself and with the canonical
// values that decide its outcome, either way round, and written.
TEST(ExtendedDifferential, EncodingsNoArithmeticGives) {
    const calc::Extended partners[] = {calc::Extended(1), calc::Extended(0),
                                       calc::Extended::FromBits(0x7fff, 0x8000000000000000),
                                       calc::Extended::FromBits(0x7fff, 0xc000000000000000),
                                       calc::Extended::FromBits(0xffff, 0xa000000000000000)};
    for (const auto& encoding : extended_operands::kNonCanonical) {
        const calc::Extended a = encoding.Value();
        for (int i = 0; i < static_cast<int>(Op::kCount); ++i) {
            const auto op = static_cast<Op>(i);
            EXPECT_EQ(extended_check::Difference(op, a, a), "") << encoding.what;
            for (const calc::Extended b : partners) {
                EXPECT_EQ(extended_check::Difference(op, a, b), "") << encoding.what;
                EXPECT_EQ(extended_check::Difference(op, b, a), "") << encoding.what;
            }
        }
        for (const calc::Extended b : {a, -a})
            EXPECT_EQ(extended_check::FormatDifference(b, 2), "") << encoding.what;
    }
    for (const calc::Extended b : partners)
        EXPECT_EQ(extended_check::FormatDifference(b, 2), "");
}

// A number as a person might type it, or nearly: spaces, a sign, digits on either side of the
// point, an exponent reaching past both ends of the range, now and then a stray character.
std::string RandomText(Random& random) {
    const auto digits = [&](int most) {
        std::string run(Uniform(random, 0, most), '0');
        for (char& c : run)
            c = static_cast<char>('0' + Uniform(random, 0, 9));
        return run;
    };
    std::string text(Uniform(random, 0, 8) == 0 ? Uniform(random, 1, 3) : 0, ' ');
    if (Uniform(random, 0, 4) == 0)
        text += Uniform(random, 0, 1) ? '-' : '+';
    text += digits(Uniform(random, 0, 1) ? 4 : 24);
    if (Uniform(random, 0, 1))
        text += '.' + digits(Uniform(random, 0, 1) ? 4 : 24);
    if (Uniform(random, 0, 3) == 0) {
        text += Uniform(random, 0, 1) ? 'e' : 'E';
        if (Uniform(random, 0, 1))
            text += Uniform(random, 0, 1) ? '-' : '+';
        const int exponent =
            Uniform(random, 0, 2) == 0 ? Uniform(random, 4890, 4960) : Uniform(random, 0, 40);
        text += std::to_string(exponent);
    }
    if (Uniform(random, 0, 40) == 0)
        text.insert(Uniform(random, 0, static_cast<int>(text.size())), 1,
                    "x,. e"[Uniform(random, 0, 4)]);
    return text;
}

TEST(ExtendedDifferential, CalculateThroughBothPaths) {
    const auto seed = reference::Seed();
    Random random(seed);
    reference::FailureLog log(seed);
    for (int i = 0; i < reference::kSamples / 4; ++i) {
        const std::string diameter = RandomText(random);
        const std::string wall = RandomText(random);
        const std::string length = Uniform(random, 0, 3) == 0 ? "" : RandomText(random);
        const calc::Inputs inputs{diameter, wall, length, Uniform(random, 0, 1)};
        log.Add(extended_check::CalculateDifference(inputs, i % 8 == 0 ? "," : "."));
    }
}

} // namespace
