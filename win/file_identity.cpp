#include "win/file_identity.h"

#include <windows.h>

#include "product/paths.h"
#include "win/handles.h"

namespace win {
namespace {

constexpr int kSubstDepth = 4;

bool StartsWith(const std::wstring& text, const wchar_t* head) { return text.rfind(head, 0) == 0; }

bool IsLocalDriveAt(wchar_t letter, int depth) {
    const wchar_t root[] = {letter, L':', L'\\', 0};
    const UINT type = GetDriveTypeW(root);
    if (type == DRIVE_REMOTE || type == DRIVE_NO_ROOT_DIR || type == DRIVE_UNKNOWN) return false;
    const wchar_t device[] = {letter, L':', 0};
    wchar_t target[1024];
    if (!QueryDosDeviceW(device, target, ARRAYSIZE(target))) return true;  // the type above stands
    const std::wstring first = target;
    if (StartsWith(first, L"\\??\\UNC\\") || StartsWith(first, L"\\Device\\Mup") ||
        first.find(L"Redirector") != std::wstring::npos)
        return false;
    // subst and DefineDosDevice name a path: that path's drive decides.
    if (!StartsWith(first, L"\\??\\")) return true;
    const std::wstring aliased = first.substr(4);
    const paths::PathKind kind = paths::ClassifyPath(aliased + (paths::EndsWithBackslash(aliased) ? L"" : L"\\"));
    if (kind != paths::PathKind::Local && kind != paths::PathKind::DriveRoot) return false;
    return depth < kSubstDepth && IsLocalDriveAt(aliased[0], depth + 1);
}

}  // namespace

bool IsLocalDrive(wchar_t letter) { return IsLocalDriveAt(letter, 0); }

std::optional<std::wstring> LongNamesOf(const std::wstring& path) {
    const DWORD size = GetLongPathNameW(path.c_str(), nullptr, 0);
    if (size == 0 || size > paths::kMaxPathLength + 1) return std::nullopt;
    std::wstring buffer(size, L'\0');
    const DWORD length = GetLongPathNameW(path.c_str(), buffer.data(), size);
    if (length == 0 || length >= size) return std::nullopt;
    buffer.resize(length);
    return buffer;
}

std::optional<std::wstring> FullPathOf(const std::wstring& typed) {
    if (typed.empty()) return std::nullopt;
    DWORD size = GetFullPathNameW(typed.c_str(), 0, nullptr, nullptr);
    if (size == 0 || size > paths::kMaxPathLength + 1) return std::nullopt;
    std::wstring full(size, L'\0');
    DWORD length = GetFullPathNameW(typed.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size) return std::nullopt;
    full.resize(length);
    return full;
}

// The identity of what `path` opens, on a drive already known to be local.
std::optional<FileId> IdOnLocalDrive(const std::wstring& path) {
    // Backup semantics open a folder; no access right is asked but the
    // attributes, so nothing is locked for anyone.
    handles::UniqueFile file(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                         FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info;
    if (!file || !GetFileInformationByHandle(file.get(), &info)) return std::nullopt;
    return FileId{info.dwVolumeSerialNumber,
                  (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

std::optional<FileId> LocalFileIdOf(const std::wstring& path) {
    const paths::PathKind kind = paths::ClassifyPath(path);
    if ((kind != paths::PathKind::Local && kind != paths::PathKind::DriveRoot) || !IsLocalDrive(path[0])) return std::nullopt;
    return IdOnLocalDrive(path);
}

std::wstring IdentityText(const std::wstring& path) {
    const std::optional<FileId> id = LocalFileIdOf(path);
    if (!id) return {};
    // Hexadecimal by hand: the C runtime's formatting would bring its
    // locale machinery into the program.
    auto hex = [](std::uint64_t value, int minimumDigits) {
        std::wstring digits;
        for (int n = 0; value != 0 || n < minimumDigits; ++n, value >>= 4)
            digits.insert(digits.begin(), L"0123456789ABCDEF"[value & 0xF]);
        return digits;
    };
    return hex(id->volume, 8) + L"-" + hex(id->index, 1);
}

bool HasLinkAlong(const std::wstring& path) {
    for (size_t end = path.find(L'\\', 3); ; end = path.find(L'\\', end + 1)) {
        const std::wstring part = path.substr(0, end);
        const DWORD attributes = GetFileAttributesW(part.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return true;
        if (end == std::wstring::npos || end + 1 >= path.size()) return false;
    }
}

}  // namespace win
