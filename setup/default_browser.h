// Finding the default web browser: the command Windows runs to open http
// links for this user, read from the registry, cut down to the browser's
// executable.
#pragma once

#include <windows.h>

#include <string>

#include "setup/browser_command.h"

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

// The browser of every user's shortcuts, read from no account's settings:
// the System32 folder's rundll32.exe with "url.dll,FileProtocolHandler %1",
// which hands the address to the shell, so that it opens in the browser of
// whoever clicks, as that person. None when the system folder lacks it.
Browser EveryUserBrowser();
