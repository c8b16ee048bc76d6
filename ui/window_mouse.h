// The pointer over the main window, fed to the skin's input machine: one
// hover slot, press, capture, release on the same control = click. The
// background drags the window.
#pragma once

#include "ui/window_state.h"

#include <windows.h>

namespace ui {

// What a mouse message did: whether the window took it (else the default
// procedure sees it too), and the control clicked, which the window clicks
// last of all.
struct MouseResult {
    bool taken = false;
    int activated = -1;
};

MouseResult OnMouseMessage(WindowState& s, UINT msg, WPARAM wp, LPARAM lp);
// WM_NCHITTEST: every control keeps the mouse; the rest is the caption.
LRESULT HitTestWindow(const WindowState& s, LPARAM screenPoint);

// The pointer over the folder box (`box`, a window of its own) at `client`
// (device pixels of the main window's client), and off it again. The
// window's and the box's leave and move messages arrive in either order:
// the hover slot follows where the pointer really is.
void PointerOverBox(WindowState& s, HWND box, POINT client);
void PointerLeftBox(WindowState& s);
// A new page: hover and press end, and the capture with them.
void ResetPointer(WindowState& s);
// Throws away the mouse input waiting in the thread's queue.
void DiscardQueuedPointerInput();

}  // namespace ui
