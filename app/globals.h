// The program's global texts, its shutdown hook and its two ways out.
#pragma once

#include <string>

#include "install/installation.h"

// The folder of the current installation; set by RunInstallation at the start
// of each installation. Empty until then.
extern std::wstring g_installFolder;
// The default browser's executable, set once by ResolveDefaultBrowser while
// the main window is being created ("exe" when the lookup fails).
extern std::wstring g_browserPath;

// Where the installation puts its shortcuts, from the command line; set
// once at start-up.
extern install::ShortcutPlaces g_shortcutPlaces;

// The shutdown hook: releases g_installFolder, then g_browserPath.
void ReleaseGlobals();

// Ends the program at once: runs the shutdown hook (if it has not run yet),
// shuts OLE down and ends the process with `exitCode`. The main window is not
// asked and goes away with the process.
[[noreturn]] void EndProgram(int exitCode);

// Stores in g_browserPath the default browser's executable ("exe" when there
// is none that a shortcut could start).
void ResolveDefaultBrowser();

// The main window's creation-complete event: gives the window the application
// icon (large and small) and finds the default browser.
void OnMainWindowCreated();
