// What a path names, as the file system says: the path made whole as
// Windows resolves it, the identity of what it opens (volume serial number
// and file index), whether a drive letter's files are on this machine, and
// whether a link lies along it. Removal, the program's copy and the browser
// lookup compare files by these, never by their names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace win {

struct FileId {
    std::uint32_t volume = 0;
    std::uint64_t index = 0;
    bool operator==(const FileId& o) const { return volume == o.volume && index == o.index; }
};

// `typed` made whole as Windows would resolve it ("..", ".", "/", doubled
// separators, trailing dots and spaces), from the text alone: nothing is
// opened. Nothing when Windows cannot make it whole.
std::optional<std::wstring> FullPathOf(const std::wstring& typed);

// The identity of what stands at `path` (whole, as FullPathOf gives it),
// following links as Windows opens it. Nothing for a path that is not local
// (see paths::ClassifyPath), on a drive letter that is a network drive or stands
// for a network path, or that cannot be opened.
std::optional<FileId> LocalFileIdOf(const std::wstring& path);

// The identity of what `path` opens (LocalFileIdOf) as the record keeps
// it: "<volume>-<index>", hexadecimal, upper case; "" when it has none.
std::wstring IdentityText(const std::wstring& path);

// True when a folder along `path`, or the last one, is a link (a junction
// or a symbolic link), which could lead anywhere.
bool HasLinkAlong(const std::wstring& path);

// The identity of what `path` opens, on a drive already known to be local
// (IsLocalDrive): for callers that asked the drive once for many paths.
std::optional<FileId> IdOnLocalDrive(const std::wstring& path);

// `path` with every 8.3 short name in it spelled long, as the file system
// and final paths name it (GetLongPathNameW); nothing when it cannot be
// had (a part missing, longer than the longest path).
std::optional<std::wstring> LongNamesOf(const std::wstring& path);

// A drive letter whose files are on this machine: no network drive, no
// alias of a network path (subst and DefineDosDevice followed a few steps),
// no letter without a drive.
bool IsLocalDrive(wchar_t letter);

}  // namespace win
