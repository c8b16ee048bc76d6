// Where the main window goes and at what scale, on Windows: the work area
// of its monitor, the arithmetic of ui/placement.h, the DPI of ui/scale.h.
#pragma once

#include "ui/window_state.h"

#include <windows.h>

namespace ui {

// Where the window opens, at 96 DPI: on the monitor under the pointer,
// where the user started the program.
POINT OpeningPlace(const skin::Controls& controls);

// The scale the window will be painted at when it opens (OpeningPlace's
// monitor, ApplyDpi's choice), for work that can start before it exists.
int OpeningDpi();

// Lays the window out for a display of `displayDpi`: a new painter (fonts,
// pictures, back buffer) if the scale changed, the folder box's font and
// place, and the window's size. It goes to `suggested`'s corner
// (WM_DPICHANGED) where the window then still shows on that monitor's work
// area, else to the centre of the work area.
void ApplyDpi(WindowState& s, int displayDpi, const RECT* suggested);

}  // namespace ui
