// The product's facts, each written once: its names and the names of what an
// installation makes, the window's title, the addresses the shortcuts open,
// the names of the program's temporary files and folders, and the folder
// the custom page starts from. Standard C++ only.
#pragma once

#include <string>
#include <string_view>

#include "build_config.h"

namespace product {

inline constexpr wchar_t kName[] = L"禾岚物流网";
// The title of the window and of every message box.
inline constexpr wchar_t kWindowTitle[] = L"禾岚物流网安装程序";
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

// The addresses the two shortcuts open, from the hosts set in the build (its
// settings are narrow literals; L"" makes them wide).
inline std::wstring PublicSiteAddress() { return L"" HELAN_SITE_ADDRESS; }
inline std::wstring PortalLoginAddress() { return L"" HELAN_PORTAL_ADDRESS; }

// Every user's shortcuts start a program of the system folder, which only
// administrators can change, that hands the address to the shell: the shell
// then opens it in the browser of whoever clicked, as that person.
// "%SystemRoot%\System32\rundll32.exe url.dll,FileProtocolHandler <address>".
inline constexpr wchar_t kHandOffProgram[] = L"rundll32.exe";
inline constexpr wchar_t kHandOffCommand[] = L"url.dll,FileProtocolHandler %1";
inline constexpr std::wstring_view kHandOffArgumentsBefore = L"url.dll,FileProtocolHandler ";

// Whether a shortcut's `arguments` open `address` as the writer writes them:
// the address alone (a browser), or handed to the shell as above.
inline bool OpensAddress(std::wstring_view arguments, std::wstring_view address) {
    if (address.empty()) return false;
    if (arguments == address) return true;
    return arguments.size() == kHandOffArgumentsBefore.size() + address.size() &&
           arguments.substr(0, kHandOffArgumentsBefore.size()) == kHandOffArgumentsBefore &&
           arguments.substr(kHandOffArgumentsBefore.size()) == address;
}

// A file written under a temporary name before it takes its own:
// "~HelanSetup-<pid>-<n><extension>" beside it; the longest such name of the
// icon, which every install folder must leave room for.
inline constexpr wchar_t kTemporaryPrefix[] = L"~HelanSetup-";
inline constexpr wchar_t kLongestTemporaryIconName[] = L"~HelanSetup-4294967295-4294967295.ico";
// The folder in Windows' Temp that a removal's second phase runs from:
// "HelanSetup-<pid>-<n>".
inline constexpr wchar_t kTemporaryCopyPrefix[] = L"HelanSetup-";

// Where the custom page starts, as the text the user sees and may change,
// and the chooser's fall-back.
inline constexpr wchar_t kDefaultInstallFolder[] = L"C:\\Program Files\\";

}  // namespace product
