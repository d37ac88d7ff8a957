// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace app {

// Appends `count` hyphens to `line`; nothing for a count of zero or less.
void DashLine(int count, std::string& line);

// The text of the "?" box, UTF-8 with CR LF line breaks: the title line, what the program does,
// how to use it and the formula in words, the blocks split by two lines of 130 hyphens.
std::string InformationText();

} // namespace app
