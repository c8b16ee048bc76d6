// Removal of what installations made. With a record of the installations
// (kept beside the copy of the program that Apps & features starts), it
// deletes exactly what the record names: a shortcut only while it reads back
// with our target and arguments, a folder only when an installation made it
// and it is empty. Without one (an installation by an earlier version) it
// looks where installations put things, and is stricter: a shortcut is ours
// only when it opens our site or portal with the product icon, and a folder
// goes only when it held nothing but our things and is empty.
//
// A drive root, a network or device path and a shell folder (whatever the
// spelling) are never touched. Every step is logged.
#pragma once

#include <string>
#include <vector>

#include "listing/install_record.h"
#include "removal/removal_rules.h"
#include "removal/shell_folder_identity.h"

namespace install {

struct Removal {
    std::vector<RemovedItem> removed;     // what is gone: files, folders, entries
    std::vector<std::wstring> failed;     // ours, still there (the log says why)
    std::vector<std::wstring> scheduled;  // left to the next start of Windows
    std::vector<InstallRecord> records;   // the records followed, for RemoveListings
};

// Which installations are there, by their records and their entries in
// Apps & features, before anything goes.
struct InstalledScopes {
    bool currentUser = false;
    bool allUsers = false;
};
InstalledScopes FindInstalledScopes();

// Removes what the records of both scopes name or, with no record, what the
// search finds on both scopes' desktops and Start menus, in the quick
// installation's folder and in `givenFolder` (the install folder given with
// /D=, ending in "\", or ""). Needs COM initialised on the calling thread.
Removal RemoveInstallation(const std::wstring& givenFolder, const ShellFolders& shellFolders);

// Both scopes' entries in Apps & features, once nothing of the
// installation is left.
void RemoveEntries(Removal& removal);

// Then the copies and records of both scopes (RemoveCopyAndRecord: one
// that cannot go yet, the running program's own file or one held open,
// goes at the next start of Windows with its folders), and the record's
// folders that held them.
void RemoveCopiesAndRecords(Removal& removal, const ShellFolders& shellFolders);

}  // namespace install
