// Removal of what installations made: the desktop shortcuts (the user's and
// every user's), the Start-menu folder with its shortcuts, and the icon file
// in the install folder. The program keeps no record of its installations:
// a shortcut is ours when its name is one of ours and its icon is a file
// named 禾岚物流网.ico, and the folder of that icon is an install folder.
//
// Only these files are ever deleted, and folders only when they are empty
// and are neither a drive root nor a folder of the system or the shell; a
// file of the same name that is not ours stays. Every step is logged.
#pragma once

#include <string>
#include <vector>

namespace install {

struct Removal {
    std::vector<std::wstring> removed;  // files and folders that are gone
    std::vector<std::wstring> failed;   // ours, still there (the log says why)
};

// Removes the shortcuts of both scopes, the Start-menu folders when they are
// empty then, and from each install folder (those the shortcuts' icons name,
// and `knownFolders`, each ending in "\") the icon file, then the folder when
// it is empty. Nothing to remove gives an empty result. Needs COM
// initialised on the calling thread.
Removal RemoveInstallation(const std::vector<std::wstring>& knownFolders);

}  // namespace install
