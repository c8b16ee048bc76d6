// The few functions the program takes from shell32 and shlwapi, loaded from
// the system folder at first use. Not imported: under Wine a DLL imported by
// the program file resolves its own imports before the DLL search is
// restricted, so a planted copy of one of them (shcore.dll, say) beside the
// program would be loaded.
#pragma once

#include <windows.h>
#include <shlobj.h>

namespace shell {

// As the functions of the same names; each fails (FALSE, null, E_FAIL) when
// its library cannot be loaded. PathFindFileNameW then gives `path` itself
// and PathFindExtensionW its end.
HRESULT SHGetFolderPathW(HWND owner, int csidl, HANDLE token, DWORD flags, LPWSTR path);
PIDLIST_ABSOLUTE SHBrowseForFolderW(LPBROWSEINFOW info);
BOOL SHGetPathFromIDListW(PCIDLIST_ABSOLUTE item, LPWSTR path);
HRESULT SHGetMalloc(IMalloc** malloc);
LPWSTR PathFindFileNameW(LPCWSTR path);
LPWSTR PathFindExtensionW(LPCWSTR path);

}  // namespace shell
