// SPDX-License-Identifier: MIT
#include "error_report.h"

#include "utf8.h"

namespace app {
namespace {

// Makes the application title by cutting the path down to a bare name and lowering its decoded
// characters from the second on, so that case changes work on whole letters, not bytes.
char32_t ToLower(char32_t c) {
    if ((c >= U'A' && c <= U'Z') || (c >= U'А' && c <= U'Я'))
        return c + 0x20;
    // These capitals lie 0x50 below their small letters, not 0x20: Ё, U+0401, becomes ё, U+0451.
    if (c >= U'Ѐ' && c <= U'Џ')
        return c + 0x50;
    return c;
}

std::string_view FileName(std::string_view path) {
#ifdef _WIN32
    constexpr std::string_view kSeparators = "/\\:";
#else
    constexpr std::string_view kSeparators = "/";
#endif
    const auto separator = path.find_last_of(kSeparators);
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

} // namespace

std::string ApplicationTitle(std::string_view programFilePath) {
    std::string_view name = FileName(programFilePath);
    // With no full stop, find gives npos and the whole name stays.
    name = name.substr(0, name.find('.'));
    std::u32string characters = DecodeUtf8(name);
    for (std::size_t i = 1; i < characters.size(); ++i)
        characters[i] = ToLower(characters[i]);
    return EncodeUtf8(characters);
}

// Text ending in "!" or ")" stays as it is, since both codes are below the full stop's.
std::string WithFullStop(std::string text) {
    // Every byte of a multi-byte UTF-8 character is above the full stop, as the character is.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}

} // namespace app
