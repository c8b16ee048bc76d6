// The installation itself: the install folder, the icon file and the desktop
// shortcuts. It touches no control: it tells a progress sink what happens
// and returns what it made.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "install/folder_rules.h"
#include "install/folders.h"
#include "install/install_record.h"
#include "install/product_files.h"
#include "win/special_folders.h"

namespace install {

enum class InstallKind { Quick, Custom };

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
    enum class Refusal { None, NotAbsolute, TooLong, ForbiddenCharacter, ReservedName, NotMade };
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

// Whoever shows the installation: the progress page and its bar, the pauses
// for the person watching, the finish.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    // The folder is fixed and exists (or, on the quick path, could not be
    // made); the progress page shows.
    virtual void Started(const std::wstring& folder) = 0;
    virtual void Progress(int percent) = 0;  // 1 .. 100
    virtual void Wait(int milliseconds) = 0;
    // Before the pause that precedes the files: `writeNow` writes them at
    // once (and the installation then skips that step), for a session that
    // ends and will not wait. Null again once they are written.
    virtual void FilesPending(const std::function<void()>* /*writeNow*/) {}
    // The installation ended (or was refused, see Outcome::started).
    virtual void Finished(const Outcome& outcome) = 0;
};

// A quick installation into the Windows folder's "禾岚物流网\", or a custom
// one into `typedFolder` (as the user typed it). The shortcuts start
// `browserPath`, which holds no "\" when there is no browser, and go where
// `places` says.
Outcome Install(InstallKind kind, const std::wstring& typedFolder, const std::wstring& browserPath,
                ProgressSink& sink, const ShortcutPlaces& places = {});

// Adds a written shortcut to the outcome's list (one row per path, the
// latest wins): the finish page's boxes write shortcuts after Install.
void RecordShortcut(Outcome& outcome, const std::wstring& path, const std::wstring& target,
                    const std::wstring& arguments);

// Creates or replaces `path` with `size` bytes through the checked writer
// (win/safe_file.h): whole or not at all, never through a link. An empty
// path writes nothing. False with the last error set on failure.
bool WriteWholeFile(const std::wstring& path, const void* data, size_t size);

// The longest name the installation writes into its folder: the checked
// writer's temporary name for the icon, each number at its longest. A
// folder is long enough to refuse when this name would not fit in it (past
// MAX_PATH, where not every system can check where a name leads).
inline constexpr wchar_t kLongestNameInFolder[] = L"~HelanSetup-4294967295-4294967295.ico";

}  // namespace install
