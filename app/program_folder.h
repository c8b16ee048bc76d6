// Where the program file lives: the part of its full path in front of the
// last backslash. Pure text work, no Windows headers.
#pragma once

#include <string>
#include <string_view>

// The folder of `programPath` (as GetModuleFileNameW gives it), cut at the
// last backslash. A folder that is a drive root keeps its backslash
// ("C:\"), because "C:" alone names the current directory of drive C, not
// its root. Empty when the path has no backslash.
std::wstring ProgramFolder(std::wstring_view programPath);
