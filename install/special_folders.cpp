#include "install/special_folders.h"

#include <windows.h>
#include <shlobj.h>

#include "win/shell_library.h"
#include "install/path_rules.h"

namespace {

constexpr UINT kBufferSize = MAX_PATH;

bool FitsBuffer(UINT length) { return length > 0 && length < kBufferSize; }

// A shell folder as it is now (not its default), never created.
bool ShellFolderPath(int csidl, wchar_t* buffer) {
    return SUCCEEDED(shell::SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buffer)) && buffer[0];
}

// The folder for codes 1 to 12 as the system gives it, or "" when the code
// is unknown or the system call fails.
std::wstring LookUpFolder(int code) {
    wchar_t buffer[kBufferSize] = {};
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
        if (!FitsBuffer(GetWindowsDirectoryW(buffer, kBufferSize))) return {};
        break;
    case FolderCode::System:
        if (!FitsBuffer(GetSystemDirectoryW(buffer, kBufferSize))) return {};
        break;
    case FolderCode::Temp:
        if (!FitsBuffer(GetTempPathW(kBufferSize, buffer))) return {};
        break;
    default:
        return {};
    }
    // No owner window, creation off: a lookup never makes a missing folder.
    if (csidl != -1 && !ShellFolderPath(csidl, buffer)) return {};
    return WithFinalBackslash(buffer);
}

std::wstring ShellFolder(int csidl) {
    wchar_t buffer[kBufferSize] = {};
    if (!ShellFolderPath(csidl, buffer)) return {};
    return WithFinalBackslash(buffer);
}

}  // namespace

std::wstring DesktopFolder(FolderScope scope) {
    return ShellFolder(scope == FolderScope::AllUsers ? CSIDL_COMMON_DESKTOPDIRECTORY : CSIDL_DESKTOPDIRECTORY);
}

std::wstring ProgramsFolder(FolderScope scope) {
    return ShellFolder(scope == FolderScope::AllUsers ? CSIDL_COMMON_PROGRAMS : CSIDL_PROGRAMS);
}

std::wstring GetSpecialFolder(int type) {
    return LookUpFolder(type == 0 ? static_cast<int>(FolderCode::Desktop) : type);
}

std::wstring GetShellFolder(int code) {
    if (code == static_cast<int>(FolderCode::InternetCache)) return {};
    return LookUpFolder(code);
}
