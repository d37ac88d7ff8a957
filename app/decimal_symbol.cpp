// SPDX-License-Identifier: MIT
#include "decimal_symbol.h"

#include "utf8.h"

namespace app {

// Decodes before taking the first character, so a multi-byte symbol stays whole; a setting that
// starts with a malformed byte or NUL gives ".".
std::string DecimalSymbolFrom(std::string_view regionalSetting) {
    const std::u32string characters = DecodeUtf8(regionalSetting);
    if (characters.empty() || characters.front() == kReplacementCharacter ||
        characters.front() == U'\0')
        return ".";
    return EncodeUtf8(characters.substr(0, 1));
}

} // namespace app
