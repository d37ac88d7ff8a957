// SPDX-License-Identifier: MIT
#include "utf8.h"

namespace app {
namespace {

// Converts between UTF-8 and code points. Decoding takes the length and first bits from the lead
// byte, shifts in six bits from each continuation byte, then checks the finished value; a failure
// at any step gives one replacement character. Encoding picks the length by size alone and expects
// valid scalars.
bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Length and payload of the lead byte; 0 for a byte that starts no sequence.
int SequenceLength(unsigned char lead, char32_t& payload) {
    if (lead < 0x80) {
        payload = lead;
        return 1;
    }
    // 0xC0 and 0xC1 are left out because they could only start two-byte forms of ASCII.
    if (lead >= 0xC2 && lead < 0xE0) {
        payload = lead & 0x1F;
        return 2;
    }
    if (lead >= 0xE0 && lead < 0xF0) {
        payload = lead & 0x0F;
        return 3;
    }
    if (lead >= 0xF0 && lead < 0xF5) {
        payload = lead & 0x07;
        return 4;
    }
    return 0;
}

bool IsValidScalar(char32_t c, int length) {
    // Indexed by length, the least value that needs it: E0 80 AF gives 0x2F, below 0x800, and is
    // refused.
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    return c >= kLeast[length] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

} // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string characters;
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t c = 0;
        const int length = SequenceLength(static_cast<unsigned char>(text[i]), c);
        // Checked before the loop so that text[i + k] stays inside the text.
        bool valid = length > 0 && i + length <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto byte = static_cast<unsigned char>(text[i + k]);
            valid = IsContinuation(byte);
            // For D0 90 the payload 0x10 becomes 0x400, then 0x410, the letter А.
            c = (c << 6) | (byte & 0x3F);
        }
        if (valid && IsValidScalar(c, length)) {
            characters += c;
            i += length;
        } else {
            characters += kReplacementCharacter;
            // Only one byte is skipped, so E2 41 still yields the "A" after the replacement
            // character.
            ++i;
        }
    }
    return characters;
}

std::string EncodeUtf8(std::u32string_view characters) {
    std::string text;
    for (char32_t c : characters) {
        if (c < 0x80) {
            text += static_cast<char>(c);
        } else if (c < 0x800) {
            text += static_cast<char>(0xC0 | (c >> 6));
            text += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            text += static_cast<char>(0xE0 | (c >> 12));
            text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            text += static_cast<char>(0xF0 | (c >> 18));
            text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return text;
}

} // namespace app
