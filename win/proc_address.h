// GetProcAddress's result as the function type it really is.
#pragma once

#include <windows.h>

// Through void(*)(): a direct cast between unrelated function types draws a
// warning. Null when the module lacks the function.
template <typename F>
F ProcAddress(HMODULE module, const char* name) {
    return module ? reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name))) : nullptr;
}
