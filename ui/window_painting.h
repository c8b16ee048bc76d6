// The main window's painting: the painter composes the skin into its back
// buffer, and one BitBlt puts it on the screen or into a caller's DC.
#pragma once

#include "ui/window_state.h"

#include <windows.h>

namespace ui {

void OnPaint(WindowState& s);
// The whole window, the folder box included, into a caller's DC.
void PrintClient(WindowState& s, HDC dc, LPARAM flags);
// A new scale's painter takes the old one's place; it decodes each picture
// when it first draws it.
void ReplacePainter(WindowState& s, Painter&& fresh);

}  // namespace ui
