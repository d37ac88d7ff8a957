// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace app {

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// Malformed sequences decode to the replacement character, one for each byte that starts none.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view characters);

} // namespace app
