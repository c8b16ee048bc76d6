// Differential target: Find, FindLast, Replace (exact and ignoring case),
// Left and ToUtf8 against a reference that walks the characters plainly.
//
// Input: three bytes of parameters, then UTF-16LE units: the text, the
// target and the replacement, separated by zero units (a text never holds
// one):
//   byte 0  bit 0: ignore case (Replace: not case-sensitive)
//           bit 1: FindLast is given its start
//           bit 2: Replace is given its count
//   byte 1  start, also Left's n (signed; -128 stands for INT_MIN, 127 for
//           INT_MAX)
//   byte 2  count (the same way)
#include <climits>
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/utf16_reference.h"
#include "text/text.h"
#include "text/utf8.h"

namespace {

using utf16_reference::Literal;
using utf16_reference::OccursAt;
using utf16_reference::Text;

// The byte is read as signed, so 0xFE gives -2. The other values stay within -127 to 126, close to
// the lengths of short texts, while the two ends reach the limits of int.
int Number(uint8_t b) {
    int v = static_cast<int8_t>(b);
    return v == -128 ? INT_MIN : v == 127 ? INT_MAX : v;
}

// Positions count units from 1. In "abab", target "ab" with start 2 is tried at index 1, which
// fails, then at index 2, which gives 3.
int ReferenceFind(const Text& s, std::wstring_view target, int start, bool ignoreCase) {
    // Raising start first keeps INT_MIN - 1 from overflowing and a negative value from becoming a
    // huge size_t.
    if (start < 1) start = 1;
    size_t from = static_cast<size_t>(start) - 1;
    // This comes before the test for an empty target, so an empty text or a start past the end is
    // not found even then.
    if (from >= s.size()) return text::kNotFound;
    if (target.empty()) return 1;
    for (size_t i = from; i < s.size(); ++i)
        if (OccursAt(s, i, target, ignoreCase)) return static_cast<int>(i) + 1;
    return text::kNotFound;
}

// A match must end before start, not merely begin before it. In "abab", target "ab" with start 4
// gives limit 3, so the match at index 2 is out of reach and the result is 1.
int ReferenceFindLast(const Text& s, std::wstring_view target, std::optional<int> start, bool ignoreCase) {
    size_t limit = s.size();
    if (start) {
        if (*start <= 1) return text::kNotFound;
        if (static_cast<size_t>(*start) - 1 < limit) limit = static_cast<size_t>(*start) - 1;
    }
    if (limit == 0) return text::kNotFound;
    if (target.empty()) return 1;
    int last = text::kNotFound;
    // Adding on the left avoids limit - target.size(), which would wrap for a target longer than
    // the limit.
    for (size_t i = 0; i + target.size() <= limit; ++i)
        if (OccursAt(s, i, target, ignoreCase)) last = static_cast<int>(i) + 1;
    return last;
}

// The units before start stay in the result. "aaaa" with "aa" replaced by "b", start 2 and count
// 1, keeps "a", adds "b" and copies the last "a": "aba".
std::wstring ReferenceReplace(const Text& s, std::wstring_view target, std::wstring_view replacement, int start,
                              std::optional<int> count, bool caseSensitive) {
    if (start < 1) start = 1;
    size_t from = static_cast<size_t>(start) - 1;
    if (s.size() == 0 || target.empty() || from >= s.size()) return std::wstring(s.units());
    // -1 means no limit: it is never counted down, so the loop runs to the end. A count of 0 skips
    // the loop and leaves the text as it was.
    long long left = (!count || *count < 0) ? -1 : *count;
    std::wstring out(s.units().substr(0, from));
    size_t i = from;
    while (i < s.size() && left != 0) {
        if (OccursAt(s, i, target, !caseSensitive)) {
            out += replacement;
            // Stepping over the whole match means matches do not overlap, and the replacement is
            // not searched.
            i += target.size();
            if (left > 0) --left;
        } else {
            // One unit at a time is enough even inside a pair, because OccursAt refuses to start
            // at a pair's second half.
            out += s.units()[i++];
        }
    }
    out += s.units().substr(i);
    return out;
}

// The longest run of whole characters from the front that holds at most n
// units.
std::wstring ReferenceLeft(const Text& s, int n) {
    size_t best = 0;
    // The end is tried too, so a large n takes the whole text. For "a" followed by a pair, the
    // boundaries are 0, 1 and 3, so n = 2 gives only "a".
    for (size_t i = 0; i <= s.size(); ++i)
        if (s.IsBoundary(i) && n > 0 && i <= static_cast<size_t>(n)) best = i;
    return std::wstring(s.units().substr(0, best));
}

// The code points ToUtf8 must spell: each character's, U+FFFD for a
// surrogate without its partner.
std::u32string ReferenceCodePoints(const Text& s) {
    std::u32string out;
    for (size_t i : s.CharacterStarts()) {
        char32_t c = static_cast<char32_t>(s.units()[i]);
        // A character two units long has a boundary at i + 2 but none at i + 1. D840 DC0B becomes
        // 0x10000 + 0x10000 + 0xB = U+2000B.
        if (utf16_reference::IsHigh(s.units()[i]) && s.IsBoundary(i + 2) && !s.IsBoundary(i + 1))
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(s.units()[i + 1]) - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD;
        out += c;
    }
    return out;
}

// Decodes strict UTF-8 (shortest forms, no surrogates); nothing when invalid.
std::optional<std::u32string> DecodeUtf8(const std::string& bytes) {
    std::u32string out;
    for (size_t i = 0; i < bytes.size();) {
        unsigned char b = static_cast<unsigned char>(bytes[i]);
        // The lead byte's top bits give the length; 0 marks a continuation byte or a lead of 0xF8
        // and above.
        int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > bytes.size()) return std::nullopt;
        char32_t c = length == 1 ? b : b & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            unsigned char t = static_cast<unsigned char>(bytes[i + k]);
            if ((t & 0xC0) != 0x80) return std::nullopt;
            c = c << 6 | (t & 0x3F);
        }
        // Indexed by length, the smallest value that needs that many bytes: C0 80 decodes to 0,
        // below 0x80, and is refused.
        static const char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < kLeast[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
        out += c;
        i += length;
    }
    return out;
}

std::string Optional(std::optional<int> v) { return v ? std::to_string(*v) : "nullopt"; }

template <typename T>
void Expect(const char* call, const T& actual, const T& expected, const std::string& args) {
    if (actual == expected) return;
    utf16_reference::Fail(std::string(call) + "(" + args + ")\n  expected " + Literal(expected) + "\n  actual   " +
                          Literal(actual));
}

// Chosen over the template for two ints, which Literal has no overload for.
void Expect(const char* call, int actual, int expected, const std::string& args) {
    if (actual == expected) return;
    utf16_reference::Fail(std::string(call) + "(" + args + ")\n  expected " + std::to_string(expected) +
                          "\n  actual   " + std::to_string(actual));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const uint8_t flags = data[0];
    const bool ignoreCase = flags & 1;
    const int start = Number(data[1]);
    const int number = Number(data[2]);
    const std::optional<int> lastStart = (flags & 2) ? std::optional<int>(start) : std::nullopt;
    const std::optional<int> count = (flags & 4) ? std::optional<int>(number) : std::nullopt;

    // The fields and sText are views into this string, so it must outlive them.
    const std::wstring units = utf16_reference::Units(data + 3, size - 3);
    std::wstring_view rest(units);
    std::wstring_view fields[3];
    // Without enough separators the later fields stay empty; whatever follows a third zero unit is
    // ignored.
    for (std::wstring_view& field : fields) {
        size_t end = rest.find(L'\0');
        field = rest.substr(0, end);
        rest = end == std::wstring_view::npos ? std::wstring_view() : rest.substr(end + 1);
    }
    const std::wstring_view s = fields[0], target = fields[1], replacement = fields[2];
    const Text sText(s);
    const std::string ic = ignoreCase ? "true" : "false";

    Expect("Find", text::Find(s, target, start, ignoreCase), ReferenceFind(sText, target, start, ignoreCase),
           Literal(s) + ", " + Literal(target) + ", " + std::to_string(start) + ", " + ic);
    Expect("FindLast", text::FindLast(s, target, lastStart, ignoreCase),
           ReferenceFindLast(sText, target, lastStart, ignoreCase),
           Literal(s) + ", " + Literal(target) + ", " + Optional(lastStart) + ", " + ic);
    Expect("Replace", text::Replace(s, target, replacement, start, count, !ignoreCase),
           ReferenceReplace(sText, target, replacement, start, count, !ignoreCase),
           Literal(s) + ", " + Literal(target) + ", " + Literal(replacement) + ", " + std::to_string(start) + ", " +
               Optional(count) + ", caseSensitive=" + (ignoreCase ? "false" : "true"));
    Expect("Left", text::Left(s, start), ReferenceLeft(sText, start), Literal(s) + ", " + std::to_string(start));

    const std::string utf8 = text::ToUtf8(s);
    // Strict UTF-8 has one spelling per code point, so comparing decoded code points also settles
    // the bytes.
    const std::optional<std::u32string> decoded = DecodeUtf8(utf8);
    if (!decoded || *decoded != ReferenceCodePoints(sText))
        utf16_reference::Fail("ToUtf8(" + Literal(s) + ") is " + (decoded ? "another text" : "no valid UTF-8"));
    return 0;
}
