#include "win/folders.h"

#include <windows.h>

#include "product/paths.h"
#include "win/file_kind.h"
#include "win/file_names.h"

namespace win {

bool EnsureFolderExists(const std::wstring& folder) {
    // Every path buffer of the API without the "\\?\" prefix holds MAX_PATH
    // units: a longer path is refused before it reaches one.
    if (folder.size() + 1 >= MAX_PATH) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
    // The drive or share that the root names is nothing to make. The first
    // folder that is not there afterwards gives the reason (a file in its
    // way, access denied): every folder below it fails for want of it.
    DWORD firstError = ERROR_SUCCESS;
    for (const std::wstring& path : paths::FoldersAlong(folder)) {
        if (CreateDirectoryW(path.c_str(), nullptr)) continue;
        const DWORD error = GetLastError();
        if (firstError == ERROR_SUCCESS && !IsFolder(path)) firstError = error;
    }
    if (IsFolder(folder)) return true;
    SetLastError(firstError != ERROR_SUCCESS ? firstError : ERROR_PATH_NOT_FOUND);
    return false;
}

bool CreateFolderPath(const std::wstring& folder, std::vector<std::wstring>* created) {
    std::vector<std::wstring> missing;
    for (const std::wstring& path : paths::FoldersAlong(folder))
        if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) missing.push_back(path);
    if (EnsureFolderExists(folder)) {
        if (created)
            for (const std::wstring& path : missing) created->push_back(WithFinalBackslash(path));
        return true;
    }
    const DWORD error = GetLastError();
    RemoveCreatedFolders(missing);
    SetLastError(error);  // for the log: why the folder could not be made
    return false;
}

void RemoveCreatedFolders(const std::vector<std::wstring>& created) {
    // Innermost first; RemoveDirectoryW takes empty folders only, so a
    // folder that something else filled meanwhile stays.
    for (auto it = created.rbegin(); it != created.rend(); ++it) RemoveDirectoryW(it->c_str());
}

}  // namespace win
