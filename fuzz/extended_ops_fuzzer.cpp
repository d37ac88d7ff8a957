// SPDX-License-Identifier: MIT
// One operation of the extended format, by the x87 unit and by calc::Extended: the result's bits,
// a comparison's truth and the faults must agree, and so must FormatFixed's text and faults for
// the first operand. The first byte picks the operation and how the rest is read: as the two
// operands' ten bytes each, raw, or as the seed of operands drawn across the classes of the format,
// the second placed near the first.

#include "extended_check.h"
#include "extended_operands.h"
#include "fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

calc::Extended RawOperand(const std::uint8_t* bytes) {
    std::uint64_t significand = 0;
    std::uint16_t signExponent = 0;
    std::memcpy(&significand, bytes, sizeof significand);
    std::memcpy(&signExponent, bytes + 8, sizeof signExponent);
    return calc::Extended::FromBits(signExponent, significand);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const auto op =
        static_cast<extended_check::Op>(data[0] % static_cast<int>(extended_check::Op::kCount));
    std::uint8_t operands[20] = {};
    std::memcpy(operands, data + 1, size - 1 < sizeof operands ? size - 1 : sizeof operands);
    calc::Extended a = RawOperand(operands);
    calc::Extended b = RawOperand(operands + 10);
    if (data[0] & 0x80) {
        std::uint64_t seed = 0;
        std::memcpy(&seed, operands, sizeof seed);
        extended_operands::Random random(seed);
        a = extended_operands::RandomOperand(random);
        b = data[0] & 0x40 ? extended_operands::RelatedOperand(random, a)
                           : extended_operands::RandomOperand(random);
        if (data[0] & 0x20)
            std::swap(a, b);
    }
    Require(extended_check::Difference(op, a, b));
    Require(extended_check::FormatDifference(a, data[0] % 19));
    return 0;
}
