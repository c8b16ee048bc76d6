#include "ui/window_state.h"

namespace ui {

POINT LayoutPoint(const WindowState& s, int x, int y) {
    return {s.painter.scale().ToLayout(x), s.painter.scale().ToLayout(y)};
}

POINT LayoutPoint(const WindowState& s, LPARAM lp) {
    // Sign-extended: 0xFFFF, just left of the client, becomes -1, not 65535.
    return LayoutPoint(s, static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp)));
}

void InvalidateControl(WindowState& s, int index) {
    RECT r = s.painter.RingRect(s.controls[index].rect);
    InvalidateRect(s.hwnd, &r, FALSE);
}

bool IsOurWindow(const WindowState& s, HWND window) { return window && (window == s.hwnd || s.box.Is(window)); }

bool WindowHasFocus(const WindowState& s) { return IsOurWindow(s, GetFocus()); }

}  // namespace ui
