// GetProcAddress's result as the function type it really is:
//
//   auto setDefault = ProcAddress<BOOL(WINAPI*)(DWORD)>(kernel, "SetDefaultDllDirectories");
//
// Null when the module is null or lacks the function. The cast goes through
// void(*)(): a direct cast between unrelated function types draws a warning.
#pragma once

#include <windows.h>

template <typename F>
F ProcAddress(HMODULE module, const char* name) {
    return module ? reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name))) : nullptr;
}
