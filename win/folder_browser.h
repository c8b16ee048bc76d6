// The system's folder browser, modal over the whole program.
#pragma once

#include <string>

namespace win {

// The classic shell folder browser (BIF_EDITBOX alone, rooted at the
// desktop) with `title`, modal over every top-level window of the program.
// The mouse input made while it was open is thrown away when it closes.
// The chosen folder's file-system path, or "" when cancelled or when the item
// has none.
std::wstring BrowseForFolder(const std::wstring& title);

}  // namespace win
