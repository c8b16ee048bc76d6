// The program's entry in Apps & features (Programs and Features), as data:
// the values Windows and deployment tools read under
// Software\Microsoft\Windows\CurrentVersion\Uninstall\HelanSetup, in HKCU
// for an installation for the user and in HKLM for every user. Portable:
// the caller writes them (listing/uninstall_registry.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace install {

// One fixed key: a second installation updates the same entry.
inline constexpr wchar_t kUninstallKeyName[] = L"HelanSetup";
inline constexpr wchar_t kUninstallParentKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
inline constexpr wchar_t kUninstallKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\HelanSetup";

struct EntryFacts {
    std::wstring productVersion;  // the version block's ProductVersion
    std::wstring companyName;     // its CompanyName; "" when it has none
    std::wstring iconFile;        // the installed 禾岚物流网.ico
    std::wstring installFolder;   // ending in "\"
    int year = 0, month = 0, day = 0;  // the day of the installation, local time
    std::uint64_t installedBytes = 0;  // what the installations put on disk, copy included
    std::wstring siteAddress;
    std::wstring installerCopy;   // the program that removes the installation
};

struct EntryValue {
    enum class Type { String, Number };
    std::wstring name;
    Type type = Type::String;
    std::wstring text;          // String
    std::uint32_t number = 0;   // Number (REG_DWORD)
};

// The entry's values, in the order they are written; nothing when the facts
// cannot make a sound entry (a copy that is no local HelanSetup.exe, which
// the command line could not quote; no version; an impossible date).
std::optional<std::vector<EntryValue>> UninstallEntryValues(const EntryFacts& facts);

}  // namespace install
