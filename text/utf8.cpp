/*
 * Encodes UTF-16 text as UTF-8 in one pass: the loop in ToUtf8 joins surrogate pairs into code
 * points, swaps whatever has no valid encoding for U+FFFD, and hands each result to Append, which
 * writes one to four bytes.
 */
#include "text/utf8.h"

#include "text/text.h"

namespace text {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Append does no checking, so the caller must have ruled out surrogates and values above 0x10FFFF.
void Append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string ToUtf8(std::wstring_view s) {
    std::string out;
    out.reserve(s.size() * 3);
    for (size_t i = 0; i < s.size(); ++i) {
        // Units beyond 16 bits come only from a native build's wchar_t.
        char32_t c = static_cast<char32_t>(s[i]);
        if (IsHighSurrogate(s[i]) && i + 1 < s.size() && IsLowSurrogate(s[i + 1])) {
            // The ++i consumes the low half too. D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(s[++i]) - 0xDC00);
        } else if (IsHighSurrogate(s[i]) || IsLowSurrogate(s[i]) || c > 0x10FFFF) {
            c = kReplacement;
        }
        Append(out, c);
    }
    return out;
}

}  // namespace text
