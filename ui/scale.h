// Display scale as pure arithmetic. The layout is written in pixels at
// 96 DPI; the window shows it at its monitor's DPI. Every layout rectangle
// goes through Scale::ToDevice and every device point back through
// Scale::ToLayout, so that what is drawn and what is hit always agree.
// Standard C++ only.
#pragma once

#include "ui/skin.h"

namespace ui {

constexpr int kLayoutDpi = 96;
// Windows offers 100 % to 500 %; below 100 % the layout would not fit its
// own text.
constexpr int kMinDpi = 96;
constexpr int kMaxDpi = 480;

// The DPI to lay the window out at on a display of `displayDpi` whose work
// area is workWidth x workHeight (0 = unknown): the display's, within
// kMinDpi..kMaxDpi, and lowered until the window fits the work area, but
// never below kMinDpi.
int LayoutDpi(int displayDpi, int workWidth, int workHeight);

class Scale {
public:
    explicit Scale(int dpi = kLayoutDpi);

    int dpi() const { return dpi_; }
    // A layout coordinate or length in device pixels, rounded half up.
    int ToDevice(int layout) const;
    // A rectangle's edges, each scaled: rectangles that touch in the layout
    // touch on the screen, and the device rectangle is never shifted.
    skin::Rect ToDevice(const skin::Rect& layout) const;
    // The layout coordinate under device pixel `device`: the largest one
    // whose device coordinate is at or before it. A device point lies in
    // ToDevice(r) exactly when its layout point lies in r.
    int ToLayout(int device) const;

private:
    int dpi_;
};

// Of the DPIs a picture is drawn at, the one to draw it from at `dpi`, as
// skin engines pick an image: the exact one, else the smallest larger one
// (shrinking keeps edges crisp), else the largest. -1 when there is none.
int ChoosePictureDpi(const int* available, int count, int dpi);

}  // namespace ui
