#include "install/path_safety.h"

#include "product/paths.h"

namespace install {
namespace {

constexpr size_t kMaxNameLength = 255;

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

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
    if (path[2] == L'/') return PathKind::Malformed;
    if (path.size() == 3) return PathKind::DriveRoot;
    if (path.size() > kMaxPathLength) return PathKind::Malformed;
    return ClassifyNames(path.substr(3));
}

}  // namespace install
