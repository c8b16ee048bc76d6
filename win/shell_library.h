// The few functions the program takes from shell32 and shlwapi, loaded from
// the system folder at first use. Not imported: under Wine a DLL imported by
// the program file resolves its own imports before the DLL search is
// restricted, so a planted copy of one of them (shcore.dll, say) beside the
// program would be loaded.
#pragma once

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

namespace shell {

// As the functions of the same names; each fails (FALSE, null, E_FAIL) when
// its library cannot be loaded (ShellExecuteExA then with
// ERROR_MOD_NOT_FOUND as the last error). PathFindFileNameA then gives
// `path` itself and PathFindExtensionA its end.
BOOL SHGetSpecialFolderPathA(HWND owner, LPSTR path, int csidl, BOOL create);
PIDLIST_ABSOLUTE SHBrowseForFolderA(LPBROWSEINFOA info);
BOOL SHGetPathFromIDListA(PCIDLIST_ABSOLUTE item, LPSTR path);
HRESULT SHGetMalloc(IMalloc** malloc);
BOOL ShellExecuteExA(SHELLEXECUTEINFOA* info);
LPSTR PathFindFileNameA(LPCSTR path);
LPSTR PathFindExtensionA(LPCSTR path);

}  // namespace shell
