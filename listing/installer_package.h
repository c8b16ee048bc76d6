// HelanSetup.msi, seen from the program: a removal that does not come from
// the package takes the package's registration too, so that Windows
// Installer does not go on listing a product whose installation is gone.
// Only packages that are ours in every respect (listing/package_identity.h)
// are removed; any other product that carries our UpgradeCode is logged and
// left alone.
#pragma once

namespace install {

// The package's UpgradeCode, the same for every version (packaging/HelanSetup.wxs).
inline constexpr wchar_t kPackageUpgradeCode[] = L"{7F3A2C91-5B6E-4D08-A1C4-9E2B7D5F3A60}";

// The value of the every-user entry in Apps & features that says "the
// program's removal runs, and removes the package": "<process id>:<its
// creation time>" of that run. The package's removal (packaging/
// setup_action.cpp) then leaves the program alone, while that process
// lives; a value anyone could set on msiexec's command line would not do.
inline constexpr wchar_t kRemovalRunValue[] = L"HelanRemovalRun";

// Removes every installed package of ours (msiexec /x ... /qn, one after
// the other), with the every-user entry marked as above while they run.
// True when none of ours is left; each step is logged.
bool RemoveInstallerPackages();

}  // namespace install
