// SPDX-License-Identifier: MIT
#pragma once

// The sources and the shared texts are UTF-8; the wide-character API wants UTF-16.

#include <string>
#include <string_view>

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);
