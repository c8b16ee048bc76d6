// The facts removal's decisions (removal/removal_rules.h) are taken from,
// read from the disk and the shell without changing anything: what stands
// at a path (never following a link), a shortcut as the shell reads it
// back, whether an icon file holds the product icon, whether a folder is
// empty or is a shell folder. Call PathRefusal first: nothing here is for a
// network or device path.
#pragma once

#include <string>
#include <vector>

#include "removal/removal_rules.h"
#include "removal/shell_folder_identity.h"

namespace install {

// What stands at `path`: a link is a reparse point, a folder along the way
// that is one, or a path the system resolves elsewhere (a Unix symbolic
// link under Wine). A file with more than one name (a hard link) is a file:
// deleting one of its names touches no other name's data.
Presence PresenceAt(const std::wstring& path);

// A shortcut as the shell reads it back: the target as Explorer resolves
// it (through the shortcut's item list), compared with `recordedTarget`;
// the arguments and the icon file as stored. The icon file is read (to
// compare it with `productIcon`, the product icon's bytes) only where
// MayReadIcon allows. Needs COM initialised on the calling thread.
ShortcutReading ReadShortcut(const std::wstring& path, const std::wstring& recordedTarget,
                             const std::string& productIcon);

// An icon file: what stands there and whether it holds `productIcon`.
IconReading ReadIconFile(const std::wstring& path, const std::string& productIcon);

// A folder: what stands there, whether it is empty now, whether it is a
// shell folder. heldOnlyOurs is left false: see HoldsOnly.
FolderReading ReadFolder(const std::wstring& folder, const ShellFolders& shellFolders);

// True when `folder` holds something, and nothing but files named in
// `names`; asked before our things go, for FolderReading::heldOnlyOurs.
bool HoldsOnly(const std::wstring& folder, const std::vector<std::wstring>& names);

}  // namespace install
