// SPDX-License-Identifier: MIT
// Any text through ReadDecimal, checked against strtold.

#include "fuzz_check.h"
#include "reference_checks.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Require(
        reference::CheckReadDecimal(std::string_view(reinterpret_cast<const char*>(data), size)));
    return 0;
}
