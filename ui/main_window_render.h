// Renders the main window for tests and screenshots.
#pragma once

#include <windows.h>

namespace ui {

class MainWindow;  // ui/main_window.h

// Draws the whole of `window`, as it would show on the screen (the skin
// and the edit control of the custom-install page), into `dc` at (0, 0):
// the window's client area at its display scale (738 x 448 pixels at
// 96 DPI). Returns false when the window is not there.
bool RenderMainWindow(const MainWindow& window, HDC dc);

}  // namespace ui
