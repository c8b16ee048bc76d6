// Names of the files the elevated program writes, as pure decisions: which
// paths it writes at all, the forms Windows reports and takes, and the names
// of its temporary files. Standard C++ only, tested natively; the checked
// writer (win/safe_file.h) does the Windows side.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "product/paths.h"

namespace win {

// The longest path the writer takes, in UTF-16 units: Windows' limit less
// room for the "\??\UNC\" that a rename adds.
constexpr size_t kMaxWrittenPath = 32000;
// The longest name of one folder or file (NTFS, FAT, SMB).
constexpr size_t kMaxNameLength = 255;

// `path` in the one form the writer uses, when it names a file on a drive
// ("X:\...") or a share ("\\server\share\..."): "/" becomes "\", and
// "\\?\X:\" and "\\?\UNC\" lose their prefix. No value for anything that
// Windows would open as something else or under another name: a relative
// path, a device ("\\.\", "NUL", "COM1.txt"), an object path ("\\?\GLOBALROOT",
// "\??\"), a stream ("a.txt:s"), "." or ".." or an empty piece, a name
// ending in a dot or a space, a character Windows forbids in names, a piece
// over kMaxNameLength or a path over kMaxWrittenPath. The last piece is the
// file's name.
std::optional<std::wstring> PlainFilePath(std::wstring_view path);

// A path's folder, name and extension, and its final "\": product/paths.h.
using paths::EndsWithBackslash;
using paths::ExtensionOf;
using paths::FolderOf;
using paths::NameOf;
using paths::WithFinalBackslash;

// GetFinalPathNameByHandleW's answer (VOLUME_NAME_DOS) in plain form:
// "\\?\C:\a" -> "C:\a", "\\?\UNC\s\h\a" -> "\\s\h\a". Anything else (a
// volume GUID path, an answer without the prefix) comes back as it is, and
// so never equals a plain path.
std::wstring PlainFromFinalPath(std::wstring_view finalPath);

// The NT form of a plain path, as a rename by handle takes it:
// "C:\a" -> "\??\C:\a", "\\s\h\a" -> "\??\UNC\s\h\a".
std::wstring NtPathOf(std::wstring_view plainPath);

// The "\\?\" form of a plain path, which Windows opens as it stands and at
// any length: "C:\a" -> "\\?\C:\a", "\\s\h\a" -> "\\?\UNC\s\h\a". Safe for plain
// paths only, in which Windows would have changed nothing.
std::wstring LongPathOf(std::wstring_view plainPath);

// The temporary file that a file is written to before it takes its name:
// "~HelanSetup-<pid>-<n><extension>" in the same folder. The shell loads a
// shortcut only from a name ending in ".lnk", so the extension is the final
// name's.
std::wstring TemporaryName(unsigned long pid, unsigned long n, std::wstring_view extension);

// The process id a name of that form carries, when `name` is one with
// `extension` (letters in any case, as Windows matches names); no value for
// any other name.
std::optional<unsigned long> TemporaryNamePid(std::wstring_view name, std::wstring_view extension);

// A fresh name beside `name` for a file that another run holds or that was
// refused: "HelanSetup.log" -> "HelanSetup-<pid>.log" for attempt 1, then
// "HelanSetup-<pid>-2.log", ...
std::wstring FreshName(std::wstring_view name, unsigned long pid, unsigned long attempt);

}  // namespace win
