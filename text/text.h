// Byte texts in the ANSI code page (GBK on the systems this installer targets).
//
// A text is a std::string that never holds a zero byte; an absent text is the
// empty string. Lengths count bytes, positions are 1-based, and a search that
// finds nothing gives -1. Search, reverse search, replace and split walk the
// text character by character: a byte 0x81..0xFE starts a two-byte character
// and is stepped over together with its trail byte, so a trail byte 0x5C is never
// taken for a backslash. Length, left/right part and concatenation work on
// plain bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace text {

constexpr int kNotFound = -1;

// Lead bytes of code page 936. 0x80 and 0xFF are characters of their own.
inline bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

int Length(std::string_view s);

// The first / last n bytes; n <= 0 gives "", n > length the whole text.
std::string Left(std::string_view s, int n);
std::string Right(std::string_view s, int n);

template <typename... Parts>
std::string Concat(const Parts&... parts) {
    std::string out;
    out.reserve((std::string_view(parts).size() + ... + 0));
    (out.append(std::string_view(parts)), ...);
    return out;
}

// Decimal digits with a leading '-' for negative numbers ("%d").
std::string FromInt(long long n);

// Position of the first occurrence of target at or after start (start < 1
// counts as 1). An empty target gives 1 when the searched part is not empty.
int Find(std::string_view s, std::string_view target, int start = 1, bool ignoreCase = false);

// Position of the last occurrence lying wholly within bytes 1 .. start-1.
// Without start the whole text is searched; start <= 1 finds nothing.
int FindLast(std::string_view s, std::string_view target, std::optional<int> start = std::nullopt,
             bool ignoreCase = false);

// Replaces non-overlapping occurrences of target, scanning left to right from
// start (< 1 counts as 1). count: not given or negative = all, 0 = none,
// n = the first n. Inserted text is never searched again.
std::string Replace(std::string_view s, std::string_view target, std::string_view replacement = {},
                    int start = 1, std::optional<int> count = std::nullopt, bool caseSensitive = true);

// The parts between separators (compared exactly). A separator at the very
// end gives no empty last part; an empty separator gives the whole text as
// one part; an empty text gives no parts. maxCount <= 0 gives none.
std::vector<std::string> Split(std::string_view s, std::string_view separator = ",",
                               std::optional<int> maxCount = std::nullopt);

}  // namespace text
