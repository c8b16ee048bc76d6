// The product's two shortcuts (禾岚物流网 to the public site, 禾岚物流云管理 to
// the portal's login page) written into folders other than at installation:
// a folder of their own in a Start menu, and the desktop again when one of
// them has gone. Each starts the browser with its address, in the browser's
// folder, with the icon file of the installation, as the desktop shortcuts
// of the installation do.
#pragma once

#include <string>
#include <string_view>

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
    bool folderMade = false;  // made by this call
    ShortcutResults shortcuts;
};

// The product's folder in a Start menu, for the installation and the finish
// page alike.
struct StartMenuFolder {
    std::wstring path;   // programsFolder + "禾岚物流网\"; empty when that is not absolute
    bool ready = false;  // the folder exists (made now or before)
    bool made = false;   // made by this call: only such a folder goes into the
                         // record, one that was there may hold someone else's things
};

// Makes the folder 禾岚物流网 in `programsFolder` (a Start menu's programs
// folder, absolute, which must exist) unless it is there; a file of that name
// is the user's and stays. Logs what became of it.
StartMenuFolder MakeStartMenuFolder(const std::wstring& programsFolder);

// The product's two shortcuts.
enum class ProductShortcut { Site, Portal };
const wchar_t* ShortcutFileOf(ProductShortcut shortcut);   // "禾岚物流网.lnk"
std::wstring ShortcutAddressOf(ProductShortcut shortcut);  // the address it opens

// Writes one of the product's shortcuts into `folder` (absolute, ending in
// "\"): the browser with the shortcut's address, in the browser's folder,
// with `iconLocation`; replaces what stands at its name. Logs the result.
bool WriteProductShortcut(const std::wstring& folder, ProductShortcut shortcut, const std::wstring& browserPath,
                          const std::wstring& iconLocation);

// Whether a shortcut's bytes are one of ours: a shortcut that opens one of
// the two addresses.
bool IsProductShortcut(std::string_view bytes);

// Deletes the temporary shortcuts ("~HelanSetup-<pid>-<n>.lnk") of ours
// that a copy ended while it wrote left in `folder` (win/leftovers.h), and
// logs what it found.
void SweepLeftoverShortcuts(const std::wstring& folder);

// Whether `installFolder` holds the product's icon file whole (byte for byte
// the program's icon). No shortcut is written or rewritten otherwise.
bool IconIsWhole(const std::wstring& installFolder);

// Makes the folder 禾岚物流网 in `programsFolder` (a Start menu's programs
// folder, absolute) and writes both shortcuts into it, replacing any there.
// Nothing is written when the folder cannot be made (a file of that name is
// left alone), when `browserPath` holds no "\" (no browser), or when the
// installation's icon file is not whole in `installFolder` (IconIsWhole).
StartMenuResult CreateStartMenuShortcuts(const std::wstring& programsFolder, const std::wstring& installFolder,
                                         const std::wstring& browserPath);

// Writes again each of the two shortcuts that `folder` (such as the desktop)
// no longer holds; anything standing at a shortcut's name stays as it is.
// Nothing is written without a browser or without the icon file, as above.
ShortcutResults RestoreMissingShortcuts(const std::wstring& folder, const std::wstring& installFolder,
                                        const std::wstring& browserPath);

}  // namespace install
