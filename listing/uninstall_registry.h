// The program's entry in Apps & features, written to and removed from the
// registry: HKCU for an installation for the user, HKLM for every user,
// always the 64-bit view (where a 64-bit Settings looks, whichever build of
// the program writes it). The values come from listing/uninstall_entry.h.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "listing/install_record.h"
#include "listing/uninstall_entry.h"

namespace install {

// Creates or updates the entry with `values`; values of an earlier entry
// that `values` lacks are removed, so the entry holds exactly these. S_OK,
// or the first failing call's error.
HRESULT WriteUninstallEntry(RecordScope scope, const std::vector<EntryValue>& values);

// Deletes the entry with whatever another program added below it (its
// subkeys too, never following a registry link: a link goes itself): S_OK
// when it went, S_FALSE when there was none.
HRESULT DeleteUninstallEntry(RecordScope scope);

// A text value of the entry; nothing when the entry or the value is missing
// or is no text.
std::optional<std::wstring> ReadUninstallEntryText(RecordScope scope, const wchar_t* name);

}  // namespace install
