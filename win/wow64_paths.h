// What a 32-bit copy of the program must do so that paths from outside mean
// to it what they mean to Windows' own 64-bit programs (the shell among
// them). Under WoW64, Windows shows a 32-bit process another folder for
// System32 (SysWOW64) and other values for %ProgramFiles% and
// %CommonProgramFiles% (the x86 folders). The browser's command, a
// shortcut's icon and the files that removal looks at are the 64-bit
// system's: the program reads them through the native view, and writes
// them into shortcuts as they stand. Pure rules; the Windows side is
// NativeFileSystemPath and ExpandEnvironment (system_info.h).
#pragma once

#include <string>
#include <string_view>

namespace win {

// The text of a REG_EXPAND_SZ value with %ProgramFiles% and
// %CommonProgramFiles% (any case) replaced by the variables a 32-bit
// process keeps the native folders in, %ProgramW6432% and
// %CommonProgramW6432%, so that expanding it gives what a 64-bit process
// gets. Each is replaced only where its native variable is set to
// something (`hasProgramW6432`, `hasCommonProgramW6432`): where it is not,
// the text stays, and expands to the x86 folder. Other text, and
// %ProgramFiles(x86)%, stay as they are.
std::wstring WithNativeFolderVariables(std::wstring_view text, bool hasProgramW6432, bool hasCommonProgramW6432);

// The path through which a 32-bit process reaches `path` as a 64-bit one
// does: a path in `<windows>System32` (or the folder itself; case ignored,
// "/" as "\") is given in `<windows>Sysnative` instead, the name WoW64
// keeps for the native System32. `windowsFolder` ends in "\" (as
// GetSystemWindowsDirectory gives it, with one appended). Any other path is
// returned as it stands.
std::wstring NativeSystemFolderPath(std::wstring_view path, std::wstring_view windowsFolder);

}  // namespace win
