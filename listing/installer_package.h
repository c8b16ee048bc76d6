// HelanSetup.msi, seen from the program: a removal that does not come from
// the package takes the package's registration too, so that Windows
// Installer does not go on listing a product whose installation is gone.
#pragma once

namespace install {

// The package's UpgradeCode, the same for every version (packaging/HelanSetup.wxs).
inline constexpr wchar_t kPackageUpgradeCode[] = L"{7F3A2C91-5B6E-4D08-A1C4-9E2B7D5F3A60}";

// Removes every installed version of the package (msiexec /x ... /qn, one
// after the other; the package's own removal then finds nothing left of the
// installation). True when none is left; each step is logged.
bool RemoveInstallerPackages();

}  // namespace install
