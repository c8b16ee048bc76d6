// Temporary shortcut files left behind by a copy of the program that was
// ended while it wrote ("~HelanSetup-<pid>-<n>.lnk"): a complete one is a
// working shortcut to the site with our icon, which nothing else would ever
// remove. Earlier versions left them empty or whole; the checked writer's
// own temporary files vanish with the process that held them.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace win {

// What the sweep found for one file of that name.
enum class LeftoverFate {
    Deleted,  // a leftover of ours: removed
    Running,  // the copy that made it still runs (or may: it could not be asked)
    Held,     // open in some process
    NotOurs,  // does not read back as one of our shortcuts; kept
    Refused,  // a link or a folder, or not readable as a plain file; kept, never followed
    Failed,   // could not be opened or deleted (`error`)
};

struct Leftover {
    std::wstring path;
    LeftoverFate fate = LeftoverFate::Failed;
    DWORD error = ERROR_SUCCESS;
};

// Decides from a file's bytes whether it is a shortcut to our addresses
// (win/shortcut_file.h loads one from them).
using IsOurShortcut = std::function<bool(std::string_view bytes)>;

// Looks at each "~HelanSetup-<pid>-<n>.lnk" in `folder` and deletes those
// that no running copy can be writing (the process of that id has ended,
// or the id now belongs to a process started after the file was made), that
// no process holds open, that are plain files with one name at the path
// they were found at, and that `isOurs` accepts, read through the same
// handle that deletes them. Returns what it found, file by file.
std::vector<Leftover> RemoveLeftoverShortcuts(const std::wstring& folder, const IsOurShortcut& isOurs);

}  // namespace win
