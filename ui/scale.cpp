/*
 * Converts between layout and device pixels in 64-bit integer steps and picks the DPIs to work at.
 * ToDevice defines the rounding; its rectangle form, ToLayout and the fit test in LayoutDpi all
 * build on it, so they agree.
 */
#include "ui/scale.h"

#include <algorithm>

namespace ui {
namespace {

// Floor division, also for negative numerators (points left of the window).
long long FloorDiv(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

int LayoutDpi(int displayDpi, int workWidth, int workHeight) {
    int dpi = std::clamp(displayDpi, kMinDpi, kMaxDpi);
    auto fits = [&](int d) {
        Scale s(d);
        return (workWidth <= 0 || s.ToDevice(skin::kWindowWidth) <= workWidth) &&
               (workHeight <= 0 || s.ToDevice(skin::kWindowHeight) <= workHeight);
    };
    while (dpi > kMinDpi && !fits(dpi)) --dpi;
    return dpi;
}

Scale::Scale(int dpi) : dpi_(std::clamp(dpi, kMinDpi, kMaxDpi)) {}

int Scale::ToDevice(int layout) const {
    return static_cast<int>(FloorDiv(static_cast<long long>(layout) * dpi_ + kLayoutDpi / 2, kLayoutDpi));
}

skin::Rect Scale::ToDevice(const skin::Rect& layout) const {
    // The size comes from the scaled edges: at 144 DPI a width of 1 becomes 2 at left 0 but 1 at
    // left 1.
    int left = ToDevice(layout.left), top = ToDevice(layout.top);
    return {left, top, ToDevice(layout.right()) - left, ToDevice(layout.bottom()) - top};
}

// At 120 DPI, device 1 is first estimated as 0, but ToDevice(1) is 1, so the first loop raises it
// to 1.
int Scale::ToLayout(int device) const {
    // An estimate, then the exact answer by the monotonic ToDevice.
    int layout = static_cast<int>(FloorDiv(static_cast<long long>(device) * kLayoutDpi, dpi_));
    while (ToDevice(layout + 1) <= device) ++layout;
    while (ToDevice(layout) > device) --layout;
    return layout;
}

int ChoosePictureDpi(const int* available, int count, int dpi) {
    int smallestLarger = -1, largest = -1;
    for (int i = 0; i < count; ++i) {
        int a = available[i];
        if (a == dpi) return a;
        if (a > dpi && (smallestLarger < 0 || a < smallestLarger)) smallestLarger = a;
        if (a > largest) largest = a;
    }
    return smallestLarger >= 0 ? smallestLarger : largest;
}

}  // namespace ui
