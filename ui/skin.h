// The skin as data: one table of controls (kind, page, rectangle, caption,
// font, colour, pictures, state), the hit test and the mouse-input state
// machine (the keyboard's is ui/keyboard.h). Standard C++ only: the window and the painter read this table,
// and everything here is tested natively.
#pragma once

#include "ui/controls.h"
#include "ui/skin_pictures.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ui::skin {

constexpr int kWindowWidth = 738;
constexpr int kWindowHeight = 448;
constexpr int kPageCount = PageNumber(Page::Finish);

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    int right() const { return left + width; }
    int bottom() const { return top + height; }
    bool Contains(int x, int y) const { return x >= left && x < right() && y >= top && y < bottom(); }
    bool operator==(const Rect& o) const {
        return left == o.left && top == o.top && width == o.width && height == o.height;
    }
};

// The page container 选择夹EX1: no headers and no background of its own.
constexpr Rect kContainerRect{58, 258, 624, 189};
// The free band of the background picture where the painter writes the
// service's web address.
constexpr Rect kAddressRect{60, 150, 340, 22};

enum class Kind {
    PictureButton,  // 超级按钮EX: the words are part of its pictures
    PushButton,     // 按钮EX: a stretched face with the caption centred
    Label,          // 标签EX: text only
    ProgressBar,    // 进度条EX
    EditBox,        // 编辑框EX: the skin draws the edges, a real EDIT the text
    CheckBox,       // 选择框EX: a 15 x 15 box, then the caption
    Notice,         // a one-line notice, centred, empty unless needed
    MinimiseButton, // the window skin's control buttons
    CloseButton,
};

enum class Font { None, YaHei14, YaHei16, YaHei20 };

// The pictures, in the order of the list in ui/skin_pictures.h.
enum class Picture {
#define HELAN_PICTURE_NAME(name, id, file, id2x, file2x) name,
    HELAN_SKIN_PICTURES(HELAN_PICTURE_NAME)
#undef HELAN_PICTURE_NAME
    Count,
    None = Count,
};
constexpr int kPictureCount = static_cast<int>(Picture::Count);

// The scales the pictures are drawn at, as DPIs: 1x and 2x.
constexpr int kPictureDpis[] = {96, 192};
constexpr int kPictureScaleCount = 2;

// Each picture's resource number at each scale, in the same order.
constexpr int kPictureResources[][kPictureScaleCount] = {
#define HELAN_PICTURE_ID(name, id, file, id2x, file2x) {id, id2x},
    HELAN_SKIN_PICTURES(HELAN_PICTURE_ID)
#undef HELAN_PICTURE_ID
};
static_assert(sizeof kPictureResources / sizeof kPictureResources[0] == kPictureCount, "one resource per picture");
// `scale` indexes kPictureDpis: 0 is the 1x picture, 1 the 2x one.
constexpr int ResourceOf(Picture picture, int scale = 0) { return kPictureResources[static_cast<int>(picture)][scale]; }

enum class Face { Normal = 0, Hover = 1, Pressed = 2, Focus = 2 };

// The painter finds a face by its offset from the first of its run.
constexpr bool IsRun(Picture normal, Picture hover, Picture third) {
    return static_cast<int>(hover) - static_cast<int>(normal) == static_cast<int>(Face::Hover) &&
           static_cast<int>(third) - static_cast<int>(normal) == static_cast<int>(Face::Pressed);
}
constexpr int kSecondRun = 3;  // a check box's checked faces, the edit box's horizontal edges
static_assert(IsRun(Picture::QuickNormal, Picture::QuickHover, Picture::QuickPressed) &&
              IsRun(Picture::CustomNormal, Picture::CustomHover, Picture::CustomPressed) &&
              IsRun(Picture::ButtonNormal, Picture::ButtonHover, Picture::ButtonPressed) &&
              IsRun(Picture::CheckOffNormal, Picture::CheckOffHover, Picture::CheckOffPressed) &&
              IsRun(Picture::CheckOnNormal, Picture::CheckOnHover, Picture::CheckOnPressed) &&
              IsRun(Picture::EditVNormal, Picture::EditVHover, Picture::EditVFocus) &&
              IsRun(Picture::EditHNormal, Picture::EditHHover, Picture::EditHFocus) &&
              IsRun(Picture::MinNormal, Picture::MinHover, Picture::MinPressed) &&
              IsRun(Picture::CloseNormal, Picture::CloseHover, Picture::ClosePressed),
              "faces in runs of normal, hover, pressed (focus)");
static_assert(static_cast<int>(Picture::CheckOnNormal) - static_cast<int>(Picture::CheckOffNormal) == kSecondRun &&
              static_cast<int>(Picture::EditHNormal) - static_cast<int>(Picture::EditVNormal) == kSecondRun,
              "checked faces follow unchecked ones, horizontal edges vertical ones");

struct Control {
    Kind kind = Kind::Label;
    const char* name = "";  // the control's name in the window layout (an identifier, UTF-8)
    int page = 0;           // owning page 1..4; 0 = on the window itself
    Rect rect;              // window coordinates
    std::wstring caption;
    // What a button whose words are part of its pictures says: drawn as
    // text where no picture is drawn (a contrast theme).
    const wchar_t* words = L"";
    Font font = Font::None;  // of the caption, or of the words
    uint32_t textColor = 0;  // 0xRRGGBB
    Picture faces = Picture::None;
    bool checked = false;
    int position = 0;  // progress bar: 0..100
};

// Rows 0..15 are the controls in ControlId order; the window's control
// buttons follow. Later rows lie on top of earlier ones.
constexpr int kControlCount = 18;
constexpr int kMinimiseButton = 16;
constexpr int kCloseButton = 17;
using Controls = std::array<Control, kControlCount>;

inline int IndexOf(ControlId id) { return static_cast<int>(id); }

// The controls as the window opens: page 1, bar at 0, "0%", boxes unchecked.
Controls InitialControls();

// A control shows when it sits on the window itself or on the current page.
bool IsShown(const Control& control, int currentPage);
// Controls with faces that follow the mouse; of these, all but the edit box
// can be pressed and clicked.
bool IsHoverable(Kind kind);
bool IsPressable(Kind kind);

// The topmost shown control under (x, y), any kind; -1 over the background.
int HitTest(const Controls& controls, int currentPage, int x, int y);

bool IsValidPage(int page);
int ClampPosition(int position);
// Width of the filled part of a bar `width` long at `position` (0..100).
int FilledWidth(int width, int position);

// What an input event changed: the controls whose face must be redrawn, the
// control that was clicked (pressed and released on it), and whether the
// window must take or give up the mouse capture.
struct InputChange {
    std::array<int, 4> redraw{-1, -1, -1, -1};
    int redrawCount = 0;
    int activated = -1;
    bool takeCapture = false;
    bool releaseCapture = false;
};

// Press, capture, release on the same control = click. One hover slot; the
// pressed face shows while the button is held on the pressed control.
class InputMachine {
public:
    int hover() const { return hover_; }
    int pressed() const { return pressed_; }
    Face FaceOf(int index) const;

    InputChange Move(const Controls& controls, int currentPage, int x, int y);
    InputChange Press(const Controls& controls, int currentPage, int x, int y);
    // The second press of a double click: a press when the first was made on
    // this page; when the page has changed since (the first click changed
    // it), the pointer just moves there.
    InputChange DoublePress(const Controls& controls, int currentPage, int x, int y);
    InputChange Release(const Controls& controls, int currentPage, int x, int y);
    // The pointer left the window.
    InputChange Leave();
    // The capture was taken away: the press ends without a click.
    InputChange CancelPress();
    // The page changed: hover and press may point at hidden controls, and a
    // press made before counts for nothing on the new page.
    InputChange Reset();

private:
    InputChange Diff(const InputMachine& before) const;

    int hover_ = -1;
    int pressed_ = -1;
    bool pressedOnPage_ = false;  // a press was made since the page was shown
};

}  // namespace ui::skin
