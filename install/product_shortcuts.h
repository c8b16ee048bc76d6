// The product's two shortcuts (禾岚物流网 to the public site, 禾岚物流云管理 to
// the portal's login page), each written by one writer wherever it goes: by
// the installation, in a folder of their own in a Start menu, and on the
// desktop again when one of them has gone. Each starts the browser with its
// address, in the browser's folder, with the icon file of the installation.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "install/browser_command.h"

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
};

struct StartMenuResult {
    std::wstring folder;       // programsFolder + "禾岚物流网\"
    bool folderReady = false; // that folder exists (made now or before)
    std::vector<std::wstring> createdFolders;  // the folders made now, outermost first, for the record
    ShortcutResults shortcuts;
};

// Whether a shortcut's bytes are one of ours in every respect: it opens one
// of the two addresses, shows the product's icon file (named so, first
// image, holding the product icon's bytes), and starts a program (an .exe
// named by a whole path), as the writer makes them.
bool IsProductShortcut(std::string_view bytes);

// Deletes the temporary shortcuts ("~HelanSetup-<pid>-<n>.lnk") of ours
// that a copy ended while it wrote left in `folder` (win/leftovers.h), and
// logs what it found.
void SweepLeftoverShortcuts(const std::wstring& folder);

// Whether `installFolder` holds the product's icon file whole (byte for byte
// the program's icon). No shortcut is written or rewritten otherwise.
bool IconIsWhole(const std::wstring& installFolder);

// Writes the shortcut `file` (a ".lnk" name) into `folder`: it starts
// `browser` opening `address`, in the browser's folder, with the icon at
// `iconLocation`, in a normal window. Logs the result. The shortcut's path
// when it was written and reads back right, else "".
std::wstring WriteProductShortcut(const std::wstring& folder, const wchar_t* file, const Browser& browser,
                                  const std::wstring& address, const std::wstring& iconLocation);

// The folder 禾岚物流网 in a Start menu's programs folder, made with any
// folder missing above it. A file of that name is the user's: it is neither
// replaced nor written into.
struct StartMenuFolder {
    std::wstring path;                  // programsFolder + "禾岚物流网\"
    bool ready = false;                 // the folder exists (made now or before)
    std::vector<std::wstring> created;  // the folders made now, outermost first
};
// Nothing is made when `programsFolder` is not absolute. Logged.
StartMenuFolder MakeStartMenuFolder(const std::wstring& programsFolder);

// Makes the folder 禾岚物流网 in `programsFolder` (a Start menu's programs
// folder, absolute) and writes both shortcuts into it, replacing any there.
// Nothing is written when the folder cannot be made (a file of that name is
// left alone), when there is no `browser` (not Found()), or when the
// installation's icon file is not whole in `installFolder` (IconIsWhole).
StartMenuResult CreateStartMenuShortcuts(const std::wstring& programsFolder, const std::wstring& installFolder,
                                         const Browser& browser);

// Writes again each of the two shortcuts that `folder` (such as the desktop)
// no longer holds; anything standing at a shortcut's name stays as it is.
// Nothing is written without a browser or without the icon file, as above.
ShortcutResults RestoreMissingShortcuts(const std::wstring& folder, const std::wstring& installFolder,
                                        const Browser& browser);

}  // namespace install
