// SPDX-License-Identifier: MIT
#pragma once

#include "soft_extended.h"

#include <stdexcept>

namespace calc {

// A floating-point overflow, invalid operation or division by zero in the calculation.
class FloatFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* kOverflowText = "Floating point overflow";
inline constexpr const char* kInvalidText = "Invalid floating point operation";
inline constexpr const char* kDivByZeroText = "Floating point division by zero";

// Throws the FloatFault for the faults raised, overflow first: an infinity from an overflow is what
// turns later arithmetic invalid.
void ThrowIfFaulted(bool overflow, bool divByZero, bool invalid);

// Watches the sticky floating-point flags from its construction on. Underflow and inexact results
// are not faults.
class FpFaultWatch {
public:
    FpFaultWatch();

    // Throws FloatFault if a fault was raised since construction. The values just computed are
    // passed in so that the compiler cannot move their arithmetic past the test of the flags.
    template <class... Values> void Check(const Values&... values) const {
        (Settle(values), ...);
        ThrowIfRaised();
    }

private:
    template <class Value> static void Settle(const Value& value) {
        __asm__ volatile("" : : "m"(value) : "memory");
    }
    static void ThrowIfRaised();
};

// The same over the faults of calc::Extended.
class SoftFaultWatch {
public:
    SoftFaultWatch() { ClearSoftFaults(); }

    template <class... Values> void Check(const Values&...) const {
        const unsigned raised = SoftFaults();
        ThrowIfFaulted((raised & kOverflowFault) != 0, (raised & kDivByZeroFault) != 0,
                       (raised & kInvalidFault) != 0);
    }
};

} // namespace calc
