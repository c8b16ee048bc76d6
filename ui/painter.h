// The one painter of the main window. It owns every font, brush and decoded
// picture and one back buffer the size of the window; the window composes
// what changed into the back buffer and copies it to the screen in one blit.
// It paints at one display scale: the layout's rectangles (96 DPI) go
// through scale().ToDevice, and a new scale means a new painter.
#pragma once

#include "win/handles.h"
#include "ui/contrast.h"
#include "ui/scale.h"
#include "ui/skin.h"

#include <windows.h>

#include <array>
#include <string>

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
    bool enabled = true;      // false: nothing can be used now (a message box is open)
};

// The faces the skin's text asks for, in turn: the English name that every
// language of Windows resolves, its Chinese name, then the older face that
// every Chinese Windows has (and each language pack for Chinese).
inline constexpr const wchar_t* kSkinFontFaces[] = {L"Microsoft YaHei", L"微软雅黑", L"SimSun", L"宋体"};

// The first of kSkinFontFaces that the system has; "" when it has none, and
// the fonts then ask for a face with simplified Chinese by its charset.
const wchar_t* SkinFontFace();

// A decoded picture: a top-down 32-bit DIB section, premultiplied alpha.
struct Picture {
    handles::UniqueGdi<HBITMAP> bitmap;
    int width = 0;
    int height = 0;
};

// Decodes a PNG held in memory and, when the size differs, resizes it
// smoothly to width x height (0 = as drawn).
HRESULT DecodePicture(const void* png, DWORD size, int width, int height, Picture* out);

// Starts decoding the background for a painter of `dpi` on a worker thread,
// so that the first frame finds it made: call it once, early, before the
// window. The first painter of that scale takes it; one of another scale
// decodes its own, and it is dropped. No two pictures are ever decoded at
// once: a painter's decode waits for the worker first. Another may be
// prepared once the last one was taken or dropped.
void PrepareBackground(HINSTANCE instance, int dpi);

class Painter {
public:
    Painter() = default;
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;
    // A rescale makes a whole new painter and then moves it in, so that the
    // old fonts outlive the moment the EDIT is given the new one. The back
    // bitmap is selected into the back DC, and Windows refuses to delete a
    // bitmap that is selected: the DC must go first, both when a painter is
    // replaced (members are assigned in the order they are declared) and
    // when it ends (members are destroyed in the reverse order, hence the
    // destructor).
    Painter(Painter&&) = default;
    Painter& operator=(Painter&&) = default;
    ~Painter() { backDc_.reset(); }

    // Makes the back buffer, the fonts and the brushes for `dpi`. Pictures
    // are decoded from the RCDATA resources of `instance` when first drawn
    // (see DecodeRemaining). Returns false when the back buffer cannot be
    // made; `controls` must outlive the painter.
    bool Create(HINSTANCE instance, const skin::Controls& controls, int dpi);

    // The colours and pictures to draw with (ui/contrast.h): the skin's, or
    // a contrast theme's, for which the brushes are made anew. The skin's
    // until told otherwise.
    void SetLook(const contrast::Look& look);
    const contrast::Look& look() const { return look_; }

    // Decodes the pictures not drawn yet (the window never does: a face is
    // decoded when first drawn). Returns false when a picture is missing or
    // cannot be decoded; the painter still works and leaves that picture out.
    bool DecodeRemaining();
    // Whether `id` has been decoded (or tried) by this painter.
    bool Decoded(skin::Picture id) const { return decoded_[static_cast<int>(id)]; }

    // Composes `area` (device pixels) into the back buffer.
    void Compose(const RECT& area, const SkinView& view);

    const Scale& scale() const { return scale_; }
    // A layout rectangle on the screen: the one mapping the window and the
    // painter use for drawing, invalidating and placing child windows.
    RECT DeviceRect(const skin::Rect& layout) const;
    // What the focus ring around a layout rectangle covers, in device pixels.
    RECT RingRect(const skin::Rect& layout) const;
    int DeviceWidth() const { return scale_.ToDevice(skin::kWindowWidth); }
    int DeviceHeight() const { return scale_.ToDevice(skin::kWindowHeight); }

    HDC BackBuffer() const { return backDc_.get(); }
    // Whether this painter's background is the one PrepareBackground made.
    bool TookPreparedBackground() const { return tookPreparedBackground_; }
    HFONT FontOf(skin::Font font) const;
    // The folder box's ground and words (WM_CTLCOLOREDIT).
    HBRUSH EditBrush() const { return editBrush_.get(); }
    COLORREF EditTextColour() const;
    COLORREF EditBackColour() const;

private:
    const Picture& PictureOf(skin::Picture id);
    bool Decode(skin::Picture id);
    void DeviceSize(skin::Picture id, int width1x, int height1x, int* width, int* height) const;
    void Blend(skin::Picture id, int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh);
    void BlendWhole(skin::Picture id, int dx, int dy, int dw, int dh);
    void DrawCaption(const skin::Control& c, const RECT& box, UINT format);
    void DrawWords(const std::wstring& text, HFONT font, COLORREF colour, const RECT& box, UINT format);
    void DrawControl(const skin::Control& c, skin::Face face, const SkinView& view);
    void ComposeContrastGround(const RECT& area);
    void DrawControlInContrast(int index, skin::Face face, const SkinView& view);
    void DrawFrame(const RECT& box, COLORREF colour, int width);
    void DrawWindowGlyph(skin::Kind kind, const RECT& box, COLORREF colour);
    void DrawEditEdges(const skin::Rect& r, skin::Face face);
    void DrawFocusRing(const skin::Control& c, COLORREF colour);

    HINSTANCE instance_ = nullptr;
    const skin::Controls* controls_ = nullptr;
    Scale scale_;
    handles::UniqueDc backDc_;  // before backBitmap_: see the move above
    handles::UniqueGdi<HBITMAP> backBitmap_;
    handles::UniqueDc pictureDc_;
    std::array<Picture, skin::kPictureCount> pictures_;
    std::array<bool, skin::kPictureCount> decoded_{};  // tried, whether or not it worked
    bool tookPreparedBackground_ = false;
    std::array<handles::UniqueGdi<HFONT>, 4> fonts_;
    handles::UniqueGdi<HFONT> titleFont_;  // the product's name, where no picture shows it
    contrast::Look look_;
    // The skin's ground, track and folder box; in a contrast theme, the
    // page, the bar's track and fill, and the buttons' faces at rest and
    // active.
    handles::UniqueGdi<HBRUSH> editBrush_;
    handles::UniqueGdi<HBRUSH> groundBrush_;
    handles::UniqueGdi<HBRUSH> trackBrush_;
    handles::UniqueGdi<HBRUSH> fillBrush_;
    handles::UniqueGdi<HBRUSH> buttonBrush_;
    handles::UniqueGdi<HBRUSH> activeBrush_;
};

}  // namespace ui
