#include "ui/window_painting.h"

#include <utility>

namespace ui {
namespace {

// The focus ring's colour: a dark blue that reads on the orange picture and
// on the light ground.
constexpr COLORREF kRingColour = RGB(0x1A, 0x4B, 0x96);
// Each picture is decoded when it is first drawn (Painter::PictureOf): a
// face that is never hovered or pressed is never decoded, and one that is
// costs a millisecond or two when it first shows.

// The ring's colour: the contrast theme's where one is on.
COLORREF RingColour(const contrast::Look& look) {
    if (look.skin) return kRingColour;
    return RGB((look.ring >> 16) & 0xFF, (look.ring >> 8) & 0xFF, look.ring & 0xFF);
}

void Compose(WindowState& s, const RECT& area) {
    SkinView view{s.controls, s.currentPage, s.input, s.box.HasFocus()};
    view.focusRing = s.keys.cuesShown() && WindowHasFocus(s) ? s.keys.focus() : -1;
    view.ringColour = RingColour(s.look);
    view.spacePressed = s.keys.spacePressed();
    view.enabled = IsWindowEnabled(s.hwnd) != FALSE;
    s.painter.Compose(area, view);
}

}  // namespace

void OnPaint(WindowState& s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(s.hwnd, &ps);
    if (dc && !IsRectEmpty(&ps.rcPaint)) {
        Compose(s, ps.rcPaint);
        BitBlt(dc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
               ps.rcPaint.bottom - ps.rcPaint.top, s.painter.BackBuffer(), ps.rcPaint.left, ps.rcPaint.top,
               SRCCOPY);
    }
    EndPaint(s.hwnd, &ps);
}

void PrintClient(WindowState& s, HDC dc, LPARAM flags) {
    RECT all = {0, 0, s.painter.DeviceWidth(), s.painter.DeviceHeight()};
    Compose(s, all);
    BitBlt(dc, 0, 0, all.right, all.bottom, s.painter.BackBuffer(), 0, 0, SRCCOPY);
    if (flags & PRF_CHILDREN) s.box.Print(dc);
}

void ReplacePainter(WindowState& s, Painter&& fresh) {
    s.painter = std::move(fresh);
}

}  // namespace ui
