// Where an installation for every user may go. Its icon file is what every
// user's shortcuts show, and Windows fetches it for each desktop: the
// folder must be one that only administrators can change, on a drive of
// this machine, and no folder of the shell or of a user (Startup, a
// desktop, Documents, Public…) nor anything inside one. Portable: the
// caller reads the facts (app/every_user_folder.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "listing/folder_trust.h"

namespace install {

enum class DriveKind { Fixed, Removable, Network, Other, Unknown };

struct EveryUserFolderFacts {
    DriveKind drive = DriveKind::Unknown;  // of the folder's drive root
    // Folders nothing for every user may go into, full paths (with or
    // without a final "\").
    std::vector<std::wstring> refusedFolders;
    // Folders that hold installations but are none themselves (Program
    // Files, the Windows folder): what lies in them may be taken, they
    // themselves not.
    std::vector<std::wstring> containerFolders;
    // The nearest folder that exists, at or above the folder, ending in "\".
    std::wstring nearestExisting;
    // That folder, or one above it, is one of refusedFolders by what the
    // file system says it is (a short name, another spelling, a link).
    bool nearestExistingIsRefused = false;
    // How that folder was judged (listing/installer_copy.h CheckAdminOnly).
    TrustJudgement trust;
};

enum class EveryUserFolderRefusal {
    None,
    NetworkOrDevice,  // "\\server\share\…", "\\?\…", "\\.\…": never opened
    NotFixedDrive,    // a removable, network or unknown drive
    ShellFolder,      // a known folder, or inside one
    OthersCanWrite,   // the nearest existing folder is not administrators' only
};

// Whether the folder text alone settles it: a network or device path is
// refused before anything asks Windows about it.
bool IsNetworkOrDevice(std::wstring_view folder);

// The verdict on `folder` (absolute, ending in "\"), in the order above.
EveryUserFolderRefusal JudgeEveryUserFolder(std::wstring_view folder, const EveryUserFolderFacts& facts);

// Why, in a line for the log.
std::wstring EveryUserFolderReason(EveryUserFolderRefusal refusal, const EveryUserFolderFacts& facts);

}  // namespace install
