// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace app {

// The program's exit status when its window could not be made: the general error report has said
// why.
inline constexpr int kFailedStartStatus = 1;

// The default application title, the caption of the error report and the taskbar's name: the
// program file's name (UTF-8) without its folder, cut at its first full stop, every character after
// the first in lower case (Latin and Cyrillic letters).
std::string ApplicationTitle(std::string_view programFilePath);

// The error report's text: a full stop is added when the last character's code is above it.
std::string WithFullStop(std::string text);

} // namespace app
