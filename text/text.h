// Texts in UTF-16, as Windows' wide functions take them.
//
// A text is a std::wstring that never holds a zero unit; an absent text is
// the empty string. Lengths count UTF-16 code units, positions are 1-based,
// and a search that finds nothing gives -1. A surrogate pair is one
// character that no operation splits: a match begins and ends between
// characters, and a left part never keeps half a pair. A surrogate
// without its partner (Windows allows them in file names) is a character of
// its own. Case is ignored, where asked, for A-Z only.
//
// Built natively too, where wchar_t has 32 bits: the code never assumes 16,
// and native tests spell characters beyond the BMP as their two surrogates.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace text {

constexpr int kNotFound = -1;

// The one case fold of the program: A-Z as a-z, every other unit as it is.
inline wchar_t FoldAscii(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

inline bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
inline bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// True when a cut before unit `i` (0-based) leaves every surrogate pair whole.
inline bool IsCharacterBoundary(std::wstring_view s, size_t i) {
    return i == 0 || i >= s.size() || !(IsLowSurrogate(s[i]) && IsHighSurrogate(s[i - 1]));
}

int Length(std::wstring_view s);

// The first n units, one fewer where n would cut a surrogate pair; n <= 0
// gives "", n > length the whole text.
std::wstring Left(std::wstring_view s, int n);

template <typename... Parts>
std::wstring Concat(const Parts&... parts) {
    std::wstring out;
    out.reserve((std::wstring_view(parts).size() + ... + 0));
    (out.append(std::wstring_view(parts)), ...);
    return out;
}

// Decimal digits with a leading '-' for negative numbers ("%d").
std::wstring FromInt(long long n);

// Exactly `width` hexadecimal digits (1..16), lower case, zero-padded; the
// higher digits of a value that needs more are dropped ("%0*llx").
std::wstring FromHex(unsigned long long value, int width);

// Position of the first occurrence of target at or after start (start < 1
// counts as 1). An empty target gives 1 when the searched part is not empty.
int Find(std::wstring_view s, std::wstring_view target, int start = 1, bool ignoreCase = false);

// Position of the last occurrence lying wholly within units 1 .. start-1.
// Without start the whole text is searched; start <= 1 finds nothing.
int FindLast(std::wstring_view s, std::wstring_view target, std::optional<int> start = std::nullopt,
             bool ignoreCase = false);

// Replaces non-overlapping occurrences of target, scanning left to right from
// start (< 1 counts as 1). count: not given or negative = all, 0 = none,
// n = the first n. Inserted text is never searched again.
std::wstring Replace(std::wstring_view s, std::wstring_view target, std::wstring_view replacement = {},
                     int start = 1, std::optional<int> count = std::nullopt, bool caseSensitive = true);

// Case-insensitive equality, A-Z folded, as Find's ignoreCase compares.
bool EqualIgnoringCase(std::wstring_view a, std::wstring_view b);

}  // namespace text
