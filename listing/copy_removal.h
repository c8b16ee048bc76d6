// Removal of the program's copy and the record beside it, with the folders
// the copy lives in: the one way they are ever deleted.
#pragma once

#include <string>
#include <vector>

#include "listing/install_record.h"

namespace install {

// What became of one scope's copy and record (RemoveCopyAndRecord).
struct CopyRemoval {
    std::vector<std::wstring> removed;    // gone now: the files, then the folders
    std::vector<std::wstring> scheduled;  // left to the next start of Windows, in the order they go
    std::vector<std::wstring> kept;       // neither (a folder at a file's name; nothing could be scheduled)
};

// Deletes the copy and the record of `scope`, then the folders the copy
// lives in (CopyFoldersOf: its own, Uninstall, the product's folder), each
// once it is empty. A file that cannot go now (held open by another
// program, or the running program's own file) goes at the next start of
// Windows, and then so does each of those folders that cannot go now,
// after it. Every step is logged. The one way the copy and the record are
// ever deleted.
CopyRemoval RemoveCopyAndRecord(RecordScope scope);

}  // namespace install
