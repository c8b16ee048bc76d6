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

// The pointer is at `client` (device pixels of the main window's client).
void PointerAt(WindowState& s, POINT client);
// Sets the hover slot from where the pointer really is: used when the
// pointer leaves the window or the folder box, whose leave and move
// messages arrive in either order.
void RefreshHover(WindowState& s);
// Asks for one WM_MOUSELEAVE for `hwnd`, unless `*tracking` says it is asked.
void TrackLeave(HWND hwnd, bool* tracking);
// A new page: hover and press end, and the capture with them.
void ResetPointer(WindowState& s);
// Throws away the mouse input waiting in the thread's queue.
void DiscardQueuedPointerInput();

}  // namespace ui
