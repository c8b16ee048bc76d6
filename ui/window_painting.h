// The main window's painting: the painter composes the skin into its back
// buffer, and one BitBlt puts it on the screen or into a caller's DC.
#pragma once

#include "ui/window_state.h"

#include <windows.h>

namespace ui {

void OnPaint(WindowState& s);
// The whole window, the folder box included, into a caller's DC.
void PrintClient(WindowState& s, HDC dc, LPARAM flags);
// WM_TIMER: true when it was the one that decodes the pictures the first
// frame did not need.
bool OnDecodeTimer(WindowState& s, WPARAM timer);
// A new scale's painter takes the old one's place; the pictures its first
// frame does not need are decoded once that frame is on the screen.
void ReplacePainter(WindowState& s, Painter&& fresh);

}  // namespace ui
