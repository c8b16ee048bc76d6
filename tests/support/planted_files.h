// Links planted by the Win32 tests of the checked writer. Under Wine a link
// an attacker plants is a Unix symbolic link (Wine makes none itself: its
// CreateSymbolicLinkW reports success and makes nothing), and links are
// planted and mounts made with Unix commands run through Wine's own spawn
// (files.h). On Windows the same helpers use CreateSymbolicLinkW.
#pragma once

#include <windows.h>

#include <string>

#include "tests/support/files.h"

namespace planted {

// A symbolic link at `link` to `target` (which need not exist).
inline bool PlantSymlink(const std::wstring& link, const std::wstring& target, bool folder = false) {
    if (files::UnderWine()) {
        std::string from = files::UnixName(target), at = files::UnixName(link);
        return !from.empty() && !at.empty() && files::RunUnix({"/bin/ln", "-s", from, at});
    }
    DWORD flags = (folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) | 0x2;  // ALLOW_UNPRIVILEGED_CREATE
    return CreateSymbolicLinkW(link.c_str(), target.c_str(), flags) != 0;
}

// The number of names of the file at `path` (0: none there).
inline DWORD LinkCount(const std::wstring& path) {
    HANDLE file = CreateFileW(files::AnyLength(path).c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    BY_HANDLE_FILE_INFORMATION info = {};
    GetFileInformationByHandle(file, &info);
    CloseHandle(file);
    return info.nNumberOfLinks;
}

}  // namespace planted
