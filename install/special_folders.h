// Well-known folders by small code, as paths ending in "\" (or empty when
// the folder cannot be determined). A lookup never creates a folder and
// keeps no state.
#pragma once

#include <string>

// The codes and their folders.
enum class FolderCode {
    Documents = 1,      // the user's documents
    Favourites = 2,     // the user's favourites
    Desktop = 3,        // the user's desktop
    Fonts = 4,
    StartMenu = 5,      // the user's start menu
    Programs = 6,       // the start menu's programs
    Startup = 7,        // the user's startup folder
    AppData = 8,        // the user's application data
    Windows = 9,        // the Windows folder
    System = 10,        // the system folder
    Temp = 11,          // the temporary folder
    InternetCache = 12, // the user's internet cache
};

// Codes 1 to 12; 0 (or no code) means 3, the desktop. Any other code gives
// the empty text.
std::wstring GetSpecialFolder(int type = 0);
inline std::wstring GetSpecialFolder(FolderCode code) { return GetSpecialFolder(static_cast<int>(code)); }

// Codes 1 to 11, no default: 0, 12 and any other code give the empty text.
std::wstring GetShellFolder(int code);
inline std::wstring GetShellFolder(FolderCode code) { return GetShellFolder(static_cast<int>(code)); }

// The desktop and the Start menu's programs folder, of the current user or
// of every user (CSIDL_COMMON_DESKTOPDIRECTORY, CSIDL_COMMON_PROGRAMS), ending
// in "\"; empty when the system gives none.
enum class FolderScope { CurrentUser, AllUsers };
std::wstring DesktopFolder(FolderScope scope);
std::wstring ProgramsFolder(FolderScope scope);
