// The system's folder browser, modal over the whole program.
#pragma once

#include <string>

namespace win {

// The classic shell folder browser (BIF_EDITBOX alone, rooted at the
// desktop) with `title`, modal over every top-level window of the program.
// The mouse input made while it was open is thrown away when it closes.
enum class BrowseOutcome {
    Chosen,      // `path` is a folder on disk
    Cancelled,   // closed without a choice (Cancel, Esc, its close button, CancelFolderBrowser)
    NotAFolder,  // the item chosen is no folder on disk (a virtual item, a file, a path gone meanwhile)
};
struct BrowseResult {
    BrowseOutcome outcome = BrowseOutcome::Cancelled;
    std::wstring path;  // Chosen: the folder; NotAFolder: the item's path, if it has one
};
BrowseResult BrowseForFolder(const std::wstring& title);

// Closes the folder browser that is open, as its Cancel button would, so
// that the program can end while it is open (its modal loop would swallow
// the quit request). False when none is open.
bool CancelFolderBrowser();

}  // namespace win
