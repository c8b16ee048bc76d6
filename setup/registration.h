// Listing an installation in Apps & features: the copy of the program that
// removes it, the record of what it made (merged with the earlier
// installations'), and the entry, written last so that an entry always
// names a copy and a record that are there.
#pragma once

#include <windows.h>

#include <string>

#include "listing/install_record.h"
#include "setup/installation.h"

namespace install {

// True when the installation made something removal has to take.
bool MadeAnything(const Outcome& outcome);

// The record of one installation, without its copy (see RegisterInstallation).
InstallRecord RecordOf(const Outcome& outcome, RecordScope scope);

// Places the copy, writes the merged record, then the entry. An entry for
// every user already there takes this installation too; an installation for
// every user takes over the user's record and removes the user's entry and
// copy, so there is only ever one entry. S_FALSE when nothing was made
// (nothing is written), S_OK, or the error that left the entry unwritten
// (`why` says what, for the log and the finish page).
HRESULT RegisterInstallation(const Outcome& outcome, bool allUsers, std::wstring* why);

// The scope whose record and entry an installation goes into.
RecordScope RegistrationScope(bool allUsers);

}  // namespace install
