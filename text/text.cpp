#include "text/text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace text {
namespace {

// Byte offsets (0-based) at which a character starts, walking from `from`;
// calls f(offset) for each and stops when f returns false. A lead byte that
// is the last byte ends the walk without being visited.
template <typename F>
void WalkChars(std::string_view s, size_t from, F f) {
    size_t i = from;
    while (i < s.size()) {
        bool lead = IsLeadByte(static_cast<unsigned char>(s[i]));
        if (lead && i + 1 >= s.size()) return;
        if (!f(i)) return;
        i += lead ? 2 : 1;
    }
}

inline unsigned char FoldAscii(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// Folds A-Z in single-byte characters only; trail bytes keep their value.
std::string FoldCase(std::string_view s) {
    std::string out(s);
    for (size_t i = 0; i < out.size();) {
        unsigned char c = static_cast<unsigned char>(out[i]);
        if (IsLeadByte(c)) {
            i += 2;
        } else {
            out[i] = static_cast<char>(FoldAscii(c));
            ++i;
        }
    }
    return out;
}

// The text and target as a search compares them: with A-Z folded in both
// when case is ignored. Views into its own copies, so it is not copyable.
class Compared {
public:
    Compared(std::string_view text, std::string_view target, bool ignoreCase) : text_(text), target_(target) {
        if (!ignoreCase) return;
        foldedText_ = FoldCase(text);
        foldedTarget_ = FoldCase(target);
        text_ = foldedText_;
        target_ = foldedTarget_;
    }
    Compared(const Compared&) = delete;
    Compared& operator=(const Compared&) = delete;
    std::string_view text() const { return text_; }
    std::string_view target() const { return target_; }

private:
    std::string foldedText_, foldedTarget_;
    std::string_view text_, target_;
};

inline bool MatchesAt(std::string_view s, size_t at, std::string_view target) {
    return at + target.size() <= s.size() && std::memcmp(s.data() + at, target.data(), target.size()) == 0;
}

int ToPosition(size_t offset) { return static_cast<int>(offset) + 1; }

}  // namespace

int Length(std::string_view s) { return static_cast<int>(s.size()); }

std::string Left(std::string_view s, int n) {
    if (n <= 0) return {};
    return std::string(s.substr(0, static_cast<size_t>(n)));
}

std::string Right(std::string_view s, int n) {
    if (n <= 0) return {};
    size_t k = static_cast<size_t>(n);
    if (k >= s.size()) return std::string(s);
    return std::string(s.substr(s.size() - k));
}

std::string Blank(int n) { return n <= 0 ? std::string() : std::string(static_cast<size_t>(n), ' '); }

std::string FromInt(long long n) {
    // Work on the unsigned magnitude so that the most negative value is fine.
    unsigned long long m = n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    char buf[24];
    char* p = buf + sizeof buf;
    do {
        *--p = static_cast<char>('0' + m % 10);
        m /= 10;
    } while (m != 0);
    if (n < 0) *--p = '-';
    return std::string(p, static_cast<size_t>(buf + sizeof buf - p));
}

int Find(std::string_view s, std::string_view target, int start, bool ignoreCase) {
    if (start < 1) start = 1;
    size_t from = static_cast<size_t>(start) - 1;
    if (from >= s.size()) return kNotFound;
    if (target.empty()) return 1;
    Compared compared(s, target, ignoreCase);
    s = compared.text();
    target = compared.target();
    int found = kNotFound;
    WalkChars(s, from, [&](size_t i) {
        if (i + target.size() > s.size()) return false;
        if (MatchesAt(s, i, target)) {
            found = ToPosition(i);
            return false;
        }
        return true;
    });
    return found;
}

int FindLast(std::string_view s, std::string_view target, std::optional<int> start, bool ignoreCase) {
    // Only bytes 1 .. limit may hold the occurrence.
    size_t limit = s.size();
    if (start) {
        if (*start <= 1) return kNotFound;
        limit = std::min(s.size(), static_cast<size_t>(*start) - 1);
    }
    if (limit == 0) return kNotFound;
    if (target.empty()) return 1;
    if (target.size() > limit) return kNotFound;
    Compared compared(s, target, ignoreCase);
    s = compared.text();
    target = compared.target();
    std::string_view window = s.substr(0, limit);
    int found = kNotFound;
    // The character walk must start at the beginning of the text, since a
    // trail byte cannot be told from a single-byte character backwards.
    WalkChars(s, 0, [&](size_t i) {
        if (i + target.size() > window.size()) return false;
        if (MatchesAt(window, i, target)) found = ToPosition(i);
        return true;
    });
    return found;
}

std::string Replace(std::string_view s, std::string_view target, std::string_view replacement, int start,
                    std::optional<int> count, bool caseSensitive) {
    if (start < 1) start = 1;
    size_t from = static_cast<size_t>(start) - 1;
    if (s.empty() || target.empty() || from >= s.size()) return std::string(s);
    long long remaining = (!count || *count < 0) ? -1 : *count;
    if (remaining == 0) return std::string(s);

    Compared compared(s, target, !caseSensitive);
    std::string_view hay = compared.text(), needle = compared.target();

    std::string out;
    out.reserve(s.size());
    out.append(s.substr(0, from));
    size_t copied = from;  // s[copied..] has not been copied yet
    size_t skipUntil = from;
    WalkChars(hay, from, [&](size_t i) {
        if (i < skipUntil) return true;
        if (i + needle.size() > hay.size()) return false;
        if (MatchesAt(hay, i, needle)) {
            out.append(s.substr(copied, i - copied));
            out.append(replacement);
            copied = i + needle.size();
            skipUntil = copied;
            if (remaining > 0 && --remaining == 0) return false;
        }
        return true;
    });
    out.append(s.substr(copied));
    return out;
}

std::vector<std::string> Split(std::string_view s, std::string_view separator, std::optional<int> maxCount) {
    std::vector<std::string> parts;
    if (s.empty()) return parts;
    size_t max = maxCount ? (*maxCount <= 0 ? 0 : static_cast<size_t>(*maxCount)) : SIZE_MAX;
    if (max == 0) return parts;
    if (separator.empty()) {
        parts.emplace_back(s);
        return parts;
    }
    size_t partStart = 0;
    size_t skipUntil = 0;
    WalkChars(s, 0, [&](size_t i) {
        if (i < skipUntil) return true;
        if (i + separator.size() > s.size()) return false;
        if (MatchesAt(s, i, separator)) {
            parts.emplace_back(s.substr(partStart, i - partStart));
            partStart = i + separator.size();
            skipUntil = partStart;
            if (parts.size() >= max) return false;
        }
        return true;
    });
    if (parts.size() < max && partStart < s.size()) parts.emplace_back(s.substr(partStart));
    return parts;
}

}  // namespace text
