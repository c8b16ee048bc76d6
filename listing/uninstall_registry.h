// The program's entry in Apps & features, written to and removed from the
// registry: HKCU for an installation for the user, HKLM for every user,
// always the 64-bit view (where a 64-bit Settings looks, whichever build of
// the program writes it). The values come from listing/uninstall_entry.h.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "listing/install_record.h"
#include "listing/uninstall_entry.h"
#include "win/handles.h"

namespace install {

// What a write or a deletion gives when a key on the entry's way (the entry
// itself or any key above it) is a registry link: nothing is written
// through it and nothing behind it is deleted. Logged.
inline const HRESULT kRegistryLinkRefused = HRESULT_FROM_WIN32(ERROR_CANT_ACCESS_FILE);

// Creates or updates the entry with `values`, opening each key on the way
// as itself (kRegistryLinkRefused at a link); values of an earlier entry of
// ours (made now, or holding our DisplayName) that `values` lacks are
// removed, so the entry holds exactly these. S_OK, or the first failing
// call's error.
HRESULT WriteUninstallEntry(RecordScope scope, const std::vector<EntryValue>& values);

// Deletes the entry with whatever another program added below it (its
// subkeys too, never following a registry link: a link below it goes
// itself): S_OK when it went, S_FALSE when there was none,
// kRegistryLinkRefused when the entry or a key above it is a link.
HRESULT DeleteUninstallEntry(RecordScope scope);

// The same two at another key path below the scope's root, which tests
// plant links around.
HRESULT WriteUninstallEntryAt(RecordScope scope, std::wstring_view keyPath, const std::vector<EntryValue>& values);
HRESULT DeleteUninstallEntryAt(RecordScope scope, std::wstring_view keyPath);

// The entry as it stands, for a value of its own, opened as the other two
// open it (kRegistryLinkRefused at a link); an error when there is none.
HRESULT OpenUninstallEntry(RecordScope scope, REGSAM access, handles::UniqueKey* key);

// A text value of the entry; nothing when the entry or the value is missing
// or is no text.
std::optional<std::wstring> ReadUninstallEntryText(RecordScope scope, const wchar_t* name);

}  // namespace install
