// The names of what an installation makes, as UTF-16 texts, and the
// addresses its shortcuts open.
#pragma once

#include <string>

#include "build_config.h"

namespace install {

// The addresses the two shortcuts open, from the hosts set in the build (its
// settings are narrow literals; L"" makes them wide).
inline std::wstring PublicSiteAddress() { return L"" HELAN_SITE_ADDRESS; }
inline std::wstring PortalLoginAddress() { return L"" HELAN_PORTAL_ADDRESS; }

namespace product {

inline constexpr wchar_t kName[] = L"禾岚物流网";
inline constexpr wchar_t kIconFile[] = L"禾岚物流网.ico";
inline constexpr wchar_t kSiteShortcut[] = L"禾岚物流网.lnk";
inline constexpr wchar_t kPortalShortcut[] = L"禾岚物流云管理.lnk";
// The folder of the quick installation (in the Windows folder) and of the
// Start-menu shortcuts.
inline constexpr wchar_t kFolder[] = L"禾岚物流网";
inline constexpr wchar_t kFolderSlash[] = L"禾岚物流网\\";
// The copy of the program that removes the installation, and the record of
// what the installations made, side by side in one folder.
inline constexpr wchar_t kInstallerCopy[] = L"HelanSetup.exe";
inline constexpr wchar_t kRecordFile[] = L"HelanSetup-record.txt";

}  // namespace product
}  // namespace install
