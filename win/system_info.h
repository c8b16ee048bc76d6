// Facts about the running system, for the log's first lines.
#pragma once

#include <string>

namespace win {

// "Windows 10.0.19045" as the system itself reports it (not the version
// compatibility shims would show the program).
std::string WindowsVersionText();

// True when the process runs with an administrator's full rights.
bool IsElevated();

}  // namespace win
