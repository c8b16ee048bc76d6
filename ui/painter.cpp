#include "ui/painter.h"

#include "build_config.h"
#include "ui/png_decoder.h"
#include "ui/resample.h"

#include <cstring>
#include <iterator>
#include <utility>

namespace ui {
namespace {

using skin::Face;
using skin::Kind;

constexpr wchar_t kSiteAddress[] = L"" HELAN_SITE_ADDRESS;
constexpr COLORREF kGroundColour = RGB(0xFD, 0xF3, 0xE8);  // the picture's plain ground
constexpr COLORREF kTrackColour = RGB(0xE9, 0xE4, 0xDE);
constexpr COLORREF kEditColour = RGB(0xFF, 0xFF, 0xFF);
constexpr int kCheckGap = 6;  // between a check box's box and its caption
constexpr int kCheckSide = 15;  // a check box's box
// Where no picture is drawn (a contrast theme), the words the background
// shows are text: the product's name and its line below, in the background's
// places (layout pixels).
constexpr wchar_t kProductName[] = L"禾岚物流网";
constexpr wchar_t kProductLine[] = L"智慧物流 · 云端管理 · 全程可视";
constexpr skin::Rect kProductNameRect{140, 46, 380, 60};
constexpr skin::Rect kProductLineRect{142, 106, 380, 24};
constexpr int kProductNamePixels = 44;
// The fonts' sizes in pixels at 96 DPI, by skin::Font.
constexpr int kFontPixels[] = {0, 14, 16, 20};

COLORREF ToColorRef(uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

RECT ToRect(const skin::Rect& r) { return {r.left, r.top, r.right(), r.bottom()}; }

bool Intersects(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool InRun(skin::Picture id, skin::Picture first, skin::Picture last) {
    return static_cast<int>(id) >= static_cast<int>(first) && static_cast<int>(id) <= static_cast<int>(last);
}

// A top-down 32-bit DIB section and its pixels.
handles::UniqueGdi<HBITMAP> MakeDib(int width, int height, void** bits) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return handles::UniqueGdi<HBITMAP>(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0));
}

int CALLBACK NoteFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;  // one is enough
}

bool HasFace(HDC dc, const wchar_t* face) {
    LOGFONTW query = {};
    query.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(query.lfFaceName, face, LF_FACESIZE);
    bool found = false;
    EnumFontFamiliesExW(dc, &query, NoteFace, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

handles::UniqueGdi<HFONT> MakeFont(int pixels, int weight = FW_NORMAL) {
    const wchar_t* face = SkinFontFace();
    // Without any of the faces, the font mapper picks one that has the
    // simplified Chinese characters.
    BYTE charset = *face ? DEFAULT_CHARSET : GB2312_CHARSET;
    return handles::UniqueGdi<HFONT>(CreateFontW(-pixels, 0, 0, 0, weight, FALSE, FALSE, FALSE, charset,
                                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                                                 DEFAULT_PITCH | FF_DONTCARE, face));
}

// An RCDATA resource's bytes, or null.
const void* ResourceBytes(HINSTANCE instance, int id, DWORD* size) {
    HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(id), RT_RCDATA);
    HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    *size = data ? SizeofResource(instance, found) : 0;
    return *size ? data : nullptr;
}

}  // namespace

const wchar_t* SkinFontFace() {
    // Looked up once: the installed fonts do not change while the program runs.
    static const wchar_t* const face = [] {
        handles::UniqueDc dc(CreateCompatibleDC(nullptr));
        for (const wchar_t* candidate : kSkinFontFaces)
            if (dc && HasFace(dc.get(), candidate)) return candidate;
        return L"";
    }();
    return face;
}

HRESULT DecodePicture(const void* png, DWORD size, int width, int height, Picture* out) {
    DecodedPng decoded = DecodePng(png, size);
    if (!decoded) return E_INVALIDARG;
    if (width <= 0 || height <= 0) {
        width = decoded.width;
        height = decoded.height;
    }
    // The background at 500 % is 3690 x 2240.
    constexpr int kMaxShownSide = 4096;
    if (width > kMaxShownSide || height > kMaxShownSide) return E_INVALIDARG;
    void* bits = nullptr;
    handles::UniqueGdi<HBITMAP> bitmap = MakeDib(width, height, &bits);
    if (!bitmap) return E_OUTOFMEMORY;
    // Straight into the bitmap: no picture is ever held twice.
    PixelView dest{static_cast<uint8_t*>(bits), width, height, width * 4};
    if (!ResizePremultiplied(decoded.View(), dest)) return E_FAIL;
    GdiFlush();
    out->bitmap = std::move(bitmap);
    out->width = width;
    out->height = height;
    return S_OK;
}

bool Painter::Create(HINSTANCE instance, const skin::Controls& controls, int dpi) {
    instance_ = instance;
    controls_ = &controls;
    scale_ = Scale(dpi);
    void* bits = nullptr;
    backBitmap_ = MakeDib(DeviceWidth(), DeviceHeight(), &bits);
    backDc_.reset(CreateCompatibleDC(nullptr));
    pictureDc_.reset(CreateCompatibleDC(nullptr));
    if (!backBitmap_ || !backDc_ || !pictureDc_) return false;
    SelectObject(backDc_.get(), backBitmap_.get());
    SetBkMode(backDc_.get(), TRANSPARENT);

    for (skin::Font font : {skin::Font::YaHei14, skin::Font::YaHei16, skin::Font::YaHei20}) {
        int index = static_cast<int>(font);
        fonts_[index] = MakeFont(scale_.ToDevice(kFontPixels[index]));
    }
    titleFont_ = MakeFont(scale_.ToDevice(kProductNamePixels), FW_BOLD);
    SetLook(look_);
    return true;
}

void Painter::SetLook(const contrast::Look& look) {
    look_ = look;
    auto brush = [](COLORREF colour) { return handles::UniqueGdi<HBRUSH>(CreateSolidBrush(colour)); };
    if (look_.skin) {
        editBrush_ = brush(kEditColour);
        groundBrush_ = brush(kGroundColour);
        trackBrush_ = brush(kTrackColour);
        fillBrush_.reset();
        buttonBrush_.reset();
        activeBrush_.reset();
        return;
    }
    editBrush_ = brush(ToColorRef(look_.page.face));
    groundBrush_ = brush(ToColorRef(look_.page.face));
    trackBrush_ = brush(ToColorRef(look_.barTrack));
    fillBrush_ = brush(ToColorRef(look_.barFill));
    buttonBrush_ = brush(ToColorRef(look_.button.face));
    activeBrush_ = brush(ToColorRef(look_.active.face));
}

COLORREF Painter::EditTextColour() const { return look_.skin ? RGB(0, 0, 0) : ToColorRef(look_.page.text); }

COLORREF Painter::EditBackColour() const { return look_.skin ? kEditColour : ToColorRef(look_.page.face); }

RECT Painter::DeviceRect(const skin::Rect& layout) const { return ToRect(scale_.ToDevice(layout)); }

// What a picture covers on the screen. The background fills the window and
// a picture button's faces fill its box (they are stored at the sizes of
// their role); the edit box's pieces are made of two halves, each of which
// scales on its own; every other picture is shown at its 1x size, scaled.
void Painter::DeviceSize(skin::Picture id, int width1x, int height1x, int* width, int* height) const {
    using P = skin::Picture;
    const skin::Rect* box = nullptr;
    if (InRun(id, P::QuickNormal, P::QuickPressed)) box = &(*controls_)[skin::IndexOf(ControlId::超级按钮EX_快速安装)].rect;
    if (InRun(id, P::CustomNormal, P::CustomPressed))
        box = &(*controls_)[skin::IndexOf(ControlId::超级按钮EX_自定义安装)].rect;
    if (id == P::Background) {
        *width = DeviceWidth();
        *height = DeviceHeight();
    } else if (box) {
        skin::Rect device = scale_.ToDevice(*box);
        *width = device.width;
        *height = device.height;
    } else if (InRun(id, P::EditVNormal, P::EditVFocus)) {
        *width = 2 * scale_.ToDevice(width1x / 2);
        *height = scale_.ToDevice(height1x);
    } else if (InRun(id, P::EditHNormal, P::EditHFocus)) {
        *width = scale_.ToDevice(width1x);
        *height = 2 * scale_.ToDevice(height1x / 2);
    } else {
        *width = scale_.ToDevice(width1x);
        *height = scale_.ToDevice(height1x);
    }
}

namespace {

// The PNG of a picture that suits a scale, and the picture's 1x size, which
// the layout is drawn for.
struct PictureSource {
    const void* data = nullptr;
    DWORD size = 0;
    int width1x = 0, height1x = 0;
};

bool FindSource(HINSTANCE instance, skin::Picture id, int dpi, PictureSource* out) {
    const void* data[skin::kPictureScaleCount] = {};
    DWORD sizes[skin::kPictureScaleCount] = {};
    int available[skin::kPictureScaleCount];
    int count = 0;
    for (int s = 0; s < skin::kPictureScaleCount; ++s) {
        data[s] = ResourceBytes(instance, skin::ResourceOf(id, s), &sizes[s]);
        int w = 0, h = 0;
        if (!data[s] || !PngSize(data[s], sizes[s], &w, &h)) continue;
        available[count++] = skin::kPictureDpis[s];
        if (out->width1x == 0) {  // from the smallest scale there is
            out->width1x = (w * skin::kPictureDpis[0] + skin::kPictureDpis[s] - 1) / skin::kPictureDpis[s];
            out->height1x = (h * skin::kPictureDpis[0] + skin::kPictureDpis[s] - 1) / skin::kPictureDpis[s];
        }
    }
    int chosen = ChoosePictureDpi(available, count, dpi);
    if (chosen < 0) return false;
    int s = 0;
    while (skin::kPictureDpis[s] != chosen) ++s;
    out->data = data[s];
    out->size = sizes[s];
    return true;
}

// The background decoded ahead (PrepareBackground). The worker writes the
// picture; the main thread reads it only once the worker has ended. Plain
// handles, nothing to destroy: a program that ends before its window (one
// that found another copy running) may end while the worker still runs.
struct EarlyBackground {
    HANDLE worker;
    HINSTANCE instance;
    int dpi;
    HBITMAP bitmap;
    int width, height;
};
EarlyBackground g_early;

DWORD WINAPI DecodeEarlyBackground(void*) {
    PictureSource source;
    const Scale scale(g_early.dpi);
    Picture picture;
    if (FindSource(g_early.instance, skin::Picture::Background, g_early.dpi, &source) &&
        SUCCEEDED(DecodePicture(source.data, source.size, scale.ToDevice(skin::kWindowWidth),
                                scale.ToDevice(skin::kWindowHeight), &picture))) {
        g_early.width = picture.width;
        g_early.height = picture.height;
        g_early.bitmap = picture.bitmap.release();
    }
    return 0;
}

// Waits for the worker, if one runs: its picture is then whole, and the
// decoder is free.
void FinishEarlyBackground() {
    if (!g_early.worker) return;
    WaitForSingleObject(g_early.worker, INFINITE);
    CloseHandle(g_early.worker);
    g_early.worker = nullptr;
}

}  // namespace

void PrepareBackground(HINSTANCE instance, int dpi) {
    if (g_early.worker || g_early.bitmap) return;  // one at a time
    g_early.instance = instance;
    g_early.dpi = dpi;
    // Without a worker, the first frame decodes it as before.
    g_early.worker = CreateThread(nullptr, 0, DecodeEarlyBackground, nullptr, 0, nullptr);
}

bool Painter::Decode(skin::Picture id) {
    int index = static_cast<int>(id);
    decoded_[index] = true;
    FinishEarlyBackground();
    if (id == skin::Picture::Background && g_early.bitmap) {
        // Taken by the first painter that draws a background; dropped if it
        // is not for this one.
        Picture early;
        early.bitmap.reset(std::exchange(g_early.bitmap, nullptr));
        early.width = g_early.width;
        early.height = g_early.height;
        if (g_early.instance == instance_ && g_early.dpi == scale_.dpi() && early.width == DeviceWidth() &&
            early.height == DeviceHeight()) {
            pictures_[index] = std::move(early);
            tookPreparedBackground_ = true;
            return true;
        }
    }
    PictureSource source;
    if (!FindSource(instance_, id, scale_.dpi(), &source)) return false;
    int width = 0, height = 0;
    DeviceSize(id, source.width1x, source.height1x, &width, &height);
    return SUCCEEDED(DecodePicture(source.data, source.size, width, height, &pictures_[index]));
}

const Picture& Painter::PictureOf(skin::Picture id) {
    int index = static_cast<int>(id);
    if (!decoded_[index] && instance_) Decode(id);
    return pictures_[index];
}

bool Painter::DecodeRemaining() {
    bool complete = true;
    for (int i = 0; i < skin::kPictureCount; ++i) {
        if (!decoded_[i] && instance_) Decode(static_cast<skin::Picture>(i));
        complete &= static_cast<bool>(pictures_[i].bitmap);
    }
    return complete;
}

HFONT Painter::FontOf(skin::Font font) const { return fonts_[static_cast<int>(font)].get(); }

void Painter::Blend(skin::Picture id, int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh) {
    const Picture& p = PictureOf(id);
    if (!p.bitmap || dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
    handles::SelectObjectScope select(pictureDc_.get(), p.bitmap.get());
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    GdiAlphaBlend(backDc_.get(), dx, dy, dw, dh, pictureDc_.get(), sx, sy, sw, sh, blend);
}

void Painter::BlendWhole(skin::Picture id, int dx, int dy, int dw, int dh) {
    const Picture& p = PictureOf(id);
    Blend(id, 0, 0, p.width, p.height, dx, dy, dw, dh);
}

void Painter::DrawCaption(const skin::Control& c, const RECT& box, UINT format) {
    DrawWords(c.caption, FontOf(c.font), ToColorRef(c.textColor), box, format);
}

void Painter::DrawWords(const std::wstring& text, HFONT font, COLORREF colour, const RECT& box, UINT format) {
    if (text.empty()) return;
    HDC dc = backDc_.get();
    handles::SelectObjectScope select(dc, font);
    SetTextColor(dc, colour);
    RECT r = box;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

// A frame `width` device pixels wide inside `box`.
void Painter::DrawFrame(const RECT& box, COLORREF colour, int width) {
    HDC dc = backDc_.get();
    handles::UniqueGdi<HBRUSH> owned(CreateSolidBrush(colour));
    HBRUSH brush = owned.get();
    const RECT sides[] = {{box.left, box.top, box.right, box.top + width},
                          {box.left, box.bottom - width, box.right, box.bottom},
                          {box.left, box.top, box.left + width, box.bottom},
                          {box.right - width, box.top, box.right, box.bottom}};
    for (const RECT& side : sides) FillRect(dc, &side, brush);
}

// The window's buttons without their pictures: a bar for minimise, a cross
// for close, in the middle of the button.
void Painter::DrawWindowGlyph(Kind kind, const RECT& box, COLORREF colour) {
    HDC dc = backDc_.get();
    const int half = scale_.ToDevice(5);
    const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    handles::UniqueGdi<HPEN> pen(CreatePen(PS_SOLID, scale_.ToDevice(1), colour));
    handles::SelectObjectScope select(dc, pen.get());
    if (kind == Kind::MinimiseButton) {
        MoveToEx(dc, cx - half, cy + half / 2, nullptr);
        LineTo(dc, cx + half, cy + half / 2);
    } else {
        MoveToEx(dc, cx - half, cy - half, nullptr);
        LineTo(dc, cx + half, cy + half);
        MoveToEx(dc, cx - half, cy + half, nullptr);
        LineTo(dc, cx + half, cy - half);
    }
}

// The whole area in the page's colour, with the words of the background
// picture as text.
void Painter::ComposeContrastGround(const RECT& area) {
    HDC dc = backDc_.get();
    FillRect(dc, &area, groundBrush_.get());
    const COLORREF words = ToColorRef(look_.page.text);
    RECT name = DeviceRect(kProductNameRect);
    if (Intersects(area, name))
        DrawWords(kProductName, titleFont_.get(), words, name, DT_LEFT);
    RECT line = DeviceRect(kProductLineRect);
    if (Intersects(area, line))
        DrawWords(kProductLine, FontOf(skin::Font::YaHei16), words, line, DT_LEFT);
}

// A control in a contrast theme: faces and words in the theme's colours,
// each button framed in its words' colour so that it shows on any page,
// and hovered, pressed or focused in the theme's active colours.
void Painter::DrawControlInContrast(int index, Face face, const SkinView& view) {
    HDC dc = backDc_.get();
    const skin::Control& c = view.controls[index];
    const skin::Rect d = scale_.ToDevice(c.rect);
    RECT box = ToRect(d);
    const int line = scale_.ToDevice(1);
    const bool active = face != Face::Normal || view.focusRing == index;
    const contrast::Ink& ink = active ? look_.active : look_.button;
    HBRUSH inkBrush = active ? activeBrush_.get() : buttonBrush_.get();
    const COLORREF pageWords = ToColorRef(view.enabled ? look_.page.text : look_.disabled);
    const COLORREF inkWords = ToColorRef(view.enabled ? ink.text : look_.disabled);
    switch (c.kind) {
        case Kind::PictureButton:
        case Kind::PushButton:
        case Kind::MinimiseButton:
        case Kind::CloseButton:
            FillRect(dc, &box, inkBrush);
            DrawFrame(box, ToColorRef(ink.text), line);
            if (c.kind == Kind::MinimiseButton || c.kind == Kind::CloseButton)
                DrawWindowGlyph(c.kind, box, inkWords);
            else
                DrawWords(c.kind == Kind::PushButton ? c.caption : std::wstring(c.words), FontOf(c.font), inkWords,
                          box, DT_CENTER);
            break;
        case Kind::Label:
            DrawWords(c.caption, FontOf(c.font), pageWords, box, DT_LEFT);
            break;
        case Kind::Notice:
            DrawWords(c.caption, FontOf(c.font), pageWords, box, DT_CENTER | DT_END_ELLIPSIS);
            break;
        case Kind::CheckBox: {
            const int side = scale_.ToDevice(kCheckSide);
            RECT square = {d.left, d.top + (d.height - side) / 2, d.left + side, 0};
            square.bottom = square.top + side;
            FillRect(dc, &square, inkBrush);
            DrawFrame(square, ToColorRef(ink.text), line);
            if (c.checked) {
                handles::UniqueGdi<HPEN> pen(CreatePen(PS_SOLID, scale_.ToDevice(2), inkWords));
                handles::SelectObjectScope select(dc, pen.get());
                MoveToEx(dc, square.left + side / 5, square.top + side / 2, nullptr);
                LineTo(dc, square.left + side * 2 / 5, square.bottom - side / 4);
                LineTo(dc, square.right - side / 5, square.top + side / 4);
            }
            RECT text = box;
            text.left += side + scale_.ToDevice(kCheckGap);
            DrawWords(c.caption, FontOf(c.font), pageWords, text, DT_LEFT);
            break;
        }
        case Kind::ProgressBar: {
            FillRect(dc, &box, trackBrush_.get());
            RECT filled = box;
            filled.right = box.left + skin::FilledWidth(d.width, c.position);
            FillRect(dc, &filled, fillBrush_.get());
            DrawFrame(box, ToColorRef(look_.page.text), line);
            break;
        }
        case Kind::EditBox: {
            FillRect(dc, &box, editBrush_.get());
            const bool marked = view.editFocused || face == Face::Hover;
            DrawFrame(box, ToColorRef(marked ? look_.ring : look_.page.text), marked ? 2 * line : line);
            break;
        }
    }
}

void Painter::DrawEditEdges(const skin::Rect& r, Face face) {
    auto vertical = static_cast<skin::Picture>(static_cast<int>(skin::Picture::EditVNormal) + static_cast<int>(face));
    auto horizontal = static_cast<skin::Picture>(static_cast<int>(vertical) + skin::kSecondRun);
    const Picture& v = PictureOf(vertical);
    const Picture& h = PictureOf(horizontal);
    int side = v.width / 2;  // each half of the vertical piece is one side
    int band = h.height / 2; // each half of the horizontal piece is one edge
    if (side <= 0 || band <= 0) return;
    // The side pieces keep their corner rows and stretch only between them,
    // so the corners stay sharp at any height.
    int corner = band;
    int middle = v.height - 2 * corner;
    for (int half = 0; half < 2; ++half) {
        int sx = half * side;
        int dx = half == 0 ? r.left : r.right() - side;
        Blend(vertical, sx, 0, side, corner, dx, r.top, side, corner);
        Blend(vertical, sx, corner, side, middle, dx, r.top + corner, side, r.height - 2 * corner);
        Blend(vertical, sx, v.height - corner, side, corner, dx, r.bottom() - corner, side, corner);
    }
    Blend(horizontal, 0, 0, h.width, band, r.left + side, r.top, r.width - 2 * side, band);
    Blend(horizontal, 0, band, h.width, band, r.left + side, r.bottom() - band, r.width - 2 * side, band);
}

void Painter::DrawControl(const skin::Control& c, Face face, const SkinView& view) {
    HDC dc = backDc_.get();
    const skin::Rect d = scale_.ToDevice(c.rect);
    RECT box = ToRect(d);
    auto faceOf = [&](int offset) {
        return static_cast<skin::Picture>(static_cast<int>(c.faces) + offset + static_cast<int>(face));
    };
    switch (c.kind) {
        case Kind::PictureButton:
        case Kind::MinimiseButton:
        case Kind::CloseButton: {
            skin::Picture id = faceOf(0);
            const Picture& p = PictureOf(id);
            // Faces fill their box; the window's buttons are centred in theirs.
            BlendWhole(id, d.left + (d.width - p.width) / 2, d.top + (d.height - p.height) / 2, p.width, p.height);
            break;
        }
        case Kind::PushButton:
            BlendWhole(faceOf(0), d.left, d.top, d.width, d.height);
            DrawCaption(c, box, DT_CENTER);
            break;
        case Kind::Label:
            DrawCaption(c, box, DT_LEFT);
            break;
        case Kind::Notice:
            // A notice may name a long folder: it ends in "..." rather than
            // running off its line.
            DrawCaption(c, box, DT_CENTER | DT_END_ELLIPSIS);
            break;
        case Kind::CheckBox: {
            skin::Picture id = faceOf(c.checked ? skin::kSecondRun : 0);
            const Picture& p = PictureOf(id);
            BlendWhole(id, d.left, d.top + (d.height - p.height) / 2, p.width, p.height);
            RECT text = box;
            text.left += p.width + scale_.ToDevice(kCheckGap);
            DrawCaption(c, text, DT_LEFT);
            break;
        }
        case Kind::ProgressBar: {
            FillRect(dc, &box, trackBrush_.get());
            int filled = skin::FilledWidth(d.width, c.position);
            BlendWhole(c.faces, d.left, d.top, filled, d.height);
            break;
        }
        case Kind::EditBox:
            FillRect(dc, &box, editBrush_.get());
            DrawEditEdges(d, view.editFocused ? Face::Focus : face == Face::Hover ? Face::Hover : Face::Normal);
            break;
    }
}

// The focus ring at 96 DPI: a rounded outline 3 pixels clear of the
// control, 2 wide, with corners of 8.
constexpr int kRingGap = 3, kRingWidth = 2, kRingRound = 8;

RECT Painter::RingRect(const skin::Rect& layout) const {
    RECT r = DeviceRect(layout);
    int out = scale_.ToDevice(kRingGap) + scale_.ToDevice(kRingWidth);
    InflateRect(&r, out, out);
    return r;
}

// Around the control, clear of it, so that it reads on any face.
void Painter::DrawFocusRing(const skin::Control& c, COLORREF colour) {
    HDC dc = backDc_.get();
    handles::UniqueGdi<HPEN> pen(CreatePen(PS_INSIDEFRAME, scale_.ToDevice(kRingWidth), colour));
    handles::SelectObjectScope selectPen(dc, pen.get());
    handles::SelectObjectScope selectBrush(dc, GetStockObject(NULL_BRUSH));
    const RECT ring = RingRect(c.rect);
    int round = scale_.ToDevice(kRingRound);
    RoundRect(dc, ring.left, ring.top, ring.right, ring.bottom, round, round);
}

void Painter::Compose(const RECT& area, const SkinView& view) {
    HDC dc = backDc_.get();
    if (!dc) return;
    // Clip to the area: a control that reaches beyond it must not be blended
    // a second time over pixels that already show it.
    handles::UniqueGdi<HRGN> clip(CreateRectRgnIndirect(&area));
    SelectClipRgn(dc, clip.get());

    // A contrast theme shows no picture: none may stand behind text.
    const bool skinLook = look_.skin;
    if (!skinLook) {
        ComposeContrastGround(area);
    } else if (const Picture& background = PictureOf(skin::Picture::Background); background.bitmap) {
        handles::SelectObjectScope select(pictureDc_.get(), background.bitmap.get());
        BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, pictureDc_.get(), area.left,
               area.top, SRCCOPY);
    } else {
        FillRect(dc, &area, groundBrush_.get());
    }

    RECT address = DeviceRect(skin::kAddressRect);
    if (Intersects(area, address)) {
        handles::SelectObjectScope font(dc, FontOf(skin::Font::YaHei14));
        SetTextColor(dc, skinLook ? RGB(0xFF, 0xFF, 0xFF) : ToColorRef(look_.page.text));
        DrawTextW(dc, kSiteAddress, static_cast<int>(std::size(kSiteAddress) - 1), &address,
                  DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }

    for (int i = 0; i < skin::kControlCount; ++i) {
        const skin::Control& c = view.controls[i];
        if (!skin::IsShown(c, view.currentPage) || !Intersects(area, DeviceRect(c.rect))) continue;
        skin::Face face = view.spacePressed == i ? skin::Face::Pressed : view.input.FaceOf(i);
        if (skinLook)
            DrawControl(c, face, view);
        else
            DrawControlInContrast(i, face, view);
    }
    if (view.focusRing >= 0 && view.focusRing < skin::kControlCount)
        DrawFocusRing(view.controls[view.focusRing], view.ringColour);
    SelectClipRgn(dc, nullptr);
    GdiFlush();
}

}  // namespace ui
