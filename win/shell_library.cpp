#include "win/shell_library.h"

#include <cstring>

#include "win/dll_safety.h"
#include "win/proc_address.h"

namespace shell {
namespace {

// Each library is loaded once and kept for the life of the process.
HMODULE Library(bool shlwapi) {
    static handles::UniqueModule shell32 = LoadSystemLibrary("shell32.dll");
    static handles::UniqueModule shlwapiModule = LoadSystemLibrary("shlwapi.dll");
    return shlwapi ? shlwapiModule.get() : shell32.get();
}

template <typename F>
F Function(bool shlwapi, const char* name) {
    return ProcAddress<F>(Library(shlwapi), name);
}

constexpr bool kShell32 = false;
constexpr bool kShlwapi = true;

}  // namespace

BOOL SHGetSpecialFolderPathA(HWND owner, LPSTR path, int csidl, BOOL create) {
    static auto f = Function<BOOL(WINAPI*)(HWND, LPSTR, int, BOOL)>(kShell32, "SHGetSpecialFolderPathA");
    return f ? f(owner, path, csidl, create) : FALSE;
}

PIDLIST_ABSOLUTE SHBrowseForFolderA(LPBROWSEINFOA info) {
    static auto f = Function<PIDLIST_ABSOLUTE(WINAPI*)(LPBROWSEINFOA)>(kShell32, "SHBrowseForFolderA");
    return f ? f(info) : nullptr;
}

BOOL SHGetPathFromIDListA(PCIDLIST_ABSOLUTE item, LPSTR path) {
    static auto f = Function<BOOL(WINAPI*)(PCIDLIST_ABSOLUTE, LPSTR)>(kShell32, "SHGetPathFromIDListA");
    return f ? f(item, path) : FALSE;
}

HRESULT SHGetMalloc(IMalloc** malloc) {
    static auto f = Function<HRESULT(WINAPI*)(IMalloc**)>(kShell32, "SHGetMalloc");
    return f ? f(malloc) : E_FAIL;
}

BOOL ShellExecuteExA(SHELLEXECUTEINFOA* info) {
    static auto f = Function<BOOL(WINAPI*)(SHELLEXECUTEINFOA*)>(kShell32, "ShellExecuteExA");
    if (!f) SetLastError(ERROR_MOD_NOT_FOUND);
    return f ? f(info) : FALSE;
}

LPSTR PathFindFileNameA(LPCSTR path) {
    static auto f = Function<LPSTR(WINAPI*)(LPCSTR)>(kShlwapi, "PathFindFileNameA");
    return f ? f(path) : const_cast<LPSTR>(path);
}

LPSTR PathFindExtensionA(LPCSTR path) {
    static auto f = Function<LPSTR(WINAPI*)(LPCSTR)>(kShlwapi, "PathFindExtensionA");
    return f ? f(path) : const_cast<LPSTR>(path + std::strlen(path));
}

}  // namespace shell
