// What stands at a path: a folder, a file, or nothing.
#pragma once

#include <windows.h>

#include <climits>
#include <string>

#include "win/handles.h"

namespace win {

// True when anything, a file or a folder, stands at `path` (FindFirstFileW).
inline bool PathExists(const std::wstring& path) {
    WIN32_FIND_DATAW data;
    return static_cast<bool>(handles::UniqueFind(FindFirstFileW(path.c_str(), &data)));
}

inline bool IsFolder(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A file that is no folder.
inline bool IsRegularFile(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Whether two names (of files, folders, registry values) are one as Windows
// compares them: case ignored by Windows' own table, for every script (Vista
// and later). Portable rules compare path texts with paths::SamePathText.
inline bool SameName(const std::wstring& a, const std::wstring& b) {
    if (a.size() > INT_MAX || b.size() > INT_MAX) return false;
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()),
                                TRUE) == CSTR_EQUAL;
}

}  // namespace win
