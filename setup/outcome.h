// What an installation made, and where its shortcuts go: the facts the
// installation, its report and its record share.
#pragma once

#include <string>
#include <vector>

#include "listing/install_record.h"
#include "win/special_folders.h"

namespace install {

// What an installation made.
struct Products {
    bool folder = false;
    bool icon = false;
    bool siteShortcut = false;
    bool portalShortcut = false;
    // Asked for by ShortcutPlaces::startMenu only.
    bool startMenuFolder = false;
    bool startMenuSiteShortcut = false;
    bool startMenuPortalShortcut = false;
};

// Where the shortcuts go: the user's desktop, or the desktop every user
// sees; and, when asked for, a folder of the same scope's Start menu
// ("禾岚物流网") with the same two shortcuts.
struct ShortcutPlaces {
    bool allUsers = false;
    bool startMenu = false;
};

// The one answer to where shortcuts go, for the installation and the finish
// page alike: the desktop and Start menu of every user, or the user's own.
inline win::FolderScope ScopeOf(const ShortcutPlaces& places) {
    return places.allUsers ? win::FolderScope::AllUsers : win::FolderScope::CurrentUser;
}

struct Outcome {
    // False when the custom folder was refused: nothing was made and the
    // custom page stays.
    bool started = false;
    // Why the custom folder was refused; NotMade when Windows would not
    // create it.
    // NotForEveryUser: an installation for every user may not go there
    // (setup/every_user_folder.h).
    enum class Refusal { None, NotAbsolute, TooLong, ForbiddenCharacter, ReservedName, NotMade, NotForEveryUser };
    Refusal refusal = Refusal::None;
    std::wstring folder;  // the install folder, ending in "\"
    bool browserFound = false;
    Products made;
    // For the installation record: the folders this run created (not those
    // that were there), outermost first, each ending in "\"; the icon file
    // when it was written; each shortcut written, with what it starts.
    std::vector<std::wstring> createdFolders;
    std::wstring iconFile;
    std::vector<RecordedShortcut> shortcuts;
    // The installation failed and the folders it had made were removed again.
    bool rolledBack = false;
};

}  // namespace install
