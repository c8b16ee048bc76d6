// HelanSetup.exe: installs access to the web-based logistics service
// 禾岚物流网 (install folder, icon file, two desktop shortcuts).
#include <windows.h>

#include "win/dll_safety.h"
#include "win/dpi.h"
#include "app/startup.h"

// Unicode entry point (linked with -municode): the command line is read
// with GetCommandLineW, never through the ANSI code page.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int showCommand) {
    // Before anything can load a DLL by name.
    RestrictDllSearch();
    PreloadSystemLibraries();
    // Before the first window, OLE's included.
    win::MakeProcessDpiAware();
    return RunProgram(instance, showCommand);
}
