// The browse button of the custom page: the system's folder browser, and the
// steps that leave a normalised folder in the install-folder box.
#pragma once

#include <string>

namespace install {

// The click handler of the browse button (选择按钮). While its browser is
// open it takes no second request: it returns at once, leaving the box alone.
void ChooseInstallFolder();

// The classic shell folder browser (BIF_EDITBOX alone, rooted at the
// desktop) with `title`, modal over every top-level window of the program.
// The mouse input made while it was open is thrown away when it closes.
// The chosen folder's file-system path, or "" when cancelled or when the item
// has none.
std::string BrowseForFolder(const std::string& title);

}  // namespace install
