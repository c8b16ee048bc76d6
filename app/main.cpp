// HelanSetup.exe: installs access to the web-based logistics service
// 禾岚物流网 (install folder, icon file, two desktop shortcuts).
#include <windows.h>

#include "app/command_line.h"
#include "win/dll_safety.h"
#include "win/dpi.h"
#include "app/startup.h"
#include "ui/painter.h"
#include "ui/window_placement.h"

// Unicode entry point (linked with -municode): the command line is read
// with GetCommandLineW, never through the ANSI code page.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int showCommand) {
    // Before anything can load a DLL by name.
    RestrictDllSearch();
    // Silent runs too: COM's apartment window loads the theme engine anyway.
    PreloadSystemLibraries();
    const CommandLine commandLine = ParseCommandLine(ArgumentsOf(GetCommandLineW()));
    // Before the first window, OLE's included.
    win::MakeProcessDpiAware();
    // The wizard's background is decoded on a worker while the window is
    // made (not for a contrast theme, which shows no picture).
    HIGHCONTRASTW contrast = {};
    contrast.cbSize = sizeof contrast;
    const bool contrastOn =
        SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) && (contrast.dwFlags & HCF_HIGHCONTRASTON);
    if (!commandLine.silent && !commandLine.uninstall && !commandLine.help && commandLine.error.empty() && !contrastOn)
        ui::PrepareBackground(instance, ui::OpeningDpi());
    return RunProgram(instance, showCommand);
}
