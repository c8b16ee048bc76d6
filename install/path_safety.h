// What a path text is, decided from the text alone: removal and the
// installation record must know a network or device path, a drive root or a
// malformed name before anything touches it (opening \\server\share reaches
// the network; \\.\ opens a device). Portable: no Windows calls, UTF-16
// texts (wchar_t holds one UTF-16 unit on Windows, one code point natively).
#pragma once

#include <string>
#include <string_view>

#include "product/paths.h"

namespace install {

enum class PathKind {
    Local,        // "X:\name\..." on a drive, in the canonical form below
    DriveRoot,    // "X:\"
    Network,      // "\\server\share\...", "\\?\UNC\...", "//server/..."
    Device,       // "\\.\...", "\\?\...", "\??\...", or a DOS device name (CON, NUL.txt, COM1...) as a name
    NotAbsolute,  // relative, "X:" and "X:name" (a drive's current folder), "\name"
    Malformed,    // a character Windows forbids in names, ":" past the drive, "/", ".", "..", an empty
                  // name, a name ending in "." or " " (Windows drops those, so two spellings meet), too long
};

// The kind of `path`. Local means the canonical form GetFullPathNameW gives:
// backslashes only, no "." or ".." names, no doubled separators; one final
// "\" is allowed (folders are written with it).
PathKind ClassifyPath(std::wstring_view path);

// The longest path the wide functions take, in UTF-16 units.
inline constexpr size_t kMaxPathLength = 32767;

// A path's folder and last name, and path texts compared: product/paths.h.
using paths::FolderOf;
using paths::SamePathText;
inline std::wstring_view FileNameOf(std::wstring_view path) { return paths::NameOf(path); }

}  // namespace install
