// The desktop shortcut writer: one ".lnk" file in the current user's desktop
// folder, written through the shell's automation class WshShell.
#pragma once

#include <optional>
#include <string>

// The file-name part of `path` (as PathFindFileNameA finds it); unless
// `keepExtension` is nonzero, without its extension.
std::string FileTitle(const std::string& path, int keepExtension = 0);

// True when anything, a file or a folder, stands at `path` (FindFirstFileA).
bool PathExists(const std::string& path);

// The extension of `path` with its leading dot (as PathFindExtensionA finds
// it: from the last "." of the last path component), or "" when it has none.
std::string FileExtension(const std::string& path);

// Writes a shortcut named after the file title of `name` into the desktop
// folder; `name` comes back holding the shortcut file's full path. The
// shortcut starts `target` in the target's folder; `icon`, when given, is
// stored as it stands, otherwise the target's own icon (or the shell's
// program icon for a target without extension). Options not given are
// written as empty texts and window style 0.
//
// False, with nothing written and a shortcut already at that path left as it
// was, when the target holds no "\", when the shell object or the shortcut
// object cannot be made, or when the shortcut refuses the target. True once
// the target is accepted: the remaining properties and the save follow,
// their outcomes unchecked. Needs OLE initialised on the calling thread.
bool CreateDesktopShortcut(std::string& name, const std::string& target,
                           std::optional<std::string> arguments = std::nullopt,
                           std::optional<std::string> icon = std::nullopt,
                           std::optional<int> windowStyle = std::nullopt,
                           std::optional<std::string> description = std::nullopt,
                           std::optional<std::string> hotkey = std::nullopt);

// The automation class the writer drives, by class name and type library.
struct ShellClass {
    const char* className;
    const char* libraryFile;
};
inline constexpr ShellClass kWshShell = {"WshShell", "wshom.ocx"};

// CreateDesktopShortcut through another shell class (tests use one that
// cannot be created).
bool CreateDesktopShortcutWith(const ShellClass& shellClass, std::string& name, const std::string& target,
                               std::optional<std::string> arguments, std::optional<std::string> icon,
                               std::optional<int> windowStyle, std::optional<std::string> description,
                               std::optional<std::string> hotkey);
