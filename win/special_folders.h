// The shell folders the program writes into, as paths ending in "\" (or
// empty when the system gives none). A lookup never creates a folder and
// keeps no state.
#pragma once

#include <string>

namespace win {

enum class SpecialFolder {
    Windows,   // the Windows folder (the same for every user)
    Desktop,   // the desktop
    Programs,  // the Start menu's programs folder
};

// Whose desktop or Start menu: the user's, or the one every user sees
// (CSIDL_COMMON_DESKTOPDIRECTORY, CSIDL_COMMON_PROGRAMS).
enum class FolderScope { CurrentUser, AllUsers };

// The one lookup of a shell folder, for the installation, the finish page
// and removal alike; GetShellFolder(SpecialFolder::Desktop) is the user's
// desktop.
std::wstring GetShellFolder(SpecialFolder folder, FolderScope scope = FolderScope::CurrentUser);

}  // namespace win
