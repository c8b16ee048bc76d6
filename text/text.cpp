#include "text/text.h"

#include <algorithm>

namespace text {
namespace {

constexpr size_t kNone = std::wstring_view::npos;

inline bool SameFolded(wchar_t a, wchar_t b) { return FoldAscii(a) == FoldAscii(b); }

// A match must neither begin nor end inside a surrogate pair.
bool IsWholeMatch(std::wstring_view s, size_t at, size_t length) {
    return IsCharacterBoundary(s, at) && IsCharacterBoundary(s, at + length);
}

// The 0-based offset of the first whole occurrence of a non-empty target at
// or after `from`, or kNone.
size_t NextMatch(std::wstring_view s, std::wstring_view target, size_t from, bool ignoreCase) {
    while (from < s.size()) {
        size_t at;
        if (ignoreCase) {
            auto it = std::search(s.begin() + static_cast<ptrdiff_t>(from), s.end(), target.begin(), target.end(),
                                  SameFolded);
            at = it == s.end() ? kNone : static_cast<size_t>(it - s.begin());
        } else {
            at = s.find(target, from);
        }
        if (at == kNone) return kNone;
        if (IsWholeMatch(s, at, target.size())) return at;
        // Moves on by one unit, not by the target's length, because a whole match may overlap the
        // rejected one.
        from = at + 1;
    }
    return kNone;
}

// The 0-based offset of the last whole occurrence of a non-empty target
// that ends at or before `limit`, or kNone. Searched backwards, so that each
// step looks only at what lies before the occurrence it rejected.
size_t LastMatch(std::wstring_view s, std::wstring_view target, size_t limit, bool ignoreCase) {
    // Only the search is confined to the window. The boundary check gets the full text, so a match
    // that ends at `limit` in the middle of a pair is still recognised and rejected.
    std::wstring_view window = s.substr(0, limit);
    if (!ignoreCase) {
        // An occurrence at 0 ends the loop; at - 1 would wrap around to the largest offset and
        // start the search again from the end.
        for (size_t at = window.rfind(target); at != kNone; at = at == 0 ? kNone : window.rfind(target, at - 1))
            if (IsWholeMatch(s, at, target.size())) return at;
        return kNone;
    }
    for (auto from = window.rbegin();;) {
        auto it = std::search(from, window.rend(), target.rbegin(), target.rend(), SameFolded);
        if (it == window.rend()) return kNone;
        // The reverse iterator marks the end of the match. For "ab" in "abcab" it is found at
        // once: 5 units remain to rend(), less 2 for the target, which gives offset 3.
        size_t at = static_cast<size_t>(window.rend() - it) - target.size();
        if (IsWholeMatch(s, at, target.size())) return at;
        from = it + 1;
    }
}

int ToPosition(size_t offset) { return static_cast<int>(offset) + 1; }

}  // namespace

int Length(std::wstring_view s) { return static_cast<int>(s.size()); }

std::wstring Left(std::wstring_view s, int n) {
    if (n <= 0) return {};
    size_t k = std::min(s.size(), static_cast<size_t>(n));
    // With one letter followed by a surrogate pair and n = 2, the cut falls inside the pair, so k
    // drops to 1 and the letter alone is returned.
    if (!IsCharacterBoundary(s, k)) --k;
    return std::wstring(s.substr(0, k));
}

std::wstring FromInt(long long n) {
    // Work on the unsigned magnitude so that the most negative value is fine.
    unsigned long long m = n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    // The longest result, the most negative 64-bit value, takes 20 units with its sign. Digits are
    // filled in from the back.
    wchar_t buf[24];
    wchar_t* p = buf + 24;
    // The body runs at least once, so that zero gives "0" and not an empty string.
    do {
        *--p = static_cast<wchar_t>(L'0' + m % 10);
        m /= 10;
    } while (m != 0);
    if (n < 0) *--p = L'-';
    return std::wstring(p, static_cast<size_t>(buf + 24 - p));
}

std::wstring FromHex(unsigned long long value, int width) {
    static constexpr wchar_t kDigits[] = L"0123456789abcdef";
    // The width is held to 1 to 16 digits and is exact: 10 at width 4 gives "000a", while 0x1234
    // at width 2 keeps the low digits, "34".
    width = width < 1 ? 1 : (width > 16 ? 16 : width);
    std::wstring out(static_cast<size_t>(width), L'0');
    for (int i = width - 1; i >= 0; --i, value >>= 4) out[static_cast<size_t>(i)] = kDigits[value & 0xF];
    return out;
}

int Find(std::wstring_view s, std::wstring_view target, int start, bool ignoreCase) {
    if (start < 1) start = 1;
    size_t from = static_cast<size_t>(start) - 1;
    if (from >= s.size()) return kNotFound;
    // An empty target is reported at position 1 wherever the search starts, provided that the
    // start lies within the text.
    if (target.empty()) return 1;
    size_t at = NextMatch(s, target, from, ignoreCase);
    return at == kNone ? kNotFound : ToPosition(at);
}

int FindLast(std::wstring_view s, std::wstring_view target, std::optional<int> start, bool ignoreCase) {
    // Only units 1 .. limit may hold the occurrence.
    size_t limit = s.size();
    if (start) {
        if (*start <= 1) return kNotFound;
        // The occurrence must end before `start`: in "abab" with start 4 the limit is 3, so "ab"
        // is found at position 1 and not at 3.
        limit = std::min(s.size(), static_cast<size_t>(*start) - 1);
    }
    if (limit == 0) return kNotFound;
    if (target.empty()) return 1;
    size_t at = LastMatch(s, target, limit, ignoreCase);
    return at == kNone ? kNotFound : ToPosition(at);
}

std::wstring Replace(std::wstring_view s, std::wstring_view target, std::wstring_view replacement, int start,
                     std::optional<int> count, bool caseSensitive) {
    if (start < 1) start = 1;
    size_t from = static_cast<size_t>(start) - 1;
    if (s.empty() || target.empty() || from >= s.size()) return std::wstring(s);
    // -1 stands for no limit and is never counted down; a count of 0 skips the loop and returns
    // the text unchanged.
    long long remaining = (!count || *count < 0) ? -1 : *count;

    std::wstring out;
    out.reserve(s.size());
    // Starts at 0 and not at `from`, so the text before the start position is kept in the result.
    size_t copied = 0;  // s[copied..] has not been copied yet
    while (remaining != 0) {
        size_t at = NextMatch(s, target, from, !caseSensitive);
        if (at == kNone) break;
        out.append(s.substr(copied, at - copied));
        out.append(replacement);
        // The search resumes behind the match in the source text, so a replacement that contains
        // the target is not replaced again. In "aaa" the target "aa" is replaced once and the last
        // "a" stays.
        copied = from = at + target.size();
        if (remaining > 0) --remaining;
    }
    out.append(s.substr(copied));
    return out;
}

bool EqualIgnoringCase(std::wstring_view a, std::wstring_view b) {
    // The sizes are compared first because std::equal takes no end for b and would read past a
    // shorter one.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), SameFolded);
}

}  // namespace text
