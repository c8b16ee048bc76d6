// The skin as data: one table of controls (kind, page, rectangle, caption,
// font, colour, pictures, state), the hit test and the mouse-input state
// machine. Standard C++ only: the window and the painter read this table,
// and everything here is tested natively.
#pragma once

#include "ui/controls.h"

#include <array>
#include <cstdint>
#include <string>

namespace ui::skin {

constexpr int kWindowWidth = 738;
constexpr int kWindowHeight = 448;
constexpr int kPageCount = 4;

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

// The pictures, embedded from res/pictures/*.png. Each control names the
// first of a run of faces: normal, hover, pressed (the edit box: normal,
// hover, focus). A check box's checked faces follow its three unchecked
// ones; the edit box's horizontal edges follow its three vertical ones.
enum class Picture {
    Background,
    QuickNormal, QuickHover, QuickPressed,
    CustomNormal, CustomHover, CustomPressed,
    ButtonNormal, ButtonHover, ButtonPressed,
    CheckOffNormal, CheckOffHover, CheckOffPressed,
    CheckOnNormal, CheckOnHover, CheckOnPressed,
    ProgressFill,
    EditVNormal, EditVHover, EditVFocus,
    EditHNormal, EditHHover, EditHFocus,
    MinNormal, MinHover, MinPressed,
    CloseNormal, CloseHover, ClosePressed,
    Count,
    None = Count,
};
constexpr int kPictureCount = static_cast<int>(Picture::Count);

enum class Face { Normal = 0, Hover = 1, Pressed = 2, Focus = 2 };

struct Control {
    Kind kind = Kind::Label;
    const char* name = "";  // the control's name in the window layout
    int page = 0;           // owning page 1..4; 0 = on the window itself
    Rect rect;              // window coordinates
    std::string caption;
    Font font = Font::None;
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
