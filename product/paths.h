// Every question about a path's text, answered once: the names Windows
// keeps for devices, the characters no name may hold, drive letters, case,
// a path's folder, name and extension, and its final separator. The custom
// page's folder rule, the checked writer and removal all ask here, so a name
// one of them refuses is refused by all. Portable: no Windows calls, UTF-16
// texts (wchar_t holds one UTF-16 unit on Windows, one code point natively).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace paths {

// What a path text is, from the text alone: removal and the installation
// record must know a network or device path, a drive root or a malformed
// name before anything touches it (opening \\server\share reaches the
// network; \\.\ opens a device).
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

// "X:\..." (a drive letter, ":" and "\"), "\\..." (a network path, before
// its server and share are looked at); the length of the root ("X:\" or
// "\\server\share\", both names present), 0 for any other path.
bool IsDrivePath(std::wstring_view path);
bool IsNetworkPath(std::wstring_view path);
size_t RootLength(std::wstring_view path);

// True for an absolute path: "X:\..." or "\\server\share\...".
bool IsAbsolutePath(std::wstring_view path);

// The folders along `folder` below its root ("X:\" or "\\server\share\"),
// outermost first, each without its final backslash.
std::vector<std::wstring> FoldersAlong(std::wstring_view folder);

// A device Windows opens for this name in any folder: CON, PRN, AUX, NUL,
// CONIN$, CONOUT$, and COM or LPT followed by one digit 0-9 or a
// superscript ¹ ² ³, in any case, with any extension and any spaces before
// it ("nul .txt", "COM¹.log").
bool IsDeviceName(std::wstring_view name);

// A character no name on a Windows drive may hold: the controls below
// U+0020 and < > : " | ? *. ("/" and "\" separate names; each caller says
// how it takes them.)
bool IsForbiddenInName(wchar_t c);

// A name Windows would store under another spelling or not at all: empty,
// "." or "..", ending in a dot or a space.
bool IsAlteredName(std::wstring_view name);

bool IsDriveLetter(wchar_t c);

// Path texts compared as Windows compares names on a drive, for the letters
// where case is plain: A-Z and a-z are one letter; every other unit must be
// equal. Two spellings that differ otherwise are told apart by the file
// system's identity of what they name, not here.
bool SamePathText(std::wstring_view a, std::wstring_view b);

// Whether `path` is `folder` (ending in "\") or lies in it, by SamePathText.
bool IsAtOrIn(std::wstring_view path, std::wstring_view folder);

// The folder of `path` with its final "\" ("C:\a\b.txt" -> "C:\a\"), "" when
// it holds no "\"; its last name ("b.txt"; "" for a path ending in "\");
// the name's extension with its dot (".txt"), or "".
std::wstring_view FolderOf(std::wstring_view path);
std::wstring_view NameOf(std::wstring_view path);
std::wstring_view ExtensionOf(std::wstring_view name);

// Whether the last unit of `path` is "\"; false for the empty text.
inline bool EndsWithBackslash(std::wstring_view path) { return !path.empty() && path.back() == L'\\'; }

// `path` with a final "\" (one is added unless it ends in one already). The
// empty text, which stands for a folder that is not known, stays empty: it
// must not turn into the root of the current drive.
std::wstring WithFinalBackslash(std::wstring path);

// `path` without its final "\", except a drive's root ("C:\") and anything
// as short, which keep it: "C:" alone names the drive's current folder.
std::wstring WithoutFinalBackslash(std::wstring path);

}  // namespace paths
