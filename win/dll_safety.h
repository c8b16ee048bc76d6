// The program runs elevated and is usually started from a download folder,
// where anyone may have dropped a DLL named like a system one. The program
// file imports only DLLs that Windows takes from its KnownDLLs list; every
// other DLL comes from the system folder, never through a search path.
#pragma once

#include "win/handles.h"

// Restricts the DLL search of every later load to the system folder. Call it
// first thing in WinMain. Where SetDefaultDllDirectories is missing (Windows 7
// without KB2533623) it at least takes the current directory out of the
// search.
void RestrictDllSearch();

// Loads `name` (a bare file name such as "oleacc.dll") from the system
// folder by its full path. Empty when it cannot be loaded.
handles::UniqueModule LoadSystemLibrary(const wchar_t* name);

// Loads, from the system folder by full path, the DLLs that Windows' own
// components (the common controls, the theme engine, the folder browser)
// load later by bare name, and keeps them for the life of the process. Call
// it after RestrictDllSearch and before the first window. False when one of
// them could not be loaded.
bool PreloadSystemLibraries();
