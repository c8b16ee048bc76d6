#include "win/dll_safety.h"

#include "win/proc_address.h"
#include "text/text.h"

#include <string>

void RestrictDllSearch() {
    // Looked up, not imported: the x86 build must still start on a Windows 7
    // that lacks the function.
    using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    auto setDefault = ProcAddress<SetDefaultDllDirectoriesFn>(kernel, "SetDefaultDllDirectories");
    if (setDefault && setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32)) return;
    SetDllDirectoryA("");
}

handles::UniqueModule LoadSystemLibrary(const char* name) {
    char folder[MAX_PATH];
    UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return {};
    std::string path = text::Concat(std::string_view(folder, length), "\\", name);
    // Altered search: what the DLL imports is looked for in its own folder,
    // the system folder, before anywhere else.
    return handles::UniqueModule(LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}
