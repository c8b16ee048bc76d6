/*
 * Forwards shell calls to functions looked up by name at run time, so a missing library or export
 * gives a fallback result. Each wrapper gets its pointer through Function and Library on its first
 * call and keeps it in a static; a null is kept too, so a failed lookup is not tried again.
 */
#include "win/shell_library.h"

#include <cwchar>

#include "win/dll_safety.h"
#include "win/proc_address.h"

namespace shell {
namespace {

// Each library is loaded once and kept for the life of the process.
HMODULE Library(bool shlwapi) {
    static handles::UniqueModule shell32 = LoadSystemLibrary(L"shell32.dll");
    static handles::UniqueModule shlwapiModule = LoadSystemLibrary(L"shlwapi.dll");
    return shlwapi ? shlwapiModule.get() : shell32.get();
}

// `F` must match the export's parameters and calling convention: the lookup by name checks
// neither.
template <typename F>
F Function(bool shlwapi, const char* name) {
    return ProcAddress<F>(Library(shlwapi), name);
}

constexpr bool kShell32 = false;
constexpr bool kShlwapi = true;

}  // namespace

HRESULT SHGetFolderPathW(HWND owner, int csidl, HANDLE token, DWORD flags, LPWSTR path) {
    static auto f = Function<HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPWSTR)>(kShell32, "SHGetFolderPathW");
    // The fallback leaves `path` unwritten, so check the result before reading the buffer.
    return f ? f(owner, csidl, token, flags, path) : E_FAIL;
}

PIDLIST_ABSOLUTE SHBrowseForFolderW(LPBROWSEINFOW info) {
    static auto f = Function<PIDLIST_ABSOLUTE(WINAPI*)(LPBROWSEINFOW)>(kShell32, "SHBrowseForFolderW");
    return f ? f(info) : nullptr;
}

BOOL SHGetPathFromIDListW(PCIDLIST_ABSOLUTE item, LPWSTR path) {
    static auto f = Function<BOOL(WINAPI*)(PCIDLIST_ABSOLUTE, LPWSTR)>(kShell32, "SHGetPathFromIDListW");
    return f ? f(item, path) : FALSE;
}

HRESULT SHGetMalloc(IMalloc** malloc) {
    static auto f = Function<HRESULT(WINAPI*)(IMalloc**)>(kShell32, "SHGetMalloc");
    return f ? f(malloc) : E_FAIL;
}

LPWSTR PathFindFileNameW(LPCWSTR path) {
    static auto f = Function<LPWSTR(WINAPI*)(LPCWSTR)>(kShlwapi, "PathFindFileNameW");
    return f ? f(path) : const_cast<LPWSTR>(path);
}

LPWSTR PathFindExtensionW(LPCWSTR path) {
    static auto f = Function<LPWSTR(WINAPI*)(LPCWSTR)>(kShlwapi, "PathFindExtensionW");
    // Without the function, the terminating zero of `path`: an empty extension, still a pointer
    // into the caller's string.
    return f ? f(path) : const_cast<LPWSTR>(path + std::wcslen(path));
}

}  // namespace shell
