// Finding the default web browser: the command Windows runs to open http
// links for this user, read from the registry, cut down to the browser's
// executable.
#pragma once

#include <windows.h>

#include <string>

#include "install/browser_command.h"

// The text of a registry value: `valueName` ("" for the key's default value)
// of `subKey` under `root`, opened with read access. REG_SZ is taken as
// stored, REG_EXPAND_SZ with its environment references expanded; the text
// ends before the first zero unit and never reaches past the size the
// registry reported. Values other programs wrote carelessly are read as far
// as they hold whole characters, and the log says what was wrong: an odd
// number of bytes loses its last byte (half a unit), and a value without its
// terminating zero ends where its data ends. Empty when the key cannot be
// opened, the value is missing or of another type, or a read fails.
std::wstring ReadRegistryText(HKEY root, const wchar_t* subKey, const wchar_t* valueName);

// True for a path a shortcut can start: absolute ("X:\..." or
// "\\server\share\..."), shorter than MAX_PATH, naming an existing file.
bool IsUsableBrowserPath(const std::wstring& path);

// The browser, cut from the open command of the user's http ProgId as
// Windows applies it (the default value of
// HKEY_CLASSES_ROOT\<ProgId>\shell\open\command). Where there is no
// ProgId, it has no such command or the command names no usable path: cut
// from the default value of HKEY_CLASSES_ROOT\http\shell\open\command.
// No browser (Browser{}) when neither gives a usable path; a command that
// starts this installer gives none either. A bare rundll32.exe or cmd.exe is
// the System32 folder's. Logs which source gave it. Needs OLE (or COM)
// initialised on the calling thread for the user's choice.
Browser DefaultBrowser();
