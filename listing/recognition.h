// What of ours looks like, to tell it from what is not: a shortcut the
// writer made (by its bytes), the temporary shortcuts a killed run left, and
// an install folder's icon file whole. The installation and removal both
// ask here before they touch a file of our name.
#pragma once

#include <string>
#include <string_view>

namespace install {

// Whether a shortcut's bytes are one of ours in every respect: it opens one
// of the two addresses (product::OpensAddress: alone, or handed to the
// shell by the system folder's rundll32.exe), shows the product's icon file
// (named so, first image, holding the product icon's bytes), and starts a
// program (an .exe named by a whole path; rundll32.exe for the hand-off),
// as the writer makes them for one user or for every user.
bool IsProductShortcut(std::string_view bytes);

// Which of our two shapes a shortcut has: one user's (the browser itself
// with the address) or every user's (the hand-off); NotOurs for anything
// IsProductShortcut refuses.
enum class ShortcutShape { NotOurs, OneUsers, EveryUsers };
ShortcutShape ShapeOfProductShortcut(std::string_view bytes);
// The same for the shortcut file at `path` (NotOurs when it cannot be read).
ShortcutShape ShapeOfShortcutFile(const std::wstring& path);

// Deletes the temporary shortcuts ("~HelanSetup-<pid>-<n>.lnk") of ours
// that a copy ended while it wrote left in `folder` (win/leftovers.h), and
// logs what it found.
void SweepLeftoverShortcuts(const std::wstring& folder);

// Whether `installFolder` holds the product's icon file whole (byte for byte
// the program's icon). No shortcut is written or rewritten otherwise.
bool IconIsWhole(const std::wstring& installFolder);

}  // namespace install
