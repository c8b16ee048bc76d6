#include "win/special_folders.h"

#include <windows.h>
#include <shlobj.h>

#include "win/file_names.h"
#include "win/shell_library.h"

namespace win {
namespace {

int CsidlOf(SpecialFolder folder, FolderScope scope) {
    const bool everyone = scope == FolderScope::AllUsers;
    if (folder == SpecialFolder::Desktop) return everyone ? CSIDL_COMMON_DESKTOPDIRECTORY : CSIDL_DESKTOPDIRECTORY;
    return everyone ? CSIDL_COMMON_PROGRAMS : CSIDL_PROGRAMS;
}

}  // namespace

std::wstring GetShellFolder(SpecialFolder folder, FolderScope scope) {
    wchar_t buffer[MAX_PATH] = {};
    if (folder == SpecialFolder::Windows) {
        // The length, 0 on failure, or the size it would need when the path
        // does not fit (and then nothing usable is written).
        const UINT length = GetWindowsDirectoryW(buffer, MAX_PATH);
        if (length == 0 || length >= MAX_PATH) return {};
    } else if (FAILED(shell::SHGetFolderPathW(nullptr, CsidlOf(folder, scope), nullptr, SHGFP_TYPE_CURRENT, buffer)) ||
               !buffer[0]) {
        // No owner window and creation off: a lookup never makes a missing
        // folder.
        return {};
    }
    return WithFinalBackslash(buffer);
}

}  // namespace win
