#include "win/message_text.h"

namespace win {
namespace {

bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
bool IsNewline(wchar_t c) { return c == L'\n' || c == L'\r'; }

// Where a line may break: spaces, and between CJK characters (ideographs,
// kana, full-width forms), which wrap without spaces.
bool IsBreak(wchar_t c) {
    unsigned u = static_cast<unsigned>(c);
    return c == L' ' || c == L'\t' || (u >= 0x2E80 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) ||
           (u >= 0xFF00 && u <= 0xFFEF);
}

// The first `count` units of `text`, or one fewer where that would split a
// surrogate pair or a "\r\n".
std::wstring_view WholeUnits(std::wstring_view text, size_t count) {
    if (count >= text.size()) return text;
    if (count > 0 && ((IsHighSurrogate(text[count - 1]) && IsLowSurrogate(text[count])) ||
                      (text[count - 1] == L'\r' && text[count] == L'\n')))
        --count;
    return text.substr(0, count);
}

// Cuts each run that is too long, and the lines beyond the limit; stops once
// the result is past the unit limit, which the caller then applies.
std::wstring CutRunsAndLines(std::wstring_view text) {
    std::wstring out;
    size_t lines = 1;
    size_t i = 0;
    while (i < text.size() && out.size() <= kMessageMaxUnits) {
        wchar_t c = text[i];
        if (IsNewline(c)) {
            size_t length = c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n' ? 2 : 1;
            if (lines == kMessageMaxLines) {
                if (i + length < text.size()) out += kEllipsis;  // more lines follow
                break;
            }
            ++lines;
            out.append(text.substr(i, length));
            i += length;
        } else if (IsBreak(c)) {
            out += c;
            ++i;
        } else {
            size_t end = i;
            while (end < text.size() && !IsNewline(text[end]) && !IsBreak(text[end])) ++end;
            std::wstring_view run = text.substr(i, end - i);
            if (run.size() <= kMessageMaxRun) {
                out.append(run);
            } else {
                out.append(WholeUnits(run, kMessageMaxRun - 1));
                out += kEllipsis;
            }
            i = end;
        }
    }
    return out;
}

}  // namespace

std::wstring MessageBoxText(std::wstring_view text) {
    text = text.substr(0, text.find(L'\0'));
    std::wstring out = CutRunsAndLines(text);
    if (out.size() <= kMessageMaxUnits) return out;
    std::wstring cut(WholeUnits(out, kMessageMaxUnits - 1));
    // An ellipsis already at the cut says it.
    if (cut.empty() || cut.back() != kEllipsis) cut += kEllipsis;
    return cut;
}

}  // namespace win
