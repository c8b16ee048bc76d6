// What an installation made, listed in Apps & features (the record, the
// program's copy, the entry) the moment it ends and before anyone is told:
// the wizard's progress adapter and the silent one both list it so.
#pragma once

#include "setup/outcome.h"

// True when nothing was made, or all of it could be listed (and so can be
// removed from there).
bool ListInstallation(const install::Outcome& outcome, bool allUsers);
