// SPDX-License-Identifier: MIT
// The calculate command on "<diameter>\n<wall>\n<length>\n<metal>" through both paths, the x87
// unit and calc::Extended: the same error, the same texts out, or the same fault.

#include "extended_check.h"
#include "fuzz_check.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string_view lines[4];
    for (auto& line : lines) {
        const auto end = std::min(input.find('\n'), input.size());
        line = input.substr(0, end);
        input.remove_prefix(std::min(end + 1, input.size()));
    }
    const calc::Inputs inputs{lines[0], lines[1], lines[2], lines[3] == "1" ? 1 : 0};
    Require(extended_check::CalculateDifference(inputs, "."));
    return 0;
}
