// The shortcut writer: one ".lnk" file in a folder (a desktop, a Start
// menu's programs folder), made with the shell's shortcut
// object and written through the checked writer (win/shortcut_file.h): never
// through a link planted at its name, and whole or not at all.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

// Writes a shortcut named after the file title of `name` into `folder`, an
// absolute folder that exists ("\" is added when it does not end in one);
// `name` comes back holding the shortcut file's full path. The shortcut
// starts `target` in the target's folder; `icon`, when given, is stored as
// it stands, otherwise the target's own icon (or the shell's program icon for
// a target without extension). `hotkey` is the key in the low byte and its
// HOTKEYF_ modifiers in the high one, as the shell stores it. Options not
// given are written as empty texts, window style 0 and no hot key.
//
// The shortcut is saved into memory and read back from there, then written
// under a fresh temporary name beside it through a checked, held handle, and
// put in place of whatever file stood at its path in one step (a link
// planted at the name is replaced, never followed).
// True only when the file at the path is then a regular file, put there by
// this call, that reads back through the shell's own reader with this target
// (as its item list names it), these arguments and this working folder. The
// other properties are set unchecked (a refusal is logged).
//
// False, with no file of this call left behind and what stood at the path
// as it was, when the folder is not absolute or not there, the target holds
// no "\", the path has MAX_PATH characters or more, a folder stands at the
// path, the shortcut object cannot be made, the shortcut
// refuses the target, the save fails or does not read back, or the old file
// cannot be replaced (held open without delete sharing; read-only, on
// Windows), or the temporary file is refused by the writer's checks. Also false, the new file then in place, when the file at the
// path no longer reads back right just after the replacement. Needs OLE
// initialised on the calling thread.
bool CreateShortcutIn(const std::wstring& folder, std::wstring& name, const std::wstring& target,
                      std::optional<std::wstring> arguments = std::nullopt,
                      std::optional<std::wstring> icon = std::nullopt,
                      std::optional<int> windowStyle = std::nullopt,
                      std::optional<std::wstring> description = std::nullopt,
                      std::optional<WORD> hotkey = std::nullopt);

// The shell's shortcut object, which the writer makes.
inline constexpr CLSID kShellLinkClass = {0x00021401, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// CreateShortcutIn with another shortcut class (tests use one that cannot be
// created).
bool CreateShortcutInWith(const CLSID& linkClass, const std::wstring& folder, std::wstring& name,
                          const std::wstring& target, std::optional<std::wstring> arguments,
                          std::optional<std::wstring> icon, std::optional<int> windowStyle,
                          std::optional<std::wstring> description, std::optional<WORD> hotkey);
