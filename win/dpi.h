// Display scale. The program lays itself out at 96 DPI and scales by
// dpi / 96; these find the DPI on every Windows from 7 on, and make the
// process DPI-aware where the manifest's declaration is not honoured.
#pragma once

#include <windows.h>

namespace win {

constexpr int kDefaultDpi = 96;

// Per-monitor aware (v2 where the system has it), else system aware. The
// manifest already asks for this; a call is for systems that ignore it.
// Must run before the process makes its first window.
void MakeProcessDpiAware();

// The DPI of the window's monitor: GetDpiForWindow (Windows 10 1607), else
// GetDpiForMonitor (8.1), else the screen's LOGPIXELSX (7).
int DpiOfWindow(HWND hwnd);

// The DPI of a monitor before any window stands on it: GetDpiForMonitor,
// else the screen's LOGPIXELSX.
int DpiOfMonitor(HMONITOR monitor);

}  // namespace win
