#include "install/path_safety.h"

#include <array>

namespace install {
namespace {

constexpr size_t kMaxNameLength = 255;

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool IsDriveLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

wchar_t FoldAscii(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

bool EqualsFolded(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    return true;
}

// Characters no name on a Windows drive may hold; ":" is handled apart.
bool IsForbiddenInName(wchar_t c) {
    return c < 0x20 || c == L'<' || c == L'>' || c == L'"' || c == L'|' || c == L'?' || c == L'*' || c == L':';
}

bool IsDeviceDigit(wchar_t c) { return (c >= L'0' && c <= L'9') || c == 0xB9 || c == 0xB2 || c == 0xB3; }

// Windows opens a device for these names wherever they stand in a path, with
// any extension and trailing spaces before it ("NUL .txt").
bool IsDeviceName(std::wstring_view name) {
    std::wstring_view base = name.substr(0, name.find(L'.'));
    while (!base.empty() && base.back() == L' ') base.remove_suffix(1);
    static constexpr std::array<std::wstring_view, 6> kPlain = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$",
                                                                 L"CONOUT$"};
    for (std::wstring_view device : kPlain)
        if (EqualsFolded(base, device)) return true;
    if (base.size() == 4 && IsDeviceDigit(base[3]))
        return EqualsFolded(base.substr(0, 3), L"COM") || EqualsFolded(base.substr(0, 3), L"LPT");
    return false;
}

// The names after "X:\", each checked. Device outranks Malformed: the
// stronger refusal is the one to report.
PathKind ClassifyNames(std::wstring_view rest) {
    if (!rest.empty() && rest.back() == L'\\') rest.remove_suffix(1);
    bool malformed = false;
    size_t start = 0;
    while (start <= rest.size()) {
        size_t end = rest.find(L'\\', start);
        if (end == std::wstring_view::npos) end = rest.size();
        std::wstring_view name = rest.substr(start, end - start);
        if (IsDeviceName(name)) return PathKind::Device;
        if (name.empty() || name == L"." || name == L".." || name.size() > kMaxNameLength ||
            name.back() == L'.' || name.back() == L' ')
            malformed = true;
        for (wchar_t c : name)
            if (IsForbiddenInName(c) || c == L'/') malformed = true;
        start = end + 1;
    }
    return malformed ? PathKind::Malformed : PathKind::Local;
}

}  // namespace

PathKind ClassifyPath(std::wstring_view path) {
    // Two leading separators of either kind reach a server or a device
    // before any name is looked at.
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        if (path.size() >= 4 && (path[2] == L'.' || path[2] == L'?') && IsSeparator(path[3])) {
            std::wstring_view rest = path.substr(4);
            if (path[2] == L'?' && rest.size() >= 4 && EqualsFolded(rest.substr(0, 3), L"UNC") &&
                IsSeparator(rest[3]))
                return PathKind::Network;
            return PathKind::Device;
        }
        return PathKind::Network;
    }
    if (path.size() >= 4 && path[0] == L'\\' && path[1] == L'?' && path[2] == L'?' && path[3] == L'\\')
        return PathKind::Device;
    if (path.size() < 2 || !IsDriveLetter(path[0]) || path[1] != L':') return PathKind::NotAbsolute;
    // "X:" and "X:name" name the drive's current folder, whatever it is.
    if (path.size() == 2 || !IsSeparator(path[2])) return PathKind::NotAbsolute;
    if (path[2] == L'/') return PathKind::Malformed;
    if (path.size() == 3) return PathKind::DriveRoot;
    if (path.size() > kMaxPathLength) return PathKind::Malformed;
    return ClassifyNames(path.substr(3));
}

std::wstring_view FileNameOf(std::wstring_view path) {
    size_t slash = path.rfind(L'\\');
    return slash == std::wstring_view::npos ? path : path.substr(slash + 1);
}

std::wstring_view FolderOf(std::wstring_view path) {
    size_t slash = path.rfind(L'\\');
    return slash == std::wstring_view::npos ? std::wstring_view() : path.substr(0, slash + 1);
}

bool SamePathText(std::wstring_view a, std::wstring_view b) { return EqualsFolded(a, b); }

}  // namespace install
