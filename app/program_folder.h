// Where the program file lives: the part of its full path in front of the
// last backslash. Pure text work, no Windows headers.
#pragma once

#include <string>
#include <string_view>

// The folder of `programPath` (GBK bytes, as GetModuleFileNameA gives it),
// cut at the last backslash that is a character of its own: a double-byte
// character whose trail byte is 0x5C is no separator. A folder that is a
// drive root keeps its backslash ("C:\"), because "C:" alone names the
// current directory of drive C, not its root. Empty when the path has no
// backslash.
std::string ProgramFolder(std::string_view programPath);
