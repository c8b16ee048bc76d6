#include "ui/skin.h"

#include "product/product.h"

#include <algorithm>

namespace ui::skin {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kProgressBlue = 0x0088FF;
constexpr uint32_t kNoticeRed = 0xD9381E;

Control PictureButton(const char* name, Rect rect, Picture faces, const wchar_t* words, Font font) {
    Control c;
    c.kind = Kind::PictureButton;
    c.name = name;
    c.page = PageNumber(Page::Start);
    c.rect = rect;
    c.faces = faces;
    c.words = words;
    c.font = font;
    return c;
}

Control PushButton(const char* name, Page page, Rect rect, const wchar_t* caption, Font font) {
    Control c;
    c.kind = Kind::PushButton;
    c.name = name;
    c.page = PageNumber(page);
    c.rect = rect;
    c.caption = caption;
    c.font = font;
    c.textColor = kWhite;
    c.faces = Picture::ButtonNormal;
    return c;
}

Control Label(const char* name, Page page, Rect rect, const wchar_t* caption, uint32_t color) {
    Control c;
    c.kind = Kind::Label;
    c.name = name;
    c.page = PageNumber(page);
    c.rect = rect;
    c.caption = caption;
    c.font = Font::YaHei14;
    c.textColor = color;
    return c;
}

Control CheckBox(const char* name, Rect rect, const wchar_t* caption) {
    Control c;
    c.kind = Kind::CheckBox;
    c.name = name;
    c.page = PageNumber(Page::Finish);
    c.rect = rect;
    c.caption = caption;
    c.font = Font::YaHei14;
    c.textColor = kBlack;
    c.faces = Picture::CheckOffNormal;
    return c;
}

// Sets no caption and no faces: only the place, font and colour are fixed here.
Control Notice(const char* name, Page page, Rect rect) {
    Control c;
    c.kind = Kind::Notice;
    c.name = name;
    c.page = PageNumber(page);
    c.rect = rect;
    c.font = Font::YaHei14;
    c.textColor = kNoticeRed;
    return c;
}

// Sets no page, unlike the other helpers, so the control keeps the page a new Control starts with.
Control WindowButton(Kind kind, const char* name, Rect rect, Picture faces) {
    Control c;
    c.kind = kind;
    c.name = name;
    c.rect = rect;
    c.faces = faces;
    return c;
}

}  // namespace

Controls InitialControls() {
    Control bar;
    bar.kind = Kind::ProgressBar;
    bar.name = "进度条EX1";
    bar.page = PageNumber(Page::Progress);
    bar.rect = {58, 329, 624, 24};
    bar.faces = Picture::ProgressFill;

    Control edit;
    edit.kind = Kind::EditBox;
    edit.name = "编辑框EX_安装目录";
    edit.page = PageNumber(Page::Custom);
    edit.rect = {115, 326, 502, 27};
    edit.caption = product::kDefaultInstallFolder;
    edit.font = Font::YaHei14;
    edit.textColor = kBlack;
    edit.faces = Picture::EditVNormal;

    return Controls{
        PictureButton("超级按钮EX_快速安装", {250, 342, 240, 64}, Picture::QuickNormal, L"点击快速安装", Font::YaHei20),
        PictureButton("超级按钮EX_自定义安装", {545, 369, 136, 30}, Picture::CustomNormal, L"自定义安装",
                      Font::YaHei16),
        Label("标签EX1", Page::Progress, {302, 356, 79, 24}, L"安装进度：", kProgressBlue),
        Label("标签EX_进度", Page::Progress, {370, 356, 56, 24}, L"0%", kProgressBlue),
        bar,
        Label("安装到标签", Page::Custom, {59, 329, 55, 25}, L"安装到:", kBlack),
        edit,
        PushButton("选择按钮", Page::Custom, {615, 326, 56, 27}, L"选择", Font::YaHei16),
        PushButton("选择按钮2", Page::Custom, {218, 391, 150, 40}, L"返 回", Font::YaHei20),
        PushButton("选择按钮1", Page::Custom, {370, 391, 150, 40}, L"安 装", Font::YaHei20),
        CheckBox("选择框EX_快捷方式", {306, 300, 128, 24}, L"创建快捷方式"),
        CheckBox("选择框EX_立即运行", {306, 327, 128, 24}, L"立即运行"),
        CheckBox("选择框EX_开始菜单", {306, 354, 158, 24}, L"创建开始菜单"),
        PushButton("按钮EX1", Page::Finish, {294, 391, 150, 40}, L"完成安装", Font::YaHei20),
        // Below the folder box, and above the finish page's check boxes.
        Notice("安装目录提示", Page::Custom, {115, 358, 502, 24}),
        Notice("完成提示", Page::Finish, {58, 268, 624, 24}),
        WindowButton(Kind::MinimiseButton, "minimise", {671, 0, 28, 20}, Picture::MinNormal),
        WindowButton(Kind::CloseButton, "close", {699, 0, 39, 20}, Picture::CloseNormal),
    };
}

// Page 0 stands for every page.
bool IsShown(const Control& control, int currentPage) {
    return control.page == 0 || control.page == currentPage;
}

// The edit box changes its face under the pointer but is never held as pressed.
bool IsHoverable(Kind kind) { return IsPressable(kind) || kind == Kind::EditBox; }

bool IsPressable(Kind kind) {
    switch (kind) {
        case Kind::PictureButton:
        case Kind::PushButton:
        case Kind::CheckBox:
        case Kind::MinimiseButton:
        case Kind::CloseButton:
            return true;
        default:
            return false;
    }
}

// Labels and other passive controls are found too, so a caller must still check the kind. The
// result is -1 when nothing shown lies under the point.
int HitTest(const Controls& controls, int currentPage, int x, int y) {
    for (int i = kControlCount - 1; i >= 0; --i) {
        const Control& c = controls[i];
        if (IsShown(c, currentPage) && c.rect.Contains(x, y)) return i;
    }
    return -1;
}

bool IsValidPage(int page) { return page >= 1 && page <= kPageCount; }

int ClampPosition(int position) { return std::clamp(position, 0, 100); }

// Whole pixels, rounded down: a width of 624 gives 6 at position 1 and 312 at position 50.
// Positions outside 0 to 100 are clamped, so the fill never exceeds a non-negative width.
int FilledWidth(int width, int position) { return width * ClampPosition(position) / 100; }

// While a button is held, no other control shows Hover, and the held one shows Pressed only with
// the pointer on it; dragged off, it looks Normal.
Face InputMachine::FaceOf(int index) const {
    if (index < 0) return Face::Normal;
    if (pressed_ != -1) return pressed_ == index && hover_ == index ? Face::Pressed : Face::Normal;
    return hover_ == index ? Face::Hover : Face::Normal;
}

// Only these four indices can have changed face. Pressing control 7 while hovering over it lists 7
// three times, and the search below records it once.
InputChange InputMachine::Diff(const InputMachine& before) const {
    InputChange change;
    for (int index : {before.hover_, before.pressed_, hover_, pressed_}) {
        if (index < 0 || before.FaceOf(index) == FaceOf(index)) continue;
        auto end = change.redraw.begin() + change.redrawCount;
        if (std::find(change.redraw.begin(), end, index) == end) change.redraw[change.redrawCount++] = index;
    }
    return change;
}

namespace {

// A passive control on top yields -1; the search does not go on to what lies beneath it.
int HoverTarget(const Controls& controls, int currentPage, int x, int y) {
    int hit = HitTest(controls, currentPage, x, y);
    return hit >= 0 && IsHoverable(controls[hit].kind) ? hit : -1;
}

}  // namespace

// pressed_ stays, so dragging off a held button and back shows it pressed again.
InputChange InputMachine::Move(const Controls& controls, int currentPage, int x, int y) {
    InputMachine before = *this;
    hover_ = HoverTarget(controls, currentPage, x, y);
    return Diff(before);
}

InputChange InputMachine::Press(const Controls& controls, int currentPage, int x, int y) {
    InputMachine before = *this;
    // Set even when the press hits nothing, because DoublePress asks only whether a press came
    // since the last Reset.
    pressedOnPage_ = true;
    hover_ = HoverTarget(controls, currentPage, x, y);
    // A new press can arrive while a button is still held; if it lands on nothing pressable, the
    // capture has to be given up.
    bool wasPressed = pressed_ != -1;
    pressed_ = hover_ >= 0 && IsPressable(controls[hover_].kind) ? hover_ : -1;
    InputChange change = Diff(before);
    change.takeCapture = pressed_ != -1;
    change.releaseCapture = wasPressed && pressed_ == -1;
    return change;
}

// With no press since Reset, the second click of a double click counts as a mere move, so its
// release activates nothing. Otherwise it is a full press, and quick repeated clicks all count.
InputChange InputMachine::DoublePress(const Controls& controls, int currentPage, int x, int y) {
    if (pressedOnPage_) return Press(controls, currentPage, x, y);
    return Move(controls, currentPage, x, y);
}

InputChange InputMachine::Release(const Controls& controls, int currentPage, int x, int y) {
    InputMachine before = *this;
    hover_ = HoverTarget(controls, currentPage, x, y);
    // Kept aside because pressed_ must be cleared before Diff, or the button would still show
    // Pressed. Activation needs the release on the same control that was pressed.
    int pressed = pressed_;
    pressed_ = -1;
    InputChange change = Diff(before);
    change.releaseCapture = pressed != -1;
    change.activated = pressed != -1 && pressed == hover_ ? pressed : -1;
    return change;
}

// The press survives, so a held button shows Pressed again if the pointer returns.
InputChange InputMachine::Leave() {
    InputMachine before = *this;
    hover_ = -1;
    return Diff(before);
}

// hover_ stays, so a button under the pointer goes back to Hover, and the later Release finds no
// press to activate.
InputChange InputMachine::CancelPress() {
    InputMachine before = *this;
    pressed_ = -1;
    return Diff(before);
}

InputChange InputMachine::Reset() {
    InputMachine before = *this;
    hover_ = -1;
    pressed_ = -1;
    pressedOnPage_ = false;
    InputChange change = Diff(before);
    // Taken from the saved state, since pressed_ is already cleared here.
    change.releaseCapture = before.pressed_ != -1;
    return change;
}

}  // namespace ui::skin
