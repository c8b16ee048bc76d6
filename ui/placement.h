// Where the window opens on its monitor, as pure arithmetic. Centred on the
// work area where it fits; on a screen smaller than the window, the part
// that lets the user move and close it stays on the work area. Standard C++
// only, tested natively.
#pragma once

namespace ui {

// A rectangle: screen coordinates for a work area, window coordinates for
// the part of a window to keep in view.
struct Area {
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct Origin {
    int x = 0, y = 0;
};

// The top-left corner for a width x height window on `work`. In each
// direction the window is centred where it fits. Where it does not, it
// still covers the work area, and `keep` (the title area with the close
// button, in window coordinates) lies on it; where even `keep` is larger
// than the work area, its right end and its top are the parts shown.
Origin PlaceOnWorkArea(const Area& work, int width, int height, const Area& keep);

}  // namespace ui
