// Facts about the running system, for the log's first lines.
#pragma once

#include <string>

namespace win {

// "Windows 10.0.19045" as the system itself reports it (not the version
// compatibility shims would show the program).
std::wstring WindowsVersionText();

// True when the process runs with an administrator's full rights.
bool IsElevated();

// True when the process runs as LocalSystem (S-1-5-18), as deployment tools
// start it: a desktop of its own that nobody ever sees.
bool IsLocalSystem();

}  // namespace win
