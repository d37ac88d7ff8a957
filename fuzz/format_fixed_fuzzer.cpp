// SPDX-License-Identifier: MIT
// FormatFixed on "<precision> <digits> <value>", the value as strtold reads it (hexadecimal, INF
// and NAN included), checked against MPFR with both decimal symbols.

#include "fuzz_check.h"
#include "reference_checks.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Whatever the text holds, the next whole number taken into [0, count).
int TakeIndex(const char*& text, int count) {
    char* end = nullptr;
    const long long number = std::strtoll(text, &end, 10);
    text = end;
    return static_cast<int>(std::llabs(number % count));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size); // ends in a zero byte
    const char* text = input.c_str();
    const int precision = 1 + TakeIndex(text, 18);
    const int digits = TakeIndex(text, 19);
    const long double value = std::strtold(text, nullptr);
    for (const char* decimalSymbol : {".", ","})
        Require(reference::CheckFormatFixed(value, precision, digits, decimalSymbol));
    return 0;
}
