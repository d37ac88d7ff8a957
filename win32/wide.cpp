// SPDX-License-Identifier: MIT
#include "wide.h"

#include <windows.h>

// Converts between UTF-8 and UTF-16 in two passes: one call measures, the next fills a string of
// that size.
std::wstring Widen(std::string_view utf8) {
    if (utf8.empty())
        return {};
    // With an explicit length the view needs no terminating null, and none is counted.
    const int size = static_cast<int>(utf8.size());
    std::wstring result(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, result.data(),
                        static_cast<int>(result.size()));
    return result;
}

std::string Narrow(std::wstring_view utf16) {
    if (utf16.empty())
        return {};
    const int size = static_cast<int>(utf16.size());
    // One UTF-16 unit can take up to three bytes, so the size is measured.
    std::string result(
        WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, result.data(),
                        static_cast<int>(result.size()), nullptr, nullptr);
    return result;
}
