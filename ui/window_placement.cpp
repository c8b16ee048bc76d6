#include "ui/window_placement.h"

#include "ui/placement.h"
#include "ui/scale.h"
#include "ui/window_painting.h"
#include "win/dpi.h"

#include <utility>

namespace ui {
namespace {

// The work area of a monitor (the screen's where there is none).
RECT WorkArea(HMONITOR monitor) {
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    if (monitor && GetMonitorInfoW(monitor, &info)) return info.rcWork;
    return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

// The top-left corner of a width x height window on `work`: centred, or,
// on a smaller screen, with the band down to the close button's bottom edge
// (`titleHeight`) on it, the close button first: the user can still move the
// window and close it.
POINT Placed(const RECT& work, int width, int height, int titleHeight) {
    Origin at =
        PlaceOnWorkArea({work.left, work.top, work.right, work.bottom}, width, height, {0, 0, width, titleHeight});
    return {at.x, at.y};
}

// A painter for `dpi`, unless the one there paints at it already.
void UsePainterFor(WindowState& s, int dpi) {
    if (s.painter.BackBuffer() && dpi == s.painter.scale().dpi()) return;
    Painter fresh;
    fresh.SetLook(s.look);
    fresh.Create(s.instance, s.controls, dpi);
    s.box.UseFont(fresh);
    ReplacePainter(s, std::move(fresh));
}

}  // namespace

POINT OpeningPlace(const skin::Controls& controls) {
    POINT pointer = {0, 0};
    GetCursorPos(&pointer);
    return Placed(WorkArea(MonitorFromPoint(pointer, MONITOR_DEFAULTTOPRIMARY)), skin::kWindowWidth,
                  skin::kWindowHeight, controls[skin::kCloseButton].rect.bottom());
}

int OpeningDpi() {
    POINT pointer = {0, 0};
    GetCursorPos(&pointer);
    HMONITOR monitor = MonitorFromPoint(pointer, MONITOR_DEFAULTTOPRIMARY);
    RECT work = WorkArea(monitor);
    return LayoutDpi(win::DpiOfMonitor(monitor), work.right - work.left, work.bottom - work.top);
}

void ApplyDpi(WindowState& s, int displayDpi, const RECT* suggested) {
    if (suggested && (suggested->right <= suggested->left || suggested->bottom <= suggested->top)) suggested = nullptr;
    HMONITOR monitor = suggested ? MonitorFromRect(suggested, MONITOR_DEFAULTTONEAREST)
                                 : MonitorFromWindow(s.hwnd, MONITOR_DEFAULTTONEAREST);
    RECT work = WorkArea(monitor);
    UsePainterFor(s, LayoutDpi(displayDpi, work.right - work.left, work.bottom - work.top));
    int width = s.painter.DeviceWidth(), height = s.painter.DeviceHeight();
    POINT at = Placed(work, width, height, DeviceRect(s, s.controls[skin::kCloseButton].rect).bottom);
    if (suggested) {
        RECT there = {suggested->left, suggested->top, suggested->left + width, suggested->top + height}, shown;
        if (IntersectRect(&shown, &there, &work)) at = {suggested->left, suggested->top};
    }
    SetWindowPos(s.hwnd, nullptr, at.x, at.y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    s.box.Place(s.painter);
    InvalidateRect(s.hwnd, nullptr, FALSE);
}

}  // namespace ui
