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

#include "install/install_record.h"
#include "install/shell_folder_identity.h"

namespace install {

struct Removal {
    std::vector<std::wstring> removed;  // files and folders that are gone
    std::vector<std::wstring> failed;   // ours, still there (the log says why)
    std::vector<InstallRecord> records; // the records followed, for RemoveListings
};

// Removes what the records of both scopes name or, with no record, what the
// search finds on both scopes' desktops and Start menus and in
// `knownFolders` (install folders, each ending in "\"). Needs COM
// initialised on the calling thread.
Removal RemoveInstallation(const std::vector<std::wstring>& knownFolders, const ShellFolders& shellFolders);

// Both scopes' entries in Apps & features, once nothing of the
// installation is left.
void RemoveEntries(Removal& removal);

// Then the copies and records of both scopes (all but `keep`, the running
// program's own file, which can go only once it has ended), and the
// record's folders that are empty now. One held open by another program
// goes at the next start of Windows, with its folders.
void RemoveCopiesAndRecords(Removal& removal, const ShellFolders& shellFolders, const std::wstring& keep);

// The copy and record of each scope, deleted at the next start of Windows
// (for a copy that runs and cannot go before), with their folders.
void ScheduleListingsDeletion(const Removal& removal, const ShellFolders& shellFolders);

// The record's folders again, for those that held the copy and the record.
void RemoveRecordFolders(Removal& removal, const ShellFolders& shellFolders);

}  // namespace install
