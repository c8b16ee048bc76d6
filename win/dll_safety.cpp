#include "win/dll_safety.h"

#include "win/proc_address.h"

#include <string>

namespace {

// DLLs that are not on Windows' KnownDLLs list and that system DLLs load on
// the program's behalf after it has started. The restricted search does not
// cover every such load (under Wine, a system DLL's delay-loaded imports are
// looked for beside the program too), so a copy dropped there would be
// loaded. Loaded from the system folder first, each is found already loaded
// by every later request by name.
//   msimg32   delay-loaded by the theme engine when the folder browser
//             draws (found by planting: tests/e2e/dll_planting.sh)
//   uxtheme   the theme engine, loaded for the first window (in a silent
//             run too: the COM apartment's hidden window is one)
//   dwmapi    the compositor's interface, which the theme engine and the
//             common controls load
//   propsys   the property system, loaded for the imaging component and
//             the shell
// Not comctl32: its version 6 comes through the manifest's activation
// context, never from the program's folder, and loading it costs the first
// frame 55 to 90 ms under Wine (the EDIT that needs it is made when its page
// first shows); under Wine a copy loaded by path would also stand in for
// version 6. The list costs start-up 2 to 7 ms: the DLLs the first window
// loads anyway make up the rest.
constexpr const wchar_t* kPreloadedLibraries[] = {L"msimg32.dll", L"uxtheme.dll", L"dwmapi.dll", L"propsys.dll"};
constexpr int kPreloadedLibraryCount = sizeof kPreloadedLibraries / sizeof kPreloadedLibraries[0];

// Held until the process ends: a DLL unloaded here could be loaded again
// later, by name.
handles::UniqueModule g_preloaded[kPreloadedLibraryCount];

}  // namespace

void RestrictDllSearch() {
    // Looked up, not imported: the x86 build must still start on a Windows 7
    // that lacks the function.
    using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    auto setDefault = ProcAddress<SetDefaultDllDirectoriesFn>(kernel, "SetDefaultDllDirectories");
    if (setDefault && setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32)) return;
    SetDllDirectoryW(L"");
}

handles::UniqueModule LoadSystemLibrary(const wchar_t* name) {
    wchar_t folder[MAX_PATH];
    UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return {};
    std::wstring path = std::wstring(folder, length) + L"\\" + name;
    // Altered search: what the DLL imports is looked for in its own folder,
    // the system folder, before anywhere else.
    return handles::UniqueModule(LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

bool PreloadSystemLibraries() {
    bool all = true;
    for (int i = 0; i < kPreloadedLibraryCount; ++i) {
        if (!g_preloaded[i]) g_preloaded[i] = LoadSystemLibrary(kPreloadedLibraries[i]);
        all = all && g_preloaded[i];
    }
    return all;
}
