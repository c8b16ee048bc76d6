#include "ui/painter.h"

#include "build_config.h"
#include "ui/resample.h"

#include <initguid.h>  // defines the WIC GUIDs in this file, no import of windowscodecs
#include <wincodec.h>

#include <cstring>
#include <vector>

namespace ui {
namespace {

using skin::Face;
using skin::Kind;

constexpr char kSiteAddress[] = HELAN_SITE_ADDRESS;
constexpr COLORREF kGroundColour = RGB(0xFD, 0xF3, 0xE8);  // the picture's plain ground
constexpr COLORREF kTrackColour = RGB(0xE9, 0xE4, 0xDE);
constexpr COLORREF kEditColour = RGB(0xFF, 0xFF, 0xFF);
constexpr int kCheckGap = 6;  // between a check box's box and its caption

COLORREF ToColorRef(uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

RECT ToRect(const skin::Rect& r) { return {r.left, r.top, r.right(), r.bottom()}; }

bool Intersects(const RECT& a, const skin::Rect& b) {
    return a.left < b.right() && b.left < a.right && a.top < b.bottom() && b.top < a.bottom;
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

// Pictures shown at another size than drawn are resized once, here: the
// background fills the window, and a picture button's faces fill its box
// (they are drawn for the box and stored at the sizes of their role).
void TargetSize(skin::Picture id, int width, int height, const skin::Controls& controls, int* outWidth,
                int* outHeight) {
    const skin::Rect* box = nullptr;
    int index = static_cast<int>(id);
    if (id == skin::Picture::Background) {
        *outWidth = skin::kWindowWidth;
        *outHeight = skin::kWindowHeight;
        return;
    }
    if (index >= static_cast<int>(skin::Picture::QuickNormal) && index <= static_cast<int>(skin::Picture::QuickPressed))
        box = &controls[skin::IndexOf(ControlId::超级按钮EX_快速安装)].rect;
    if (index >= static_cast<int>(skin::Picture::CustomNormal) &&
        index <= static_cast<int>(skin::Picture::CustomPressed))
        box = &controls[skin::IndexOf(ControlId::超级按钮EX_自定义安装)].rect;
    if (box) {
        *outWidth = box->width;
        *outHeight = box->height;
        return;
    }
    *outWidth = width;
    *outHeight = height;
}

handles::UniqueGdi<HFONT> MakeFont(int pixels, const char* face) {
    return handles::UniqueGdi<HFONT>(CreateFontA(-pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                                                 DEFAULT_PITCH | FF_DONTCARE, face));
}

}  // namespace

static HRESULT CreateImagingFactory(handles::ComPtr<IWICImagingFactory>* factory) {
    return CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IWICImagingFactory),
                            factory->put_void());
}

HRESULT DecodePicture(const void* png, DWORD size, int width, int height, Picture* out) {
    handles::ComPtr<IWICImagingFactory> factory;
    HRESULT hr = CreateImagingFactory(&factory);
    return FAILED(hr) ? hr : DecodePicture(factory.get(), png, size, width, height, out);
}

HRESULT DecodePicture(IWICImagingFactory* factory, const void* png, DWORD size, int width, int height,
                      Picture* out) {
    using handles::ComPtr;
    HRESULT hr;
    ComPtr<IWICStream> stream;
    if (FAILED(hr = factory->CreateStream(stream.put()))) return hr;
    if (FAILED(hr = stream->InitializeFromMemory(static_cast<BYTE*>(const_cast<void*>(png)), size))) return hr;
    // The PNG decoder itself: asking the factory to pick one by the stream's
    // content walks every registered decoder in the registry first.
    ComPtr<IWICBitmapDecoder> decoder;
    hr = CoCreateInstance(CLSID_WICPngDecoder, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IWICBitmapDecoder),
                          decoder.put_void());
    if (SUCCEEDED(hr)) hr = decoder->Initialize(stream.get(), WICDecodeMetadataCacheOnDemand);
    if (FAILED(hr)) {
        ComPtr<IWICStream> again;  // the failed decoder may have read from the stream
        if (FAILED(hr = factory->CreateStream(again.put()))) return hr;
        if (FAILED(hr = again->InitializeFromMemory(static_cast<BYTE*>(const_cast<void*>(png)), size))) return hr;
        if (FAILED(hr = factory->CreateDecoderFromStream(again.get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                                         decoder.put())))
            return hr;
    }
    ComPtr<IWICBitmapFrameDecode> frame;
    if (FAILED(hr = decoder->GetFrame(0, frame.put()))) return hr;
    ComPtr<IWICFormatConverter> converter;
    if (FAILED(hr = factory->CreateFormatConverter(converter.put()))) return hr;
    if (FAILED(hr = converter->Initialize(frame.get(), GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone,
                                          nullptr, 0.0, WICBitmapPaletteTypeCustom)))
        return hr;
    UINT sourceWidth = 0, sourceHeight = 0;
    if (FAILED(hr = converter->GetSize(&sourceWidth, &sourceHeight))) return hr;
    if (sourceWidth == 0 || sourceHeight == 0 || sourceWidth > 4096 || sourceHeight > 4096) return E_INVALIDARG;
    if (width <= 0 || height <= 0) {
        width = static_cast<int>(sourceWidth);
        height = static_cast<int>(sourceHeight);
    }

    void* bits = nullptr;
    handles::UniqueGdi<HBITMAP> bitmap = MakeDib(width, height, &bits);
    if (!bitmap) return E_OUTOFMEMORY;
    UINT sourceStride = sourceWidth * 4;
    if (static_cast<int>(sourceWidth) == width && static_cast<int>(sourceHeight) == height) {
        hr = converter->CopyPixels(nullptr, sourceStride, sourceStride * sourceHeight, static_cast<BYTE*>(bits));
        if (FAILED(hr)) return hr;
    } else {
        // WIC's own scaler is nearest-neighbour only under Wine; resize here.
        std::vector<uint8_t> pixels(static_cast<size_t>(sourceStride) * sourceHeight);
        hr = converter->CopyPixels(nullptr, sourceStride, static_cast<UINT>(pixels.size()), pixels.data());
        if (FAILED(hr)) return hr;
        PixelView source{pixels.data(), static_cast<int>(sourceWidth), static_cast<int>(sourceHeight),
                         static_cast<int>(sourceStride)};
        PixelView dest{static_cast<uint8_t*>(bits), width, height, width * 4};
        if (!ResizePremultiplied(source, dest)) return E_FAIL;
    }
    GdiFlush();
    out->bitmap = std::move(bitmap);
    out->width = width;
    out->height = height;
    return S_OK;
}

bool Painter::Create(HINSTANCE instance, const skin::Controls& controls) {
    void* bits = nullptr;
    backBitmap_ = MakeDib(skin::kWindowWidth, skin::kWindowHeight, &bits);
    backDc_.reset(CreateCompatibleDC(nullptr));
    pictureDc_.reset(CreateCompatibleDC(nullptr));
    if (!backBitmap_ || !backDc_ || !pictureDc_) return false;
    SelectObject(backDc_.get(), backBitmap_.get());
    SetBkMode(backDc_.get(), TRANSPARENT);

    fonts_[static_cast<int>(skin::Font::YaHei14)] = MakeFont(14, "微软雅黑");
    fonts_[static_cast<int>(skin::Font::YaHei16)] = MakeFont(16, "微软雅黑");
    fonts_[static_cast<int>(skin::Font::YaHei20)] = MakeFont(20, "微软雅黑");
    editBrush_.reset(CreateSolidBrush(kEditColour));
    groundBrush_.reset(CreateSolidBrush(kGroundColour));
    trackBrush_.reset(CreateSolidBrush(kTrackColour));

    handles::ComPtr<IWICImagingFactory> factory;
    if (FAILED(CreateImagingFactory(&factory))) return false;
    bool complete = true;
    for (int i = 0; i < skin::kPictureCount; ++i) {
        HRSRC found = FindResourceA(instance, MAKEINTRESOURCEA(skin::ResourceOf(static_cast<skin::Picture>(i))), MAKEINTRESOURCEA(10));
        HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
        const void* data = loaded ? LockResource(loaded) : nullptr;
        DWORD size = found ? SizeofResource(instance, found) : 0;
        if (!data || size == 0) {
            complete = false;
            continue;
        }
        // Read the PNG header for its size: IHDR width and height, big-endian.
        int width = 0, height = 0;
        if (size >= 24) {
            const auto* b = static_cast<const unsigned char*>(data);
            width = (b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19];
            height = (b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23];
        }
        int targetWidth = 0, targetHeight = 0;
        TargetSize(static_cast<skin::Picture>(i), width, height, controls, &targetWidth, &targetHeight);
        if (FAILED(DecodePicture(factory.get(), data, size, targetWidth, targetHeight, &pictures_[i])))
            complete = false;
    }
    return complete;
}

HFONT Painter::FontOf(skin::Font font) const { return fonts_[static_cast<int>(font)].get(); }

void Painter::Blend(skin::Picture id, int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh) {
    const Picture& p = pictures_[static_cast<int>(id)];
    if (!p.bitmap || dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
    handles::SelectObjectScope select(pictureDc_.get(), p.bitmap.get());
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    GdiAlphaBlend(backDc_.get(), dx, dy, dw, dh, pictureDc_.get(), sx, sy, sw, sh, blend);
}

void Painter::BlendWhole(skin::Picture id, int dx, int dy, int dw, int dh) {
    const Picture& p = pictures_[static_cast<int>(id)];
    Blend(id, 0, 0, p.width, p.height, dx, dy, dw, dh);
}

void Painter::DrawCaption(const skin::Control& c, const RECT& box, UINT format) {
    if (c.caption.empty()) return;
    HDC dc = backDc_.get();
    handles::SelectObjectScope font(dc, FontOf(c.font));
    SetTextColor(dc, ToColorRef(c.textColor));
    RECT r = box;
    DrawTextA(dc, c.caption.c_str(), static_cast<int>(c.caption.size()), &r,
              format | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void Painter::DrawEditEdges(const skin::Rect& r, Face face) {
    auto vertical = static_cast<skin::Picture>(static_cast<int>(skin::Picture::EditVNormal) + static_cast<int>(face));
    auto horizontal = static_cast<skin::Picture>(static_cast<int>(vertical) + skin::kSecondRun);
    const Picture& v = pictures_[static_cast<int>(vertical)];
    const Picture& h = pictures_[static_cast<int>(horizontal)];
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
    RECT box = ToRect(c.rect);
    auto faceOf = [&](int offset) {
        return static_cast<skin::Picture>(static_cast<int>(c.faces) + offset + static_cast<int>(face));
    };
    switch (c.kind) {
        case Kind::PictureButton:
        case Kind::MinimiseButton:
        case Kind::CloseButton: {
            skin::Picture id = faceOf(0);
            const Picture& p = pictures_[static_cast<int>(id)];
            // Faces fill their box; the window's buttons are centred in theirs.
            BlendWhole(id, c.rect.left + (c.rect.width - p.width) / 2, c.rect.top + (c.rect.height - p.height) / 2,
                       p.width, p.height);
            break;
        }
        case Kind::PushButton:
            BlendWhole(faceOf(0), c.rect.left, c.rect.top, c.rect.width, c.rect.height);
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
            const Picture& p = pictures_[static_cast<int>(id)];
            BlendWhole(id, c.rect.left, c.rect.top + (c.rect.height - p.height) / 2, p.width, p.height);
            RECT text = box;
            text.left += p.width + kCheckGap;
            DrawCaption(c, text, DT_LEFT);
            break;
        }
        case Kind::ProgressBar: {
            FillRect(dc, &box, trackBrush_.get());
            int filled = skin::FilledWidth(c.rect.width, c.position);
            BlendWhole(c.faces, c.rect.left, c.rect.top, filled, c.rect.height);
            break;
        }
        case Kind::EditBox:
            FillRect(dc, &box, editBrush_.get());
            DrawEditEdges(c.rect, view.editFocused ? Face::Focus : face == Face::Hover ? Face::Hover : Face::Normal);
            break;
    }
}

// Around the control, clear of it, so that it reads on any face.
void Painter::DrawFocusRing(const skin::Control& c, COLORREF colour) {
    constexpr int kGap = 3, kWidth = 2, kRound = 8;
    HDC dc = backDc_.get();
    handles::UniqueGdi<HPEN> pen(CreatePen(PS_INSIDEFRAME, kWidth, colour));
    handles::SelectObjectScope selectPen(dc, pen.get());
    handles::SelectObjectScope selectBrush(dc, GetStockObject(NULL_BRUSH));
    RoundRect(dc, c.rect.left - kGap - kWidth, c.rect.top - kGap - kWidth, c.rect.right() + kGap + kWidth,
              c.rect.bottom() + kGap + kWidth, kRound, kRound);
}

void Painter::Compose(const RECT& area, const SkinView& view) {
    HDC dc = backDc_.get();
    if (!dc) return;
    // Clip to the area: a control that reaches beyond it must not be blended
    // a second time over pixels that already show it.
    handles::UniqueGdi<HRGN> clip(CreateRectRgnIndirect(&area));
    SelectClipRgn(dc, clip.get());

    const Picture& background = pictures_[static_cast<int>(skin::Picture::Background)];
    if (background.bitmap) {
        handles::SelectObjectScope select(pictureDc_.get(), background.bitmap.get());
        BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, pictureDc_.get(), area.left,
               area.top, SRCCOPY);
    } else {
        FillRect(dc, &area, groundBrush_.get());
    }

    if (Intersects(area, skin::kAddressRect)) {
        handles::SelectObjectScope font(dc, FontOf(skin::Font::YaHei14));
        SetTextColor(dc, RGB(0xFF, 0xFF, 0xFF));
        RECT r = ToRect(skin::kAddressRect);
        DrawTextA(dc, kSiteAddress, static_cast<int>(sizeof kSiteAddress - 1), &r,
                  DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }

    for (int i = 0; i < skin::kControlCount; ++i) {
        const skin::Control& c = view.controls[i];
        if (!skin::IsShown(c, view.currentPage) || !Intersects(area, c.rect)) continue;
        skin::Face face = view.spacePressed == i ? skin::Face::Pressed : view.input.FaceOf(i);
        DrawControl(c, face, view);
    }
    if (view.focusRing >= 0 && view.focusRing < skin::kControlCount)
        DrawFocusRing(view.controls[view.focusRing], view.ringColour);
    SelectClipRgn(dc, nullptr);
    GdiFlush();
}

}  // namespace ui
