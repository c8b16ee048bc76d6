#include "text/text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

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

// The first character boundary at or after byte `from`. A byte outside the
// lead range ends a character whatever it is, so the walk needs to start
// only behind the last such byte before `from`, not at the text's start.
size_t CharacterStartFrom(std::string_view s, size_t from) {
    size_t i = from;
    while (i > 0 && IsLeadByte(static_cast<unsigned char>(s[i - 1]))) --i;
    while (i < from) i += IsLeadByte(static_cast<unsigned char>(s[i])) ? 2 : 1;
    return i;
}

inline unsigned char FoldAscii(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// Compares a target with the bytes of a text at a character boundary, without
// copying either. When case is ignored, A-Z and a-z match where the target has
// a single-byte character; trail bytes always compare exactly. A match keeps
// the two character walks in step (a lead byte only ever equals a lead byte),
// so this is the same as folding both texts first, at no cost per call.
class Matcher {
public:
    Matcher(std::string_view target, bool ignoreCase) : target_(target), ignoreCase_(ignoreCase) {
        if (!ignoreCase_) return;
        // Which bytes of the target are single-byte characters (foldable).
        foldable_.assign(target.size(), false);
        for (size_t i = 0; i < target.size();) {
            if (IsLeadByte(static_cast<unsigned char>(target[i]))) {
                i += 2;
            } else {
                foldable_[i] = true;
                ++i;
            }
        }
    }
    bool At(std::string_view s, size_t at) const {
        if (at + target_.size() > s.size()) return false;
        if (!ignoreCase_) return std::memcmp(s.data() + at, target_.data(), target_.size()) == 0;
        for (size_t k = 0; k < target_.size(); ++k) {
            unsigned char a = static_cast<unsigned char>(s[at + k]);
            unsigned char b = static_cast<unsigned char>(target_[k]);
            if (a == b) continue;
            if (!foldable_[k] || FoldAscii(a) != FoldAscii(b)) return false;
        }
        return true;
    }

private:
    std::string_view target_;
    bool ignoreCase_;
    std::vector<bool> foldable_;
};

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
    Matcher matches(target, ignoreCase);
    int found = kNotFound;
    // A start on a trail byte begins at the next character.
    WalkChars(s, CharacterStartFrom(s, from), [&](size_t i) {
        if (i + target.size() > s.size()) return false;
        if (matches.At(s, i)) {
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
    Matcher matches(target, ignoreCase);
    std::string_view window = s.substr(0, limit);
    int found = kNotFound;
    // The character walk must start at the beginning of the text, since a
    // trail byte cannot be told from a single-byte character backwards.
    WalkChars(s, 0, [&](size_t i) {
        if (i + target.size() > window.size()) return false;
        if (matches.At(window, i)) found = ToPosition(i);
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

    Matcher matches(target, !caseSensitive);

    std::string out;
    out.reserve(s.size());
    out.append(s.substr(0, from));
    size_t copied = from;  // s[copied..] has not been copied yet
    size_t skipUntil = from;
    WalkChars(s, CharacterStartFrom(s, from), [&](size_t i) {
        if (i < skipUntil) return true;
        if (i + target.size() > s.size()) return false;
        if (matches.At(s, i)) {
            out.append(s.substr(copied, i - copied));
            out.append(replacement);
            copied = i + target.size();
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
    Matcher matches(separator, false);
    size_t partStart = 0;
    size_t skipUntil = 0;
    WalkChars(s, 0, [&](size_t i) {
        if (i < skipUntil) return true;
        if (i + separator.size() > s.size()) return false;
        if (matches.At(s, i)) {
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
