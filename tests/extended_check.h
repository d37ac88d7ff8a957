// SPDX-License-Identifier: MIT
#pragma once

// One operation of the extended format done twice, by the x87 unit and by calc::Extended, and the
// two outcomes compared: the result's bits, the truth of a comparison and the faults raised; the
// same for the writing of one value. Shared
// by the seeded test and the fuzz target; x86 only.

#include "calculate.h"
#include "extended_operands.h"
#include "format_fixed.h"
#include "fp_fault.h"
#include "pipe_mass.h"
#include "soft_extended.h"
#include "x87_precision.h"

#include <cfenv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <variant>

namespace extended_check {

using extended_operands::Op;
using extended_operands::Outcome;

inline unsigned X87Faults() {
    const int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    return ((raised & FE_INVALID) ? calc::kInvalidFault : 0) |
           ((raised & FE_DIVBYZERO) ? calc::kDivByZeroFault : 0) |
           ((raised & FE_OVERFLOW) ? calc::kOverflowFault : 0);
}

// The comparisons as GCC compiles a < b, a <= b (fcomi, which signals on any NaN) and a == b
// (fucomi, quiet), written out so that another compiler's choice cannot change them.
inline bool X87Less(long double a, long double b) {
    bool greater = false;
    __asm__ volatile("fcomi %%st(1), %%st\n\tseta %0" : "=q"(greater) : "t"(b), "u"(a) : "cc");
    return greater;
}
inline bool X87LessEqual(long double a, long double b) {
    bool notBelow = false;
    __asm__ volatile("fcomi %%st(1), %%st\n\tsetae %0" : "=q"(notBelow) : "t"(b), "u"(a) : "cc");
    return notBelow;
}
inline bool X87Equal(long double a, long double b) {
    bool zero = false;
    bool ordered = false;
    __asm__ volatile("fucomi %%st(1), %%st\n\tsete %0\n\tsetnp %1"
                     : "=q"(zero), "=q"(ordered)
                     : "t"(a), "u"(b)
                     : "cc");
    return zero && ordered;
}

inline Outcome OnX87(Op op, calc::Extended x, calc::Extended y) {
    const calc::X87PrecisionGuard precision;
    volatile long double a = x.ToHost();
    volatile long double b = y.ToHost();
    std::feclearexcept(FE_ALL_EXCEPT);
    Outcome out;
    long double result = 0;
    switch (op) {
    case Op::Add:
        result = a + b;
        break;
    case Op::Subtract:
        result = a - b;
        break;
    case Op::Multiply:
        result = a * b;
        break;
    case Op::Divide:
        result = a / b;
        break;
    case Op::Equal:
        out.truth = X87Equal(a, b);
        break;
    case Op::Less:
        out.truth = X87Less(a, b);
        break;
    case Op::LessEqual:
        out.truth = X87LessEqual(a, b);
        break;
    case Op::kCount:
        break;
    }
    volatile long double settled = result;
    out.faults = X87Faults();
    out.value = calc::Extended::FromHost(settled);
    return out;
}

inline std::string Bits(calc::Extended x) {
    char text[32];
    std::snprintf(text, sizeof text, "%04x:%016llx", x.SignExponent(),
                  static_cast<unsigned long long>(x.Significand()));
    return text;
}

inline std::string Describe(const Outcome& out) {
    return Bits(out.value) + (out.truth ? " true" : " false") + " faults " +
           std::to_string(out.faults);
}

// Empty when both agree, else what each gave.
inline std::string Difference(Op op, calc::Extended a, calc::Extended b) {
    const Outcome x87 = OnX87(op, a, b);
    const Outcome soft = extended_operands::InSoftware(op, a, b);
    if (x87.value.SignExponent() == soft.value.SignExponent() &&
        x87.value.Significand() == soft.value.Significand() && x87.truth == soft.truth &&
        x87.faults == soft.faults)
        return "";
    static const char* const kNames[] = {"+", "-", "*", "/", "==", "<", "<="};
    return Bits(a) + " " + kNames[static_cast<int>(op)] + " " + Bits(b) + ": x87 " + Describe(x87) +
           ", software " + Describe(soft);
}

// FormatFixed's text and the faults it raises, for one value through both paths; empty when they
// agree.
inline std::string FormatDifference(calc::Extended x, int digits) {
    std::feclearexcept(FE_ALL_EXCEPT);
    const std::string x87 = calc::FormatFixedIn<long double>(x.ToHost(), 6, digits, ".") +
                            " faults " + std::to_string(X87Faults());
    calc::ClearSoftFaults();
    const std::string soft = calc::FormatFixedIn<calc::Extended>(x, 6, digits, ".") + " faults " +
                             std::to_string(calc::SoftFaults());
    if (x87 == soft)
        return "";
    return "FormatFixed(" + Bits(x) + ", 6, " + std::to_string(digits) + "): x87 " + x87 +
           ", software " + soft;
}

// The calculate command in one number type: its outcome, or the text of its fault.
template <class T> std::string CalculateIn(const calc::Inputs& inputs, std::string_view symbol) {
    try {
        const calc::Outcome outcome = calc::CalculateIn<T>(inputs, symbol, &calc::CalcMassIn<T>);
        if (const auto* error = std::get_if<calc::InputError>(&outcome))
            return "error " + std::string(error->message) + " " +
                   std::to_string(static_cast<int>(error->emptied)) + " " +
                   std::to_string(static_cast<int>(error->focus));
        const auto& results = std::get<calc::Results>(outcome);
        return "results " + results.massPerMetre + " | " + results.totalMass;
    } catch (const calc::FloatFault& fault) {
        return std::string("fault ") + fault.what();
    }
}

// Empty when the command gives the same through both paths, else both.
inline std::string CalculateDifference(const calc::Inputs& inputs, std::string_view symbol) {
    const std::string x87 = CalculateIn<long double>(inputs, symbol);
    const std::string soft = CalculateIn<calc::Extended>(inputs, symbol);
    if (x87 == soft)
        return "";
    return "Calculate(\"" + std::string(inputs.diameterMm) + "\", \"" + std::string(inputs.wallMm) +
           "\", \"" + std::string(inputs.lengthM) + "\", " + std::to_string(inputs.metal) +
           "): x87 " + x87 + ", software " + soft;
}

} // namespace extended_check
