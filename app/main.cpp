// HelanSetup.exe: installs access to the web-based logistics service
// 禾岚物流网 (install folder, icon file, two desktop shortcuts).
#include <windows.h>

#include "app/command_line.h"
#include "win/dll_safety.h"
#include "win/dpi.h"
#include "app/startup.h"

// Unicode entry point (linked with -municode): the command line is read
// with GetCommandLineW, never through the ANSI code page.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int showCommand) {
    // Before anything can load a DLL by name.
    const bool systemFolderOnly = RestrictDllSearch();
    // A silent run shows no window, and needs no theme engine loaded ahead
    // of one, when no load by name can look in the program's folder.
    const bool silent = ParseCommandLine(ArgumentsOf(GetCommandLineW())).silent;
    PreloadSystemLibraries(!(silent && systemFolderOnly));
    // Before the first window, OLE's included.
    win::MakeProcessDpiAware();
    return RunProgram(instance, showCommand);
}
