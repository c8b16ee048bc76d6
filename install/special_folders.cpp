#include "install/special_folders.h"

#include <windows.h>
#include <shlobj.h>

#include "win/shell_library.h"
#include "install/path_rules.h"

namespace {

constexpr UINT kBufferSize = 260;

bool FitsBuffer(UINT length) { return length > 0 && length < kBufferSize; }

// The folder for codes 1 to 12 as the system gives it, or "" when the code
// is unknown or the system call fails.
std::string LookUpFolder(int code) {
    char buffer[kBufferSize] = {};
    int csidl = -1;
    switch (static_cast<FolderCode>(code)) {
    case FolderCode::Documents: csidl = CSIDL_PERSONAL; break;
    case FolderCode::Favourites: csidl = CSIDL_FAVORITES; break;
    case FolderCode::Desktop: csidl = CSIDL_DESKTOPDIRECTORY; break;
    case FolderCode::Fonts: csidl = CSIDL_FONTS; break;
    case FolderCode::StartMenu: csidl = CSIDL_STARTMENU; break;
    case FolderCode::Programs: csidl = CSIDL_PROGRAMS; break;
    case FolderCode::Startup: csidl = CSIDL_STARTUP; break;
    case FolderCode::AppData: csidl = CSIDL_APPDATA; break;
    case FolderCode::InternetCache: csidl = CSIDL_INTERNET_CACHE; break;
    // These three return the path's length, 0 on failure, or the size they
    // would need when the path does not fit (and then write nothing usable).
    case FolderCode::Windows:
        if (!FitsBuffer(GetWindowsDirectoryA(buffer, kBufferSize))) return {};
        break;
    case FolderCode::System:
        if (!FitsBuffer(GetSystemDirectoryA(buffer, kBufferSize))) return {};
        break;
    case FolderCode::Temp:
        if (!FitsBuffer(GetTempPathA(kBufferSize, buffer))) return {};
        break;
    default:
        return {};
    }
    // No owner window, creation off: a lookup never makes a missing folder.
    if (csidl != -1 && !shell::SHGetSpecialFolderPathA(nullptr, buffer, csidl, FALSE)) return {};
    return WithFinalBackslash(buffer);
}

std::string ShellFolder(int csidl) {
    char buffer[kBufferSize] = {};
    if (!shell::SHGetSpecialFolderPathA(nullptr, buffer, csidl, FALSE)) return {};
    return WithFinalBackslash(buffer);
}

}  // namespace

std::string DesktopFolder(FolderScope scope) {
    return ShellFolder(scope == FolderScope::AllUsers ? CSIDL_COMMON_DESKTOPDIRECTORY : CSIDL_DESKTOPDIRECTORY);
}

std::string ProgramsFolder(FolderScope scope) {
    return ShellFolder(scope == FolderScope::AllUsers ? CSIDL_COMMON_PROGRAMS : CSIDL_PROGRAMS);
}

std::string GetSpecialFolder(int type) {
    return LookUpFolder(type == 0 ? static_cast<int>(FolderCode::Desktop) : type);
}

std::string GetShellFolder(int code) {
    if (code == static_cast<int>(FolderCode::InternetCache)) return {};
    return LookUpFolder(code);
}
