// Differential target: Find, FindLast, Replace and Split (exact and
// ignoring case) against a reference that walks the characters plainly.
//
// Input: three bytes of parameters, then the text, the target (also the
// separator of Split) and the replacement, separated by zero bytes (a text
// never holds one):
//   byte 0  bit 0: ignore case (Replace: not case-sensitive)
//           bit 1: FindLast is given its start
//           bit 2: Replace is given its count, Split its maximum
//   byte 1  start (signed; -128 stands for INT_MIN, 127 for INT_MAX)
//   byte 2  count and maximum (the same way)
#include <climits>
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/gbk_reference.h"
#include "text/text.h"

namespace {

using gbk_reference::Literal;
using gbk_reference::OccursAt;
using gbk_reference::Text;

int Number(uint8_t b) {
    int v = static_cast<int8_t>(b);
    return v == -128 ? INT_MIN : v == 127 ? INT_MAX : v;
}

int ReferenceFind(const Text& s, const Text& target, int start, bool ignoreCase) {
    if (start < 1) start = 1;
    size_t from = static_cast<size_t>(start) - 1;
    if (from >= s.size()) return text::kNotFound;
    if (target.size() == 0) return 1;
    for (size_t i = from; i < s.size(); ++i)
        if (s.StartsCharacter(i) && OccursAt(s, i, target, ignoreCase)) return static_cast<int>(i) + 1;
    return text::kNotFound;
}

int ReferenceFindLast(const Text& s, const Text& target, std::optional<int> start, bool ignoreCase) {
    size_t limit = s.size();
    if (start) {
        if (*start <= 1) return text::kNotFound;
        if (static_cast<size_t>(*start) - 1 < limit) limit = static_cast<size_t>(*start) - 1;
    }
    if (limit == 0) return text::kNotFound;
    if (target.size() == 0) return 1;
    int last = text::kNotFound;
    for (size_t i = 0; i + target.size() <= limit; ++i)
        if (s.StartsCharacter(i) && OccursAt(s, i, target, ignoreCase)) last = static_cast<int>(i) + 1;
    return last;
}

std::string ReferenceReplace(const Text& s, const Text& target, std::string_view replacement, int start,
                             std::optional<int> count, bool caseSensitive) {
    if (start < 1) start = 1;
    size_t from = static_cast<size_t>(start) - 1;
    if (s.size() == 0 || target.size() == 0 || from >= s.size()) return std::string(s.bytes());
    long long left = (!count || *count < 0) ? -1 : *count;
    std::string out(s.bytes().substr(0, from));
    size_t i = from;
    while (i < s.size() && left != 0) {
        if (s.StartsCharacter(i) && OccursAt(s, i, target, !caseSensitive)) {
            out += replacement;
            i += target.size();
            if (left > 0) --left;
        } else {
            out += s.bytes()[i++];
        }
    }
    out += s.bytes().substr(i);
    return out;
}

std::vector<std::string> ReferenceSplit(const Text& s, const Text& separator, std::optional<int> maxCount) {
    std::vector<std::string> parts;
    size_t max = !maxCount ? SIZE_MAX : *maxCount < 0 ? 0 : static_cast<size_t>(*maxCount);
    if (s.size() == 0 || max == 0) return parts;
    if (separator.size() == 0) return {std::string(s.bytes())};
    size_t partStart = 0;
    for (size_t i = 0; i < s.size() && parts.size() < max;) {
        if (s.StartsCharacter(i) && OccursAt(s, i, separator, false)) {
            parts.emplace_back(s.bytes().substr(partStart, i - partStart));
            i += separator.size();
            partStart = i;
        } else {
            ++i;
        }
    }
    if (parts.size() < max && partStart < s.size()) parts.emplace_back(s.bytes().substr(partStart));
    return parts;
}

std::string Optional(std::optional<int> v) { return v ? std::to_string(*v) : "nullopt"; }

template <typename T>
void Expect(const char* call, const T& actual, const T& expected, const std::string& args) {
    if (actual == expected) return;
    gbk_reference::Fail(std::string(call) + "(" + args + ")\n  expected " + Literal(expected) + "\n  actual   " +
                        Literal(actual));
}

void Expect(const char* call, int actual, int expected, const std::string& args) {
    if (actual == expected) return;
    gbk_reference::Fail(std::string(call) + "(" + args + ")\n  expected " + std::to_string(expected) +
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

    std::string_view rest(reinterpret_cast<const char*>(data) + 3, size - 3);
    std::string_view fields[3];
    for (std::string_view& field : fields) {
        size_t end = rest.find('\0');
        field = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    const std::string_view s = fields[0], target = fields[1], replacement = fields[2];
    const Text sText(s), targetText(target);
    const std::string ic = ignoreCase ? "true" : "false";

    Expect("Find", text::Find(s, target, start, ignoreCase), ReferenceFind(sText, targetText, start, ignoreCase),
           Literal(s) + ", " + Literal(target) + ", " + std::to_string(start) + ", " + ic);
    Expect("FindLast", text::FindLast(s, target, lastStart, ignoreCase),
           ReferenceFindLast(sText, targetText, lastStart, ignoreCase),
           Literal(s) + ", " + Literal(target) + ", " + Optional(lastStart) + ", " + ic);
    Expect("Replace", text::Replace(s, target, replacement, start, count, !ignoreCase),
           ReferenceReplace(sText, targetText, replacement, start, count, !ignoreCase),
           Literal(s) + ", " + Literal(target) + ", " + Literal(replacement) + ", " + std::to_string(start) + ", " +
               Optional(count) + ", caseSensitive=" + (ignoreCase ? "false" : "true"));
    Expect("Split", text::Split(s, target, count), ReferenceSplit(sText, targetText, count),
           Literal(s) + ", " + Literal(target) + ", " + Optional(count));
    return 0;
}
