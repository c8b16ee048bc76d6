// The texts of the program's own version block (res/HelanSetup.rc), as
// Explorer's file properties show them: the entry in Apps & features takes
// its version and publisher from there, so the two never disagree.
#pragma once

#include <string>

namespace win {

struct VersionStrings {
    std::wstring productVersion;
    std::wstring productName;
    std::wstring companyName;  // empty: the block names none
};

// From the block's first translation; empty texts when the program has no
// version block or version.dll cannot be loaded from the system folder.
VersionStrings ProgramVersionStrings();

}  // namespace win
