/*
 * Sorts and cuts up path texts by their characters alone, keeping no state between calls.
 * ClassifyPath settles the prefix first (server, device, drive) and only then hands what follows
 * "X:\" to ClassifyNames, which puts each name to the same tests callers can use on a single name.
 * RootLength looks at the root alone, so a path IsAbsolutePath accepts can still be Malformed to
 * ClassifyPath. The functions that return a view give a slice of the caller's text, valid only as
 * long as that text; FoldersAlong returns copies.
 */
#include "product/paths.h"

#include "text/text.h"

namespace paths {

bool IsDriveLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

bool SamePathText(std::wstring_view a, std::wstring_view b) { return text::EqualIgnoringCase(a, b); }

bool IsDeviceName(std::wstring_view name) {
    // The cut is at the first dot, not the last: "nul .tar.gz" leaves "nul ", and the loop below
    // takes the space off.
    std::wstring_view base = name.substr(0, name.find(L'.'));
    while (!base.empty() && base.back() == L' ') base.remove_suffix(1);
    for (std::wstring_view device : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"})
        if (SamePathText(base, device)) return true;
    if (base.size() != 4) return false;
    const std::wstring_view stem = base.substr(0, 3);
    const wchar_t n = base[3];
    // Windows counts the superscript digits ¹ ² ³ as well.
    const bool digit = (n >= L'0' && n <= L'9') || n == L'\x00B9' || n == L'\x00B2' || n == L'\x00B3';
    return digit && (SamePathText(stem, L"COM") || SamePathText(stem, L"LPT"));
}

bool IsForbiddenInName(wchar_t c) {
    return c < 0x20 || c == L'<' || c == L'>' || c == L':' || c == L'"' || c == L'|' || c == L'?' || c == L'*';
}

bool IsAlteredName(std::wstring_view name) {
    // The empty test must stay first, since back() on an empty view is undefined.
    return name.empty() || name == L"." || name == L".." || name.back() == L'.' || name.back() == L' ';
}

bool IsAtOrIn(std::wstring_view path, std::wstring_view folder) {
    // The final backslash of the folder keeps "C:\ab" out of "C:\a\". "C:\a" without its backslash
    // is shorter than the folder and does not count as at it.
    return EndsWithBackslash(folder) && path.size() >= folder.size() &&
           SamePathText(path.substr(0, folder.size()), folder);
}

std::wstring_view FolderOf(std::wstring_view path) {
    const size_t slash = path.rfind(L'\\');
    return slash == std::wstring_view::npos ? std::wstring_view() : path.substr(0, slash + 1);
}

std::wstring_view NameOf(std::wstring_view path) {
    const size_t slash = path.rfind(L'\\');
    return slash == std::wstring_view::npos ? path : path.substr(slash + 1);
}

std::wstring_view ExtensionOf(std::wstring_view name) {
    const size_t dot = name.rfind(L'.');
    // Expects a name, not a path: "C:\a.b\c" would give ".b\c".
    return dot == std::wstring_view::npos ? std::wstring_view() : name.substr(dot);
}

std::wstring WithFinalBackslash(std::wstring path) {
    if (!path.empty() && !EndsWithBackslash(path)) path += L'\\';
    return path;
}

std::wstring WithoutFinalBackslash(std::wstring path) {
    if (path.size() > 3 && EndsWithBackslash(path)) path.pop_back();
    return path;
}

namespace {

constexpr size_t kMaxNameLength = 255;

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// The names after "X:\", each checked. Device outranks Malformed: the
// stronger refusal is the one to report.
PathKind ClassifyNames(std::wstring_view rest) {
    // Only one final backslash is forgiven: "a\\" becomes "a\", whose last name is empty and so
    // Malformed.
    if (!rest.empty() && rest.back() == L'\\') rest.remove_suffix(1);
    bool malformed = false;
    size_t start = 0;
    // With <= an empty name at the very end is still visited; after the last name, start is size +
    // 1 and the loop ends.
    while (start <= rest.size()) {
        size_t end = rest.find(L'\\', start);
        if (end == std::wstring_view::npos) end = rest.size();
        std::wstring_view name = rest.substr(start, end - start);
        if (paths::IsDeviceName(name)) return PathKind::Device;
        if (paths::IsAlteredName(name) || name.size() > kMaxNameLength) malformed = true;
        for (wchar_t c : name)
            if (paths::IsForbiddenInName(c) || c == L'/') malformed = true;
        start = end + 1;
    }
    return malformed ? PathKind::Malformed : PathKind::Local;
}

}  // namespace

PathKind ClassifyPath(std::wstring_view path) {
    // Two leading separators of either kind reach a server or a device
    // before any name is looked at.
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        // "\\?\UNC\server" is Network, but "\\?\C:\a" is Device although it may name a file on a
        // drive.
        if (path.size() >= 4 && (path[2] == L'.' || path[2] == L'?') && IsSeparator(path[3])) {
            std::wstring_view rest = path.substr(4);
            if (path[2] == L'?' && rest.size() >= 4 && paths::SamePathText(rest.substr(0, 3), L"UNC") &&
                IsSeparator(rest[3]))
                return PathKind::Network;
            return PathKind::Device;
        }
        return PathKind::Network;
    }
    if (path.size() >= 4 && path[0] == L'\\' && path[1] == L'?' && path[2] == L'?' && path[3] == L'\\')
        return PathKind::Device;
    if (path.size() < 2 || !paths::IsDriveLetter(path[0]) || path[1] != L':') return PathKind::NotAbsolute;
    // "X:" and "X:name" name the drive's current folder, whatever it is.
    if (path.size() == 2 || !IsSeparator(path[2])) return PathKind::NotAbsolute;
    // "C:/a" is absolute but not in canonical form, hence not NotAbsolute.
    if (path[2] == L'/') return PathKind::Malformed;
    if (path.size() == 3) return PathKind::DriveRoot;
    if (path.size() > kMaxPathLength) return PathKind::Malformed;
    return ClassifyNames(path.substr(3));
}

namespace {

constexpr wchar_t kBackslashPair[] = L"\\\\";
constexpr size_t kNone = std::wstring_view::npos;

}  // namespace

// Takes backslashes only, unlike ClassifyPath, which also counts "//server" as Network.
bool IsNetworkPath(std::wstring_view s) { return s.substr(0, 2) == kBackslashPair; }

bool IsDrivePath(std::wstring_view s) { return s.size() >= 3 && IsDriveLetter(s[0]) && s[1] == L':' && s[2] == L'\\'; }

// The length of the root ("X:\" or "\\server\share\"); 0 for a relative path.
size_t RootLength(std::wstring_view s) {
    if (IsDrivePath(s)) return 3;
    if (!IsNetworkPath(s)) return 0;
    // "\\server\share" with both names present.
    size_t server = s.find(L'\\', 2);
    // Tested before server + 1 is used, which would wrap to 0 for kNone.
    if (server == kNone || server == 2) return 0;
    size_t share = s.find(L'\\', server + 1);
    if (share == server + 1 || server + 1 == s.size()) return 0;
    // "\\s\a" is all root, length 5; "\\s\a\b" has the root "\\s\a\", length 6.
    return share == kNone ? s.size() : share + 1;
}

bool IsAbsolutePath(std::wstring_view path) { return RootLength(path) > 0; }

std::vector<std::wstring> FoldersAlong(std::wstring_view folder) {
    std::vector<std::wstring> folders;
    size_t root = RootLength(folder);
    if (root == 0) return folders;
    // A backslash right behind the root or behind another one ends no name.
    size_t nameStart = root;
    // For "C:\a\\b" the backslash at 4 gives "C:\a", the one at 5 ends no name, and the rest is
    // added after the loop.
    for (size_t p = folder.find(L'\\', nameStart); p != kNone; p = folder.find(L'\\', nameStart)) {
        if (p > nameStart) folders.emplace_back(folder.substr(0, p));
        nameStart = p + 1;
    }
    // After a final backslash nameStart equals the size, so "C:\a\" gives "C:\a" just once.
    if (nameStart < folder.size()) folders.emplace_back(folder);
    return folders;
}

}  // namespace paths
