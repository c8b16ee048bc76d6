// The product's two shortcuts (禾岚物流网 to the public site, 禾岚物流云管理 to
// the portal's login page), each written by one writer wherever it goes: by
// the installation on the desktop and in a folder of their own in a Start
// menu, and by the finish page there and on the desktop again when one of
// them has gone. Each starts the browser with its address, in the browser's
// folder, with the icon file of the installation; each one written gives
// the record's row for it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "setup/browser_command.h"
#include "listing/recognition.h"
#include "setup/outcome.h"

namespace install {

// What became of one shortcut.
enum class ShortcutResult {
    Written,       // written now, and it reads back right
    AlreadyThere,  // something stood at its name and was left as it is
    NotWritten,    // nothing usable was written (logged why)
};

struct ShortcutResults {
    ShortcutResult site = ShortcutResult::NotWritten;
    ShortcutResult portal = ShortcutResult::NotWritten;
    // The record's row of each shortcut written now: its path, the browser
    // it starts and the arguments it opens the address with.
    std::vector<RecordedShortcut> written;
};

struct StartMenuResult {
    std::wstring folder;       // programsFolder + "禾岚物流网\"
    bool folderReady = false; // that folder exists (made now or before)
    std::vector<std::wstring> createdFolders;  // the folders made now, outermost first, for the record
    ShortcutResults shortcuts;
};


// The writer, for the installation, which has just written the icon at
// `iconLocation` ("<icon file>,0"): once the leftovers in `folder` (an
// absolute folder, such as a desktop) are swept, both shortcuts go into
// it, replacing whatever file stands at their names, in a normal window. A
// shortcut that could not be written gets a second chance. Logged.
ShortcutResults WriteProductShortcuts(const std::wstring& folder, const Browser& browser,
                                      const std::wstring& iconLocation);

// The folder 禾岚物流网 in `programsFolder` (a Start menu's programs folder,
// absolute), made with any folder missing above it, and both shortcuts
// written into it as WriteProductShortcuts writes them. A file of that name
// is the user's: it is neither replaced nor written into. Nothing is made
// when `programsFolder` is not absolute.
StartMenuResult WriteStartMenuShortcuts(const std::wstring& programsFolder, const Browser& browser,
                                        const std::wstring& iconLocation);

// WriteStartMenuShortcuts for the finish page, with the icon file of
// `installFolder`. Nothing is made or written when there is no `browser`
// (not Found()) or when the icon file is not whole (IconIsWhole).
StartMenuResult CreateStartMenuShortcuts(const std::wstring& programsFolder, const std::wstring& installFolder,
                                         const Browser& browser);

// Writes again each of the two shortcuts that `folder` (such as the desktop)
// no longer holds; anything standing at a shortcut's name stays as it is.
// Nothing is written without a browser or without the icon file, as above.
ShortcutResults RestoreMissingShortcuts(const std::wstring& folder, const std::wstring& installFolder,
                                        const Browser& browser);

// Every user's shortcuts that an earlier installation left starting one
// account's browser: each of the two in `folder` (the public desktop, or the
// product's folder of the common Start menu) that is ours in one user's
// shape (ShapeOfShortcutFile) is written again to hand the address to the
// clicking user's own browser (EveryUserBrowser), with `iconLocation`.
// Anything else at their names stays as it is.
ShortcutResults RewriteOneUsersShortcuts(const std::wstring& folder, const std::wstring& iconLocation);

// Adds a written shortcut to the outcome's list for the record (one row per
// path, the latest wins).
void RecordShortcut(Outcome& outcome, const std::wstring& path, const std::wstring& target,
                    const std::wstring& arguments);

// The rows of the shortcuts `results` wrote, added so; true when there was one.
bool RecordWritten(Outcome& outcome, const ShortcutResults& results);

}  // namespace install
