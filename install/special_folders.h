// Well-known folders by small code, as paths ending in "\" (or empty when
// the folder cannot be determined).
//
//   code  folder                      code  folder
//    1    the user's documents          7    the user's startup folder
//    2    the user's favourites         8    the user's application data
//    3    the user's desktop            9    the Windows folder
//    4    fonts                        10    the system folder
//    5    the user's start menu        11    the temporary folder
//    6    the start menu's programs    12    the user's internet cache
//
// A lookup never creates a folder and keeps no state.
#pragma once

#include <string>

// The codes the installation uses.
constexpr int kDesktopFolder = 3;
constexpr int kWindowsFolder = 9;

// Codes 1 to 12; 0 (or no code) means 3, the desktop. Any other code gives
// the empty text.
std::string GetSpecialFolder(int type = 0);

// Codes 1 to 11, no default: 0, 12 and any other code give the empty text.
std::string GetShellFolder(int code);

// The desktop and the Start menu's programs folder, of the current user or
// of every user (CSIDL_COMMON_DESKTOPDIRECTORY, CSIDL_COMMON_PROGRAMS), ending
// in "\"; empty when the system gives none.
enum class FolderScope { CurrentUser, AllUsers };
std::string DesktopFolder(FolderScope scope);
std::string ProgramsFolder(FolderScope scope);
