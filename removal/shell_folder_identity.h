// Whether a folder is one of the system's or the shell's, whatever the
// spelling: "..", an 8.3 short name, a drive letter that stands for another
// folder (subst, DefineDosDevice), another case. Folders are compared by
// what the file system says they are (volume serial number and file index
// of a handle), never by their names. A network or device path is refused
// from its text, before anything could open it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "win/file_identity.h"

namespace install {

// The known folders of every profile on the machine, gathered once.
class ShellFolders {
public:
    // Every known folder of the current user (Desktop, Documents,
    // Downloads, Music, Pictures, Videos, the Start menu, Public, Windows,
    // Program Files and the rest that the shell registers), the same folders
    // below every other profile and the default profile, each profile
    // folder and the folder that holds them, and the temporary folders.
    // The shell is asked on a few threads at once, each in the process's
    // multithreaded apartment: the calling thread's COM is its own.
    static ShellFolders Collect();

    // True when `path`, made whole (FullPathOf), names the same folder as
    // one of them, or (for one that cannot be opened) is spelled the same.
    bool IsShellFolder(const std::wstring& path) const;

    // Every folder gathered, for the log.
    const std::vector<std::wstring>& Paths() const { return paths_; }

private:
    void Add(const std::wstring& path);
    // The identity of every folder added, asked on a few threads at once.
    void Identify();
    bool OnLocalDrive(const std::wstring& path) const;
    std::optional<win::FileId> IdOf(const std::wstring& path) const;

    std::vector<std::wstring> paths_;
    std::vector<win::FileId> ids_;
    // Whether each drive letter is local (1), not (-1) or not asked yet (0):
    // each answer costs a round trip to the mount manager.
    mutable std::array<signed char, 26> localDrives_{};
};

}  // namespace install
