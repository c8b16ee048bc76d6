// The pure rules of the elevated program's safety on any input (the input's
// bytes taken two at a time as UTF-16 units), against their promises:
// - MessageBoxText: within every limit, the input's own beginning up to the
//   first ellipsis it adds, unchanged when the input is within the limits,
//   and no surrogate pair or "\r\n" split that the input held whole;
// - PlainFilePath: what it accepts is plain (no "/", no forbidden character,
//   a drive or a share), accepted again unchanged, and comes back from its
//   "\\?\" form; its folder and name make it up;
// - TemporaryName and TemporaryNamePid: a name made is a name recognised;
// - PlaceOnWorkArea: a window that fits lies on the work area, one that does
//   not covers it, in each direction.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "ui/placement.h"
#include "win/file_names.h"
#include "win/message_text.h"

namespace {

#define Check(condition) \
    ((condition) ? (void)0 : (std::fprintf(stderr, "check failed, line %d: %s\n", __LINE__, #condition), std::abort()))

bool IsHigh(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Lines as a message box breaks them: at "\n", "\r\n" and a lone "\r".
size_t Lines(const std::wstring& t) {
    size_t n = 1;
    for (size_t i = 0; i < t.size(); ++i) n += t[i] == L'\n' || (t[i] == L'\r' && (i + 1 == t.size() || t[i + 1] != L'\n'));
    return n;
}

// Whether the unit at `i` starts a pair or a "\r\n" whose second half is not
// at i + 1 in `cut` although it was in `whole`.
void CheckNothingSplit(const std::wstring& whole, const std::wstring& shown) {
    size_t same = 0;
    while (same < shown.size() && same < whole.size() && shown[same] == whole[same]) ++same;
    if (same == 0 || same == whole.size()) return;
    wchar_t last = shown[same - 1];
    Check(!(IsHigh(last) && IsLow(whole[same])));
    Check(!(last == L'\r' && whole[same] == L'\n'));
}

void CheckMessageText(const std::wstring& text) {
    std::wstring shown = win::MessageBoxText(text);
    Check(shown.size() <= win::kMessageMaxUnits);
    Check(Lines(shown) <= win::kMessageMaxLines);
    std::wstring visible = text.substr(0, text.find(L'\0'));
    bool within = visible.size() <= win::kMessageMaxUnits && Lines(visible) <= win::kMessageMaxLines;
    size_t run = 0, longest = 0;
    for (wchar_t c : visible) {
        unsigned u = static_cast<unsigned>(c);
        bool breaks = c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || (u >= 0x2E80 && u <= 0x9FFF) ||
                      (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFF00 && u <= 0xFFEF);
        run = breaks ? 0 : run + 1;
        if (run > longest) longest = run;
    }
    within = within && longest <= win::kMessageMaxRun;
    if (within) Check(shown == visible);
    if (visible.find(win::kEllipsis) == std::wstring::npos) {
        size_t mark = shown.find(win::kEllipsis);
        // Text left out is marked, unless all that went was the line break
        // ending the last line.
        bool onlyFinalBreak = visible == shown + L"\n" || visible == shown + L"\r" || visible == shown + L"\r\n";
        Check(within || onlyFinalBreak || mark != std::wstring::npos);
        Check(!within || mark == std::wstring::npos);
        Check(visible.compare(0, std::min(mark, shown.size()), shown, 0, std::min(mark, shown.size())) == 0);
    }
    CheckNothingSplit(visible, shown);
}

void CheckPath(const std::wstring& path) {
    std::optional<std::wstring> plain = win::PlainFilePath(path);
    if (!plain) return;
    const std::wstring& p = *plain;
    Check(p.find(L'/') == std::wstring::npos);
    Check(p.size() <= win::kMaxWrittenPath);
    bool drive = p.size() >= 3 && p[1] == L':' && p[2] == L'\\';
    bool share = p.size() >= 2 && p[0] == L'\\' && p[1] == L'\\';
    Check(drive != share);
    for (size_t i = drive ? 2 : 0; i < p.size(); ++i) {
        wchar_t c = p[i];
        Check(c >= 0x20 && c != L'<' && c != L'>' && c != L':' && c != L'"' && c != L'|' && c != L'?' && c != L'*');
    }
    Check(win::PlainFilePath(p) == p);
    Check(win::PlainFromFinalPath(win::LongPathOf(p)) == p);
    Check(std::wstring(win::FolderOf(p)) + std::wstring(win::NameOf(p)) == p);
    Check(!win::NameOf(p).empty());
}

void CheckPlacement(const uint8_t* data, size_t size) {
    if (size < 32) return;
    int v[8];
    for (int i = 0; i < 8; ++i)
        v[i] = static_cast<int>(static_cast<uint32_t>(data[4 * i]) | static_cast<uint32_t>(data[4 * i + 1]) << 8 |
                                static_cast<uint32_t>(data[4 * i + 2]) << 16 | static_cast<uint32_t>(data[4 * i + 3]) << 24);
    // Sane sizes, any areas: the arithmetic must hold everywhere.
    ui::Area work = {v[0] / 4, v[1] / 4, v[0] / 4 + (v[2] & 0xFFFF), v[1] / 4 + (v[3] & 0xFFFF)};
    int width = v[4] & 0x7FFF, height = v[5] & 0x7FFF;
    ui::Area keep = {0, 0, width, (v[6] & 0xFF) % (height + 1)};
    ui::Origin at = ui::PlaceOnWorkArea(work, width, height, keep);
    long long x = at.x, y = at.y;
    if (width <= work.right - work.left) {
        Check(x >= work.left && x + width <= work.right);
    } else {
        Check(x <= work.left && x + width >= work.right);
        Check(x + keep.right >= work.right);  // the close button's corner is on the area
    }
    if (height <= work.bottom - work.top) {
        Check(y >= work.top && y + height <= work.bottom);
    } else {
        Check(y <= work.top && y + height >= work.bottom);
        Check(y == work.top || keep.bottom > work.bottom - work.top);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::wstring text;
    for (size_t i = 0; i + 1 < size; i += 2) text += static_cast<wchar_t>(data[i] | data[i + 1] << 8);
    CheckMessageText(text);
    // Long texts as message boxes; paths and names from the first units.
    CheckPath(text.substr(0, 600));
    std::wstring extension = L"." + text.substr(0, 4);
    unsigned long pid = size >= 4 ? (data[0] | data[1] << 8 | static_cast<unsigned long>(data[2]) << 16 |
                                     static_cast<unsigned long>(data[3]) << 24)
                                  : 0;
    std::wstring name = win::TemporaryName(pid, size, extension);
    std::optional<unsigned long> back = win::TemporaryNamePid(name, extension);
    Check(back && *back == pid);
    CheckPlacement(data, size);
    return 0;
}
