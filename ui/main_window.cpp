#include "ui/main_window.h"

#include "win/dpi.h"
#include "win/program_files.h"
#include "ui/accessible.h"
#include "ui/main_window_render.h"
#include "ui/painter.h"
#include "ui/placement.h"
#include "ui/scale.h"
#include "ui/skin.h"
#include "text/text.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace ui {
namespace {

using skin::Kind;

constexpr const wchar_t* kWindowClass = kMainWindowClass;
constexpr wchar_t kWindowTitle[] = L"禾岚物流网安装程序";
constexpr const wchar_t* kInitialFolder = kProgramFilesFolder;
constexpr int kEditId = 100;
// The EDIT sits inside the skin's edges, a little off the left one
// (layout pixels, as all lengths here).
constexpr int kEditInsetX = 7;
constexpr int kEditInsetY = 2;
// Posted to perform a control's click for a screen reader, outside its call.
constexpr UINT kDefaultActionMessage = WM_APP + 1;
// The focus ring's colour: a dark blue that reads on the orange picture and
// on the light ground.
constexpr COLORREF kRingColour = RGB(0x1A, 0x4B, 0x96);
// Decodes the pictures the first frame did not need, once it is on the
// screen: a timer fires only when the queue is empty.
constexpr UINT_PTR kDecodeTimer = 1;

struct MainWindowState {
    HWND hwnd = nullptr;
    HINSTANCE instance = nullptr;
    // The EDIT is made when its page is first shown: it costs a library
    // load (comctl32 6) that the first frame does not need. Until then the
    // box's text is kept here.
    HWND edit = nullptr;
    std::wstring folderText = kInitialFolder;
    WNDPROC editProc = nullptr;
    MainWindowEvents events;
    skin::Controls controls = skin::InitialControls();
    int currentPage = PageNumber(Page::Start);
    skin::InputMachine input;
    bool trackingLeave = false;
    bool editTrackingLeave = false;
    // The keyboard focus among the page's controls (the box's row when the
    // EDIT has it); the ring shows only after the first key, as in dialogs.
    int focus = -1;
    bool focusCues = false;
    int spaceDown = -1;  // the control Space went down on
    IAccessible* accessible = nullptr;
    std::unique_ptr<AccessibleHost> accessibleHost;
    bool decodeScheduled = false;
    // Paints at the window's DPI; a new DPI brings a new painter.
    Painter painter;
};

// The one main window; null before it is created and after WM_NCDESTROY.
MainWindowState* g_state = nullptr;

skin::Control& ControlOf(MainWindowState& s, ControlId id) { return s.controls[skin::IndexOf(id)]; }
const skin::Control& ControlOf(const MainWindowState& s, ControlId id) { return s.controls[skin::IndexOf(id)]; }

// Layout rectangles (96 DPI) on the screen, and screen points in the layout.
RECT DeviceRect(const MainWindowState& s, const skin::Rect& r) { return s.painter.DeviceRect(r); }
POINT LayoutPoint(const MainWindowState& s, int x, int y) {
    return {s.painter.scale().ToLayout(x), s.painter.scale().ToLayout(y)};
}
POINT LayoutPoint(const MainWindowState& s, LPARAM lp) {
    return LayoutPoint(s, static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp)));
}

void InvalidateControl(MainWindowState& s, int index) {
    RECT r = s.painter.RingRect(s.controls[index].rect);
    InvalidateRect(s.hwnd, &r, FALSE);
}

// Property writes paint at once: the installation writes in a tight loop
// without dispatching messages.
void RedrawControlNow(MainWindowState& s, ControlId id) {
    const skin::Control& c = ControlOf(s, id);
    if (!skin::IsShown(c, s.currentPage)) return;
    InvalidateControl(s, skin::IndexOf(id));
    UpdateWindow(s.hwnd);
}

void ApplyRedraw(MainWindowState& s, const skin::InputChange& change) {
    for (int i = 0; i < change.redrawCount; ++i) InvalidateControl(s, change.redraw[i]);
}

void ApplyCapture(MainWindowState& s, const skin::InputChange& change) {
    if (change.takeCapture) SetCapture(s.hwnd);
    if (change.releaseCapture && GetCapture() == s.hwnd) ReleaseCapture();
}

void TrackLeave(HWND hwnd, bool* tracking) {
    if (*tracking) return;
    TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, hwnd, 0};
    *tracking = TrackMouseEvent(&track) != FALSE;
}

// Sets the hover slot from where the pointer really is: used when the
// pointer leaves the window or the edit control, whose leave and move
// messages arrive in either order.
void RefreshHover(MainWindowState& s) {
    POINT screen;
    HWND under = GetCursorPos(&screen) ? WindowFromPoint(screen) : nullptr;
    skin::InputChange change;
    if (under && (under == s.hwnd || under == s.edit)) {
        POINT p = screen;
        ScreenToClient(s.hwnd, &p);
        p = LayoutPoint(s, p.x, p.y);
        change = s.input.Move(s.controls, s.currentPage, p.x, p.y);
    } else {
        change = s.input.Leave();
    }
    ApplyRedraw(s, change);
}

std::wstring EditText(HWND edit) {
    int length = GetWindowTextLengthW(edit);
    if (length <= 0) return {};
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1);
    int got = GetWindowTextW(edit, buffer.data(), length + 1);
    return std::wstring(buffer.data(), got > 0 ? static_cast<size_t>(got) : 0);
}

bool IsOurWindow(const MainWindowState& s, HWND window) {
    return window && (window == s.hwnd || window == s.edit);
}

bool WindowHasFocus(const MainWindowState& s) { return IsOurWindow(s, GetFocus()); }

// The ring's colour: the system's highlight in high contrast.
COLORREF RingColour() {
    HIGHCONTRASTW contrast = {sizeof contrast, 0, nullptr};
    if (SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
        (contrast.dwFlags & HCF_HIGHCONTRASTON))
        return GetSysColor(COLOR_HIGHLIGHT);
    return kRingColour;
}

void Compose(MainWindowState& s, const RECT& area) {
    SkinView view{s.controls, s.currentPage, s.input, GetFocus() == s.edit && s.edit};
    view.focusRing = s.focusCues && WindowHasFocus(s) ? s.focus : -1;
    view.ringColour = RingColour();
    view.spacePressed = s.spaceDown;
    s.painter.Compose(area, view);
}

bool IsFocusable(const MainWindowState& s, int index) {
    std::vector<int> order = skin::FocusOrder(s.currentPage);
    return std::find(order.begin(), order.end(), index) != order.end();
}

// Moves the keyboard focus to control `index` of the current page (-1: none).
void FocusControl(MainWindowState& s, int index) {
    int old = s.focus;
    s.focus = index;
    s.spaceDown = -1;
    if (old >= 0) InvalidateControl(s, old);
    if (index >= 0) InvalidateControl(s, index);
    bool toBox = index >= 0 && s.controls[index].kind == Kind::EditBox;
    if (WindowHasFocus(s)) {
        if (toBox && s.edit) {
            SetFocus(s.edit);
            SendMessageW(s.edit, EM_SETSEL, 0, -1);
        } else if (!toBox && GetFocus() == s.edit) {
            SetFocus(s.hwnd);
        }
    }
    if (index >= 0 && !toBox) NotifyAccessible(s.hwnd, EVENT_OBJECT_FOCUS, index);
}

// The first key shows where the focus is, in this window as Windows shows
// it in dialogs.
void ShowFocusCues(MainWindowState& s) {
    if (s.focusCues) return;
    SendMessageW(s.hwnd, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    s.focusCues = true;
    if (s.focus >= 0) InvalidateControl(s, s.focus);
}

// Runs what a click on control `index` does. It is the last thing a message
// handler does: the program's click handler may run for a long time,
// dispatch messages and see the window destroyed before it returns.
void Activate(MainWindowState& s, int index) {
    skin::Control& c = s.controls[index];
    switch (c.kind) {
        case Kind::CheckBox:
            c.checked = !c.checked;
            InvalidateControl(s, index);
            NotifyAccessible(s.hwnd, EVENT_OBJECT_STATECHANGE, index);
            break;
        case Kind::MinimiseButton:
            SendMessageW(s.hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
            break;
        case Kind::CloseButton:
            SendMessageW(s.hwnd, WM_CLOSE, 0, 0);
            break;
        case Kind::PictureButton:
        case Kind::PushButton:
            if (s.events.clicked) s.events.clicked(static_cast<ControlId>(index));
            break;
        default:
            break;
    }
}

// The system's mark on a key press: the key was already down.
constexpr LPARAM kMarkedAsRepeat = 1 << 30;

// Keys the window itself handles: Tab, Enter, Space and Esc. True when the
// key was taken. Runs the click last (see Activate).
bool HandleKeyDown(MainWindowState& s, WPARAM key, LPARAM flags) {
    bool counts = s.input.KeyDown(static_cast<int>(key), (flags & kMarkedAsRepeat) != 0);
    if (key != VK_TAB && key != VK_RETURN && key != VK_SPACE && key != VK_ESCAPE) return false;
    ShowFocusCues(s);
    // A held Enter presses once: its repeats must not walk on through the
    // pages that its first press brings up.
    if (key == VK_RETURN && !counts) return true;
    bool boxFocused = s.focus >= 0 && s.controls[s.focus].kind == Kind::EditBox;
    switch (key) {
        case VK_TAB:
            FocusControl(s, skin::NextFocus(s.currentPage, s.focus, GetKeyState(VK_SHIFT) < 0));
            return true;
        case VK_RETURN:
            if (boxFocused) {
                Activate(s, skin::kDefaultButtonOfCustomPage);
            } else if (s.focus >= 0 && IsFocusable(s, s.focus)) {
                Activate(s, s.focus);
            }
            return true;
        case VK_SPACE:
            if (boxFocused) return false;  // a space in the folder's name
            if (s.focus >= 0 && s.spaceDown != s.focus) {
                s.spaceDown = s.focus;
                InvalidateControl(s, s.focus);
            }
            return true;
        default:
            return true;  // Esc: nothing closes the window by accident
    }
}

bool HandleKeyUp(MainWindowState& s, WPARAM key) {
    s.input.KeyUp(static_cast<int>(key));
    if (key != VK_SPACE || s.spaceDown < 0) return false;
    int pressed = std::exchange(s.spaceDown, -1);
    InvalidateControl(s, pressed);
    if (pressed == s.focus && IsFocusable(s, pressed)) Activate(s, pressed);
    return true;
}

// The EDIT reports the pointer to the skin, which draws the box's hover
// edges, and hands Tab, Enter and Esc to the window.
LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    MainWindowState* s = g_state;
    if (!s || hwnd != s->edit) return DefWindowProcW(hwnd, msg, wp, lp);
    WNDPROC original = s->editProc;
    switch (msg) {
        case WM_KEYDOWN:
            if (wp == VK_TAB || wp == VK_RETURN || wp == VK_ESCAPE) {
                HandleKeyDown(*s, wp, lp);
                return 0;
            }
            ShowFocusCues(*s);
            break;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            s->input.KeyUp(static_cast<int>(wp));
            break;
        case WM_KILLFOCUS:
            if (!IsOurWindow(*s, reinterpret_cast<HWND>(wp))) s->input.ForgetKeys();
            break;
        case WM_CHAR:
            // Already handled on the key going down; the EDIT would beep.
            if (wp == L'\t' || wp == L'\r' || wp == 0x1B) return 0;
            break;
        case WM_SETFOCUS:
            if (s->focus != skin::IndexOf(ControlId::编辑框EX_安装目录)) {
                int old = s->focus;
                s->focus = skin::IndexOf(ControlId::编辑框EX_安装目录);
                if (old >= 0) InvalidateControl(*s, old);
            }
            break;
        case WM_MOUSEMOVE: {
            TrackLeave(hwnd, &s->editTrackingLeave);
            POINT p = {static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
            MapWindowPoints(hwnd, s->hwnd, &p, 1);
            p = LayoutPoint(*s, p.x, p.y);
            ApplyRedraw(*s, s->input.Move(s->controls, s->currentPage, p.x, p.y));
            break;
        }
        case WM_MOUSELEAVE:
            s->editTrackingLeave = false;
            RefreshHover(*s);
            break;
    }
    return CallWindowProcW(original, hwnd, msg, wp, lp);
}

HFONT EditFont(const MainWindowState& s) {
    return s.painter.FontOf(ControlOf(s, ControlId::编辑框EX_安装目录).font);
}

// One line of text, centred in the box's rim: the EDIT is as tall as the
// line of its font. Device pixels.
RECT EditRect(const MainWindowState& s) {
    const Scale& scale = s.painter.scale();
    RECT box = DeviceRect(s, ControlOf(s, ControlId::编辑框EX_安装目录).rect);
    int lineHeight = scale.ToDevice(18);
    {
        handles::WindowDc dc(s.hwnd);
        handles::SelectObjectScope select(dc.get(), EditFont(s));
        TEXTMETRICW metrics;
        if (GetTextMetricsW(dc.get(), &metrics)) lineHeight = metrics.tmHeight;
    }
    int boxHeight = box.bottom - box.top;
    int height = std::min(lineHeight, boxHeight - 2 * scale.ToDevice(kEditInsetY));
    int top = box.top + (boxHeight - height) / 2;
    return {box.left + scale.ToDevice(kEditInsetX), top, box.right - scale.ToDevice(kEditInsetX), top + height};
}

bool CreateEdit(MainWindowState& s) {
    RECT r = EditRect(s);
    // A screen reader names an EDIT after the static text just before it:
    // the skin draws "安装到:" itself, so this one stays hidden.
    CreateWindowExW(0, L"STATIC", L"安装到", WS_CHILD | SS_LEFT, r.left, r.top, 1, 1, s.hwnd, nullptr, s.instance,
                    nullptr);
    s.edit = CreateWindowExW(0, L"EDIT", s.folderText.c_str(), WS_CHILD | WS_CLIPSIBLINGS | ES_LEFT | ES_AUTOHSCROLL,
                             r.left, r.top, r.right - r.left, r.bottom - r.top, s.hwnd,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditId)), s.instance, nullptr);
    if (!s.edit) return false;
    SendMessageW(s.edit, WM_SETFONT, reinterpret_cast<WPARAM>(EditFont(s)), FALSE);
    SendMessageW(s.edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, 0));
    s.editProc =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(s.edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EditProc)));
    return true;
}

// Key presses, releases and the characters made of them, still queued.
// The window still learns which keys went down and came up: the repeats of
// a key pressed meanwhile and held press nothing either.
void DiscardQueuedKeys(MainWindowState& s) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
        if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN)
            s.input.KeyDown(static_cast<int>(msg.wParam), (msg.lParam & kMarkedAsRepeat) != 0);
        if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) s.input.KeyUp(static_cast<int>(msg.wParam));
    }
}

void ShowPage(MainWindowState& s, int page) {
    bool editShown = page == ControlOf(s, ControlId::编辑框EX_安装目录).page;
    if (editShown && !s.edit) CreateEdit(s);
    if (!editShown && GetFocus() == s.edit) SetFocus(s.hwnd);
    s.currentPage = page;
    if (s.edit) ShowWindow(s.edit, editShown ? SW_SHOWNA : SW_HIDE);
    skin::InputChange change = s.input.Reset();
    ApplyCapture(s, change);
    s.spaceDown = -1;  // its release belongs to the page before
    RECT container = DeviceRect(s, skin::kContainerRect);
    InvalidateRect(s.hwnd, &container, FALSE);
    ApplyRedraw(s, change);  // the window's own buttons lie outside the container
    // Readers read the new page from its first control.
    NotifyAccessible(s.hwnd, EVENT_OBJECT_REORDER, -1);
    FocusControl(s, skin::InitialFocus(page));
    UpdateWindow(s.hwnd);
    // Clicks and keys queued before this page was painted were aimed at the
    // one before it (the installation works between its waits without
    // taking input); dispatched now, they would press this page's buttons
    // unseen: an Enter typed during the installation would end it.
    DiscardQueuedMouseInput();
    DiscardQueuedKeys(s);
}

// The window as screen readers see it.
class WindowAccessibility : public AccessibleHost {
public:
    explicit WindowAccessibility(MainWindowState& s) : s_(s) {}
    HWND Window() const override { return s_.hwnd; }
    std::vector<int> VisibleRows() const override {
        // Reading order: the focus order's controls with the labels and
        // notices in their places, i.e. the table's order of the page.
        std::vector<int> rows;
        for (int i = 0; i < skin::kControlCount; ++i) {
            const skin::Control& c = s_.controls[i];
            if (c.page != s_.currentPage) continue;
            if (c.kind == Kind::Notice && c.caption.empty()) continue;
            rows.push_back(i);
        }
        return rows;
    }
    int FocusedRow() const override { return s_.focus; }
    std::wstring NameOf(int row) const override {
        const skin::Control& c = s_.controls[row];
        switch (static_cast<ControlId>(row)) {
            // Their words are part of their pictures.
            case ControlId::超级按钮EX_快速安装: return L"点击快速安装";
            case ControlId::超级按钮EX_自定义安装: return L"自定义安装";
            case ControlId::编辑框EX_安装目录: return L"安装到";
            case ControlId::进度条EX1: return L"安装进度";
            default: return c.caption;
        }
    }
    std::wstring ValueOf(int row) const override {
        const skin::Control& c = s_.controls[row];
        if (c.kind == Kind::ProgressBar) return text::FromInt(c.position) + L"%";
        if (c.kind == Kind::EditBox) return InstallFolderText();
        return {};
    }
    long RoleOf(int row) const override {
        switch (s_.controls[row].kind) {
            case Kind::PictureButton:
            case Kind::PushButton: return ROLE_SYSTEM_PUSHBUTTON;
            case Kind::CheckBox: return ROLE_SYSTEM_CHECKBUTTON;
            case Kind::EditBox: return ROLE_SYSTEM_TEXT;
            case Kind::ProgressBar: return ROLE_SYSTEM_PROGRESSBAR;
            default: return ROLE_SYSTEM_STATICTEXT;
        }
    }
    bool IsFocusable(int row) const override { return ui::IsFocusable(s_, row); }
    bool IsChecked(int row) const override {
        return s_.controls[row].kind == Kind::CheckBox && s_.controls[row].checked;
    }
    RECT ScreenRectOf(int row) const override {
        RECT r = s_.painter.DeviceRect(s_.controls[row].rect);
        MapWindowPoints(s_.hwnd, HWND_DESKTOP, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    void RequestDefaultAction(int row) override { PostMessageW(s_.hwnd, kDefaultActionMessage, row, 0); }

private:
    MainWindowState& s_;
};

void OnPaint(MainWindowState& s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(s.hwnd, &ps);
    if (dc && !IsRectEmpty(&ps.rcPaint)) {
        Compose(s, ps.rcPaint);
        BitBlt(dc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
               ps.rcPaint.bottom - ps.rcPaint.top, s.painter.BackBuffer(), ps.rcPaint.left, ps.rcPaint.top,
               SRCCOPY);
    }
    EndPaint(s.hwnd, &ps);
    if (!s.decodeScheduled) {
        s.decodeScheduled = true;
        SetTimer(s.hwnd, kDecodeTimer, USER_TIMER_MINIMUM, nullptr);
    }
}

// The work area of a monitor (the screen's where there is none).
RECT WorkArea(HMONITOR monitor) {
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    if (monitor && GetMonitorInfoW(monitor, &info)) return info.rcWork;
    return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

// The top-left corner of a width x height window on `work`: centred, or,
// on a smaller screen, with the band down to the close button's bottom edge
// (`titleHeight`) on it, the close button first: the user can still move the
// window and close it.
POINT Placed(const RECT& work, int width, int height, int titleHeight) {
    Origin at =
        PlaceOnWorkArea({work.left, work.top, work.right, work.bottom}, width, height, {0, 0, width, titleHeight});
    return {at.x, at.y};
}

// Lays the window out for a display of `displayDpi`: a new painter (fonts,
// pictures, back buffer) if the scale changed, the EDIT's font and place,
// and the window's size. It goes to `suggested`'s corner (WM_DPICHANGED)
// where the window then still shows on that monitor's work area, else to
// the centre of the work area.
void ApplyDpi(MainWindowState& s, int displayDpi, const RECT* suggested) {
    if (suggested && (suggested->right <= suggested->left || suggested->bottom <= suggested->top)) suggested = nullptr;
    HMONITOR monitor = suggested ? MonitorFromRect(suggested, MONITOR_DEFAULTTONEAREST)
                                 : MonitorFromWindow(s.hwnd, MONITOR_DEFAULTTONEAREST);
    RECT work = WorkArea(monitor);
    int dpi = LayoutDpi(displayDpi, work.right - work.left, work.bottom - work.top);
    if (!s.painter.BackBuffer() || dpi != s.painter.scale().dpi()) {
        Painter fresh;
        fresh.Create(s.instance, s.controls, dpi);
        // The EDIT lets go of the old font before the old painter deletes it.
        if (s.edit) {
            HFONT font = fresh.FontOf(ControlOf(s, ControlId::编辑框EX_安装目录).font);
            SendMessageW(s.edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
            // A new font brings the font's own margins back.
            SendMessageW(s.edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, 0));
        }
        s.painter = std::move(fresh);
        s.decodeScheduled = false;
    }
    int width = s.painter.DeviceWidth(), height = s.painter.DeviceHeight();
    POINT at = Placed(work, width, height, DeviceRect(s, s.controls[skin::kCloseButton].rect).bottom);
    if (suggested) {
        RECT there = {suggested->left, suggested->top, suggested->left + width, suggested->top + height}, shown;
        if (IntersectRect(&shown, &there, &work)) at = {suggested->left, suggested->top};
    }
    SetWindowPos(s.hwnd, nullptr, at.x, at.y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    if (s.edit) {
        RECT r = EditRect(s);
        MoveWindow(s.edit, r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
    }
    InvalidateRect(s.hwnd, nullptr, FALSE);
}

// The whole window, the EDIT included, into a caller's DC.
void PrintClient(MainWindowState& s, HDC dc, LPARAM flags) {
    RECT all = {0, 0, s.painter.DeviceWidth(), s.painter.DeviceHeight()};
    Compose(s, all);
    BitBlt(dc, 0, 0, all.right, all.bottom, s.painter.BackBuffer(), 0, 0, SRCCOPY);
    if ((flags & PRF_CHILDREN) && s.edit && IsWindowVisible(s.edit)) {
        RECT r;
        GetWindowRect(s.edit, &r);
        MapWindowPoints(HWND_DESKTOP, s.hwnd, reinterpret_cast<POINT*>(&r), 2);
        int saved = SaveDC(dc);
        OffsetViewportOrgEx(dc, r.left, r.top, nullptr);
        IntersectClipRect(dc, 0, 0, r.right - r.left, r.bottom - r.top);
        SendMessageW(s.edit, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
        RestoreDC(dc, saved);
    }
}

LRESULT HandleMessage(MainWindowState& s, UINT msg, WPARAM wp, LPARAM lp) {
    HWND hwnd = s.hwnd;
    switch (msg) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            OnPaint(s);
            return 0;
        case WM_PRINTCLIENT:
            PrintClient(s, reinterpret_cast<HDC>(wp), lp);
            return 0;
        case WM_NCHITTEST: {
            POINT p = {static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
            ScreenToClient(hwnd, &p);
            p = LayoutPoint(s, p.x, p.y);
            // The background drags the window; every control keeps the mouse.
            return skin::HitTest(s.controls, s.currentPage, p.x, p.y) >= 0 ? HTCLIENT : HTCAPTION;
        }
        case WM_NCLBUTTONDBLCLK:
            if (wp == HTCAPTION) return 0;  // fixed size: no maximise from the caption
            break;
        case WM_CLOSE:
            if (s.events.closing && !s.events.closing()) return 0;
            break;
        case WM_QUERYENDSESSION:
            return !s.events.sessionEnding || s.events.sessionEnding(false) ? TRUE : FALSE;
        case WM_ENDSESSION:
            if (wp && s.events.sessionEnding) s.events.sessionEnding(true);
            return 0;
        case WM_SYSCOMMAND:
            switch (wp & 0xFFF0) {
                case SC_MAXIMIZE:
                case SC_SIZE:
                    return 0;
            }
            break;
        case WM_MOUSEMOVE: {
            TrackLeave(hwnd, &s.trackingLeave);
            POINT p = LayoutPoint(s, lp);
            ApplyRedraw(s, s.input.Move(s.controls, s.currentPage, p.x, p.y));
            return 0;
        }
        case WM_NCMOUSEMOVE:
        case WM_MOUSELEAVE:
            if (msg == WM_MOUSELEAVE) s.trackingLeave = false;
            RefreshHover(s);
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            POINT p = LayoutPoint(s, lp);
            int x = p.x, y = p.y;
            int hit = skin::HitTest(s.controls, s.currentPage, x, y);
            if (hit >= 0 && s.controls[hit].kind == Kind::EditBox && s.edit) {
                SetFocus(s.edit);  // the box's rim, around the EDIT itself
                return 0;
            }
            // The second press of a double click made on the button that
            // brought this page up was aimed at that page, not at this one.
            skin::InputChange change = msg == WM_LBUTTONDBLCLK ? s.input.DoublePress(s.controls, s.currentPage, x, y)
                                                               : s.input.Press(s.controls, s.currentPage, x, y);
            ApplyCapture(s, change);
            ApplyRedraw(s, change);
            return 0;
        }
        case WM_LBUTTONUP: {
            POINT p = LayoutPoint(s, lp);
            skin::InputChange change = s.input.Release(s.controls, s.currentPage, p.x, p.y);
            ApplyCapture(s, change);
            ApplyRedraw(s, change);
            if (change.activated >= 0) Activate(s, change.activated);  // last: see Activate
            return 0;
        }
        case WM_CAPTURECHANGED:
            if (reinterpret_cast<HWND>(lp) != hwnd) ApplyRedraw(s, s.input.CancelPress());
            return 0;
        case WM_CANCELMODE:
            if (GetCapture() == hwnd) ReleaseCapture();
            break;
        case WM_COMMAND:
            if (LOWORD(wp) == kEditId && (HIWORD(wp) == EN_SETFOCUS || HIWORD(wp) == EN_KILLFOCUS))
                InvalidateControl(s, skin::IndexOf(ControlId::编辑框EX_安装目录));
            return 0;
        case WM_CTLCOLOREDIT: {
            HDC dc = reinterpret_cast<HDC>(wp);
            SetTextColor(dc, RGB(0, 0, 0));
            SetBkColor(dc, RGB(0xFF, 0xFF, 0xFF));
            return reinterpret_cast<LRESULT>(s.painter.EditBrush());
        }
        case WM_KEYDOWN:
            if (HandleKeyDown(s, wp, lp)) return 0;  // last: see Activate
            break;
        case WM_KEYUP:
            if (HandleKeyUp(s, wp)) return 0;  // last: see Activate
            break;
        case WM_SYSKEYDOWN:
            ShowFocusCues(s);
            break;
        case WM_SYSKEYUP:
            s.input.KeyUp(static_cast<int>(wp));
            break;
        case WM_SETFOCUS:
            if (s.focus < 0) s.focus = skin::InitialFocus(s.currentPage);
            if (s.focus >= 0 && s.controls[s.focus].kind == Kind::EditBox && s.edit && IsWindowVisible(s.edit)) {
                SetFocus(s.edit);
            } else if (s.focus >= 0) {
                InvalidateControl(s, s.focus);
                NotifyAccessible(hwnd, EVENT_OBJECT_FOCUS, s.focus);
            }
            return 0;
        case WM_KILLFOCUS:
            // Moving between the window and its folder box keeps the keyboard.
            if (!IsOurWindow(s, reinterpret_cast<HWND>(wp))) s.input.ForgetKeys();
            if (s.spaceDown >= 0) InvalidateControl(s, std::exchange(s.spaceDown, -1));
            if (s.focus >= 0) InvalidateControl(s, s.focus);
            return 0;
        case WM_UPDATEUISTATE:
            if (HIWORD(wp) & UISF_HIDEFOCUS) {
                if (LOWORD(wp) == UIS_CLEAR) s.focusCues = true;
                if (LOWORD(wp) == UIS_SET) s.focusCues = false;
                if (s.focus >= 0) InvalidateControl(s, s.focus);
            }
            break;
        case WM_GETOBJECT:
            if (static_cast<LONG>(lp) == OBJID_CLIENT) {
                if (!s.accessible) {
                    s.accessibleHost = std::make_unique<WindowAccessibility>(s);
                    s.accessible = CreateAccessible(s.accessibleHost.get());
                }
                if (LRESULT result = AccessibleResult(s.accessible, wp)) return result;
            }
            break;
        case kDefaultActionMessage: {
            int index = static_cast<int>(wp);
            // Only what the page shows now, as a click on it would.
            if (index >= 0 && index < skin::kControlCount && s.controls[index].page == s.currentPage &&
                IsWindowEnabled(hwnd)) {
                if (IsFocusable(s, index) && s.controls[index].kind != Kind::EditBox) Activate(s, index);
            }
            return 0;
        }
        case WM_TIMER:
            if (wp != kDecodeTimer) break;
            KillTimer(hwnd, kDecodeTimer);
            s.painter.DecodeRemaining();
            return 0;
        case WM_DPICHANGED:
            // The window moved to a monitor of another scale, or the scale
            // changed: Windows suggests where the scaled window should go.
            ApplyDpi(s, LOWORD(wp), reinterpret_cast<const RECT*>(lp));
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT CALLBACK MainWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE && g_state && !g_state->hwnd) g_state->hwnd = hwnd;
    MainWindowState* s = g_state;
    if (!s || s->hwnd != hwnd) return DefWindowProcW(hwnd, msg, wp, lp);
    if (msg == WM_CREATE) {
        s->instance = reinterpret_cast<CREATESTRUCTW*>(lp)->hInstance;
        // Made at 96 DPI on the monitor it opens on: now sized for that
        // monitor's scale. A missing picture is left out, not fatal.
        ApplyDpi(*s, win::DpiOfWindow(hwnd), nullptr);
        if (s->events.created) s->events.created();
        return 0;
    }
    if (msg == WM_NCDESTROY) {
        if (s->accessible) {
            // Readers may still hold it: it answers that the window is gone.
            DisconnectAccessible(s->accessible);
            s->accessible->Release();
        }
        std::unique_ptr<MainWindowState> done(g_state);
        g_state = nullptr;
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    return HandleMessage(*s, msg, wp, lp);
}

}  // namespace

HWND CreateMainWindow(HINSTANCE instance, const MainWindowEvents& events, int showCommand) {
    if (g_state) return nullptr;  // the program has one main window
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    // Double clicks are told apart, so that the second half of one made on
    // a button that changes the page cannot click the page it brings up.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = MainWindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kWindowClass;
    WNDCLASSEXW existing = {};
    existing.cbSize = sizeof existing;
    if (!GetClassInfoExW(instance, kWindowClass, &existing) && !RegisterClassExW(&wc)) return nullptr;

    auto state = std::make_unique<MainWindowState>();
    state->events = events;
    g_state = state.release();  // owned by the window from here on, freed in WM_NCDESTROY

    // On the monitor under the pointer, where the user started the program.
    POINT pointer = {0, 0};
    GetCursorPos(&pointer);
    POINT at = Placed(WorkArea(MonitorFromPoint(pointer, MONITOR_DEFAULTTOPRIMARY)), skin::kWindowWidth,
                      skin::kWindowHeight, g_state->controls[skin::kCloseButton].rect.bottom());
    HWND hwnd = CreateWindowExW(0, kWindowClass, kWindowTitle, WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN,
                                at.x, at.y, skin::kWindowWidth, skin::kWindowHeight, nullptr, nullptr, instance,
                                nullptr);
    if (!hwnd) {
        // Creation failed before WM_NCCREATE or was refused in WM_CREATE
        // (then WM_NCDESTROY has freed the state already).
        delete g_state;
        g_state = nullptr;
        return nullptr;
    }
    ShowWindow(hwnd, showCommand);
    UpdateWindow(hwnd);
    return hwnd;
}

HWND MainWindow() { return g_state ? g_state->hwnd : nullptr; }

void DiscardQueuedMouseInput() {
    // Two ranges: a press becomes a client or a non-client message only when
    // it is taken from the queue, by the hit test of that moment; each look
    // passes over the other kind. A look that finds nothing first reads what
    // the display has delivered meanwhile (and, under Wine, puts the painted
    // frame on the screen).
    MSG msg;
    while (PeekMessageW(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
    }
    while (PeekMessageW(&msg, nullptr, WM_NCMOUSEMOVE, WM_NCXBUTTONDBLCLK, PM_REMOVE)) {
    }
}

int CurrentPage() { return g_state ? g_state->currentPage : PageNumber(Page::Start); }

void SetCurrentPage(int page) {
    if (!g_state || !skin::IsValidPage(page)) return;
    ShowPage(*g_state, page);
}

int ProgressPosition() { return g_state ? ControlOf(*g_state, ControlId::进度条EX1).position : 0; }

void SetProgressPosition(int position) {
    if (!g_state) return;
    skin::Control& bar = ControlOf(*g_state, ControlId::进度条EX1);
    int clamped = skin::ClampPosition(position);
    if (bar.position == clamped) return;
    // Readers hear of every tenth, not of each step: one event per 10 %.
    bool newTenth = bar.position / 10 != clamped / 10;
    bar.position = clamped;
    RedrawControlNow(*g_state, ControlId::进度条EX1);
    if (newTenth) NotifyAccessible(g_state->hwnd, EVENT_OBJECT_VALUECHANGE, skin::IndexOf(ControlId::进度条EX1));
}

std::wstring ProgressCaption() { return g_state ? ControlOf(*g_state, ControlId::标签EX_进度).caption : L"0%"; }

void SetProgressCaption(const std::wstring& caption) {
    if (!g_state) return;
    ControlOf(*g_state, ControlId::标签EX_进度).caption = caption;
    RedrawControlNow(*g_state, ControlId::标签EX_进度);
}

std::wstring Notice(ControlId notice) { return g_state ? ControlOf(*g_state, notice).caption : std::wstring(); }

void SetNotice(ControlId notice, const std::wstring& text) {
    if (!g_state) return;
    ControlOf(*g_state, notice).caption = text;
    RedrawControlNow(*g_state, notice);
}

std::wstring InstallFolderText() {
    if (!g_state) return kInitialFolder;
    return g_state->edit ? EditText(g_state->edit) : g_state->folderText;
}

void SetInstallFolderText(const std::wstring& text) {
    if (!g_state) return;
    if (g_state->edit)
        SetWindowTextW(g_state->edit, text.c_str());
    else
        g_state->folderText = text;
}

bool IsChecked(ControlId checkBox) {
    if (!g_state) return false;
    const skin::Control& c = ControlOf(*g_state, checkBox);
    return c.kind == Kind::CheckBox && c.checked;
}

void SetWindowIcons(HICON large, HICON small) {
    if (!g_state) return;
    SendMessageW(g_state->hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(large));
    SendMessageW(g_state->hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
}

bool RenderMainWindow(HDC dc) {
    if (!g_state || !dc) return false;
    SendMessageW(g_state->hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_CHILDREN);
    return true;
}

}  // namespace ui
