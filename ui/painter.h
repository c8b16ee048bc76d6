// The one painter of the main window. It owns every font, brush and decoded
// picture and one back buffer the size of the window; the window composes
// what changed into the back buffer and copies it to the screen in one blit.
#pragma once

#include "win/handles.h"
#include "ui/skin.h"

#include <windows.h>

#include <array>

struct IWICImagingFactory;

namespace ui {

// What the painter draws: the skin's table and the state around it.
struct SkinView {
    const skin::Controls& controls;
    int currentPage;
    const skin::InputMachine& input;
    bool editFocused;
    int focusRing = -1;       // the control the focus ring surrounds; -1: none
    COLORREF ringColour = 0;
    int spacePressed = -1;    // a button held down with Space shows pressed
};

// A decoded picture: a top-down 32-bit DIB section, premultiplied alpha.
struct Picture {
    handles::UniqueGdi<HBITMAP> bitmap;
    int width = 0;
    int height = 0;
};

// Decodes a PNG held in memory with the Windows Imaging Component and, when
// the size differs, resizes it smoothly to width x height (0 = as drawn).
// COM must be initialised on the thread. Without a factory, makes its own.
HRESULT DecodePicture(IWICImagingFactory* factory, const void* png, DWORD size, int width, int height,
                      Picture* out);
HRESULT DecodePicture(const void* png, DWORD size, int width, int height, Picture* out);

class Painter {
public:
    Painter() = default;
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Makes the back buffer, the fonts and the brush, and decodes every
    // picture from the RCDATA resources of `instance`. Returns false when a
    // picture is missing or cannot be decoded; the painter still works and
    // leaves that picture out.
    bool Create(HINSTANCE instance, const skin::Controls& controls);

    // Composes `area` (window coordinates) into the back buffer.
    void Compose(const RECT& area, const SkinView& view);

    HDC BackBuffer() const { return backDc_.get(); }
    HFONT FontOf(skin::Font font) const;
    HBRUSH EditBrush() const { return editBrush_.get(); }

private:
    void Blend(skin::Picture id, int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh);
    void BlendWhole(skin::Picture id, int dx, int dy, int dw, int dh);
    void DrawCaption(const skin::Control& c, const RECT& box, UINT format);
    void DrawControl(const skin::Control& c, skin::Face face, const SkinView& view);
    void DrawEditEdges(const skin::Rect& r, skin::Face face);
    void DrawFocusRing(const skin::Control& c, COLORREF colour);

    handles::UniqueGdi<HBITMAP> backBitmap_;
    handles::UniqueDc backDc_;
    handles::UniqueDc pictureDc_;
    std::array<Picture, skin::kPictureCount> pictures_;
    std::array<handles::UniqueGdi<HFONT>, 4> fonts_;
    handles::UniqueGdi<HBRUSH> editBrush_;
    handles::UniqueGdi<HBRUSH> groundBrush_;
    handles::UniqueGdi<HBRUSH> trackBrush_;
};

}  // namespace ui
