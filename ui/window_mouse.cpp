#include "ui/window_mouse.h"

namespace ui {
namespace {

// Asks for one WM_MOUSELEAVE for `hwnd`, unless `*tracking` says it is asked.
void TrackLeave(HWND hwnd, bool* tracking) {
    if (*tracking) return;
    TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, hwnd, 0};
    *tracking = TrackMouseEvent(&track) != FALSE;
}

void ApplyRedraw(WindowState& s, const skin::InputChange& change) {
    for (int i = 0; i < change.redrawCount; ++i) InvalidateControl(s, change.redraw[i]);
}

void ApplyCapture(WindowState& s, const skin::InputChange& change) {
    if (change.takeCapture) SetCapture(s.hwnd);
    if (change.releaseCapture && GetCapture() == s.hwnd) ReleaseCapture();
}

void ApplyPress(WindowState& s, const skin::InputChange& change) {
    ApplyCapture(s, change);
    ApplyRedraw(s, change);
}

// The pointer is at `client` (device pixels of the main window's client).
void PointerAt(WindowState& s, POINT client) {
    POINT p = LayoutPoint(s, client.x, client.y);
    ApplyRedraw(s, s.input.Move(s.controls, s.currentPage, p.x, p.y));
}

// Sets the hover slot from where the pointer really is: used when the
// pointer leaves the window or the folder box, whose leave and move
// messages arrive in either order.
void RefreshHover(WindowState& s) {
    POINT screen;
    HWND under = GetCursorPos(&screen) ? WindowFromPoint(screen) : nullptr;
    if (under && IsOurWindow(s, under)) {
        ScreenToClient(s.hwnd, &screen);
        PointerAt(s, screen);
    } else {
        ApplyRedraw(s, s.input.Leave());
    }
}

MouseResult Press(WindowState& s, UINT msg, LPARAM lp) {
    POINT p = LayoutPoint(s, lp);
    int hit = skin::HitTest(s.controls, s.currentPage, p.x, p.y);
    // The box's rim, around the EDIT itself.
    if (hit >= 0 && s.controls[hit].kind == skin::Kind::EditBox && s.box.Focus(false)) return {true};
    // The second press of a double click made on the button that brought
    // this page up was aimed at that page, not at this one.
    ApplyPress(s, msg == WM_LBUTTONDBLCLK ? s.input.DoublePress(s.controls, s.currentPage, p.x, p.y)
                                          : s.input.Press(s.controls, s.currentPage, p.x, p.y));
    return {true};
}

}  // namespace

MouseResult OnMouseMessage(WindowState& s, UINT msg, WPARAM, LPARAM lp) {
    switch (msg) {
        case WM_MOUSEMOVE: {
            TrackLeave(s.hwnd, &s.trackingLeave);
            POINT p = LayoutPoint(s, lp);
            ApplyRedraw(s, s.input.Move(s.controls, s.currentPage, p.x, p.y));
            return {true};
        }
        case WM_MOUSELEAVE:
            s.trackingLeave = false;
            RefreshHover(s);
            return {false};
        case WM_NCMOUSEMOVE:
            RefreshHover(s);
            return {false};
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            return Press(s, msg, lp);
        case WM_LBUTTONUP: {
            POINT p = LayoutPoint(s, lp);
            skin::InputChange change = s.input.Release(s.controls, s.currentPage, p.x, p.y);
            ApplyPress(s, change);
            return {true, change.activated};
        }
        case WM_CAPTURECHANGED:
            if (reinterpret_cast<HWND>(lp) != s.hwnd) ApplyRedraw(s, s.input.CancelPress());
            return {true};
        case WM_CANCELMODE:
            if (GetCapture() == s.hwnd) ReleaseCapture();
            return {false};
    }
    return {false};
}

LRESULT HitTestWindow(const WindowState& s, LPARAM screenPoint) {
    POINT p = {static_cast<short>(LOWORD(screenPoint)), static_cast<short>(HIWORD(screenPoint))};
    ScreenToClient(s.hwnd, &p);
    p = LayoutPoint(s, p.x, p.y);
    return skin::HitTest(s.controls, s.currentPage, p.x, p.y) >= 0 ? HTCLIENT : HTCAPTION;
}

void PointerOverBox(WindowState& s, HWND box, POINT client) {
    TrackLeave(box, &s.boxTrackingLeave);
    PointerAt(s, client);
}

void PointerLeftBox(WindowState& s) {
    s.boxTrackingLeave = false;
    RefreshHover(s);
}

void ResetPointer(WindowState& s) { ApplyPress(s, s.input.Reset()); }

void DiscardQueuedPointerInput() {
    // Two ranges: a press becomes a client or a non-client message only when
    // it is taken from the queue, by the hit test of that moment; each look
    // passes over the other kind. A look that finds nothing first reads what
    // the display has delivered meanwhile (and, under Wine, puts the painted
    // frame on the screen).
    MSG msg;
    while (PeekMessageW(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
    }
    while (PeekMessageW(&msg, nullptr, WM_NCMOUSEMOVE, WM_NCXBUTTONDBLCLK, PM_REMOVE)) {
    }
}

}  // namespace ui
