// The one reader of registry texts: the browser's command, the shell's
// folders, the entry in Apps & features.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace win {

enum class RegistryText {
    Expanded,    // REG_SZ as stored, REG_EXPAND_SZ with its environment references expanded
    AsStored,    // either type as stored: a %USERPROFILE% of another user stays for the caller
    StringOnly,  // REG_SZ only, as stored
};

// The text of a registry value: `valueName` ("" for the key's default value)
// of `subKey` under `root`, opened with read access. REG_SZ is taken as
// stored, REG_EXPAND_SZ with its environment references expanded; the text
// ends before the first zero unit and never reaches past the size the
// registry reported. Values other programs wrote carelessly are read as far
// as they hold whole characters, and the log says what was wrong: an odd
// number of bytes loses its last byte (half a unit), and a value without its
// terminating zero ends where its data ends. Empty when the key cannot be
// opened, the value is missing or of another type, or a read fails.
// With `how`, which types count and whether references are expanded, and
// `view`, the registry view the key is opened in (KEY_WOW64_64KEY, or 0).
// Nothing where it gives the empty text for a missing value.
std::optional<std::wstring> ReadRegistryValueText(HKEY root, const wchar_t* subKey, const wchar_t* valueName,
                                                  RegistryText how = RegistryText::Expanded, REGSAM view = 0);
inline std::wstring ReadRegistryText(HKEY root, const wchar_t* subKey, const wchar_t* valueName,
                                     RegistryText how = RegistryText::Expanded) {
    return ReadRegistryValueText(root, subKey, valueName, how).value_or(std::wstring());
}

}  // namespace win
