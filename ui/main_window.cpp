// The main window's message routing, over its parts (ui/window_*.h,
// ui/folder_box.h), which share one state object (ui/window_state.h).
#include "ui/main_window.h"

#include "win/dpi.h"
#include "win/message_text.h"
#include "product/product.h"
#include "ui/accessible.h"
#include "ui/folder_box.h"
#include "ui/main_window_render.h"
#include "ui/window_accessibility.h"
#include "ui/window_contrast.h"
#include "ui/window_controls.h"
#include "ui/window_keyboard.h"
#include "ui/window_mouse.h"
#include "ui/window_painting.h"
#include "ui/window_placement.h"
#include "ui/window_state.h"

#include <memory>
#include <utility>

namespace ui {
namespace {

using skin::Kind;

constexpr const wchar_t* kWindowClass = kMainWindowClass;
constexpr const wchar_t* kInitialFolder = product::kDefaultInstallFolder;

}  // namespace

// The window's one state: what its parts share, what the program asked to
// hear of it, and what the folder box tells it, carried out by the parts.
struct MainWindowState final : WindowState, FolderBoxOwner {
    MainWindowEvents events;

    void PointerOverBox(HWND box, POINT client) override { ui::PointerOverBox(*this, box, client); }
    void PointerLeftBox() override { ui::PointerLeftBox(*this); }
    void KeyDownInBox() override { ui::KeyDownInBox(*this); }
    void KeyUpInBox(int key) override { ui::KeyUpInBox(*this, key); }
    void BoxFocused() override { ui::BoxFocused(*this); }
    void BoxLostFocus(HWND to) override { ui::BoxLostFocus(*this, to); }
};

namespace {

// Runs what a click on control `index` does. It is the last thing a message
// handler does: the program's click handler may run for a long time,
// dispatch messages and see the window destroyed before it returns.
void Activate(MainWindowState& s, int index) {
    switch (s.controls[index].kind) {
        case Kind::CheckBox: ToggleCheckBox(s, index); break;
        case Kind::MinimiseButton: SendMessageW(s.hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0); break;
        case Kind::CloseButton: SendMessageW(s.hwnd, WM_CLOSE, 0, 0); break;
        case Kind::PictureButton:
        case Kind::PushButton:
            if (s.events.clicked) s.events.clicked(static_cast<ControlId>(index));
            break;
        default: break;
    }
}

void ShowPage(MainWindowState& s, int page) {
    s.box.Show(page == ControlOf(s, ControlId::编辑框EX_安装目录).page, s.painter);
    s.currentPage = page;
    ResetPointer(s);
    RECT container = DeviceRect(s, skin::kContainerRect);
    InvalidateRect(s.hwnd, &container, FALSE);
    // Readers read the new page from its first control.
    NotifyAccessible(s.hwnd, EVENT_OBJECT_REORDER, -1);
    ShowPageKeys(s, page);
    // A page with nothing to focus (the progress page) takes the reader's
    // attention itself.
    if (skin::InitialFocus(page) < 0) NotifyAccessible(s.hwnd, EVENT_OBJECT_FOCUS, -1);
    AnnouncePendingNotices(s);
    UpdateWindow(s.hwnd);
    // Clicks and keys queued before this page was painted were aimed at the
    // one before it (the installation works between its waits without
    // taking input); dispatched now, they would press this page's buttons
    // unseen: an Enter typed during the installation would end it.
    DiscardQueuedPointerInput();
    DiscardQueuedKeys(s);
}

// The window's frame and life: what it may become and who may close it.
bool OnFrameMessage(MainWindowState& s, UINT msg, WPARAM wp, LRESULT* result) {
    *result = 0;
    switch (msg) {
        case WM_NCLBUTTONDBLCLK: return wp == HTCAPTION;  // fixed size: no maximise from the caption
        case WM_SYSCOMMAND: return (wp & 0xFFF0) == SC_MAXIMIZE || (wp & 0xFFF0) == SC_SIZE;
        case WM_CLOSE: return s.events.closing && !s.events.closing();
        case WM_QUERYENDSESSION:
            *result = !s.events.sessionEnding || s.events.sessionEnding(false) ? TRUE : FALSE;
            return true;
        case WM_ENDSESSION:
            if (wp && s.events.sessionEnding) s.events.sessionEnding(true);
            return true;
        case WM_DESTROY: PostQuitMessage(0); return true;
    }
    return false;
}

// Input: each part decides, and a click it asks for runs last (see Activate).
bool OnInputMessage(MainWindowState& s, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_MOUSEMOVE: case WM_NCMOUSEMOVE: case WM_MOUSELEAVE: case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: case WM_LBUTTONUP: case WM_CAPTURECHANGED: case WM_CANCELMODE: {
            MouseResult mouse = OnMouseMessage(s, msg, wp, lp);
            if (mouse.activated >= 0) Activate(s, mouse.activated);
            return mouse.taken;
        }
        case WM_KEYDOWN: case WM_KEYUP: case WM_SYSKEYDOWN: case WM_SYSKEYUP:
        case WM_SETFOCUS: case WM_KILLFOCUS: case WM_UPDATEUISTATE: {
            skin::KeyChange keys = OnKeyMessage(s, msg, wp, lp);
            if (keys.activated >= 0) Activate(s, keys.activated);
            return keys.taken;
        }
        case kDefaultActionMessage: {
            int index = DefaultActionTarget(s, wp);
            if (index >= 0) Activate(s, index);
            return true;
        }
    }
    return false;
}

LRESULT HandleMessage(MainWindowState& s, UINT msg, WPARAM wp, LPARAM lp) {
    HWND hwnd = s.hwnd;  // the state may be gone after a click
    LRESULT result = 0;
    switch (msg) {
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: OnPaint(s); return 0;
        case WM_PRINTCLIENT: PrintClient(s, reinterpret_cast<HDC>(wp), lp); return 0;
        case WM_NCHITTEST: return HitTestWindow(s, lp);
        case WM_WINDOWPOSCHANGING: {
            // Fixed size: whoever asks for another (a window manager,
            // another program) gets the skin's size at the current scale.
            auto* pos = reinterpret_cast<WINDOWPOS*>(lp);
            if (!(pos->flags & SWP_NOSIZE) && s.painter.DeviceWidth() > 0 && s.painter.DeviceHeight() > 0) {
                pos->cx = s.painter.DeviceWidth();
                pos->cy = s.painter.DeviceHeight();
            }
            break;
        }
        case WM_COMMAND:
            if (s.box.IsFocusChange(wp)) InvalidateControl(s, skin::IndexOf(ControlId::编辑框EX_安装目录));
            return 0;
        case WM_CTLCOLOREDIT:
            return FolderBoxColours(reinterpret_cast<HDC>(wp), s.painter.EditBrush(), s.painter.EditTextColour(),
                                    s.painter.EditBackColour());
        case WM_SETTINGCHANGE:
        case WM_SYSCOLORCHANGE:
        case WM_THEMECHANGED:
            // A contrast theme turned on or off, or its colours changed.
            RefreshLook(s);
            break;
        case WM_ENABLE:
            // A contrast theme shows what cannot be used now.
            if (!s.look.skin) InvalidateRect(hwnd, nullptr, FALSE);
            break;
        case WM_GETOBJECT:
            if (LRESULT answer = AnswerGetObject(s, wp, lp)) return answer;
            break;
        case WM_TIMER:
            if (wp == kShownTimer) {
                KillTimer(s.hwnd, kShownTimer);
                if (s.events.shown) s.events.shown();
                return 0;
            }
            break;
        case WM_DPICHANGED:
            // The window moved to a monitor of another scale, or the scale
            // changed: Windows suggests where the scaled window should go.
            ApplyDpi(s, LOWORD(wp), reinterpret_cast<const RECT*>(lp));
            return 0;
        default:
            // A click leaves the message taken: the frame's are not asked after it.
            if (OnInputMessage(s, msg, wp, lp) || OnFrameMessage(s, msg, wp, &result)) return result;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

bool RegisterWindowClass(HINSTANCE instance, WNDPROC proc) {
    WNDCLASSEXW existing = {};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExW(instance, kWindowClass, &existing)) return true;
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    // Double clicks are told apart, so that the second half of one made on
    // a button that changes the page cannot click the page it brings up.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kWindowClass;
    return RegisterClassExW(&wc) != 0;
}

// Whether this process shows a main window already: Windows is asked, for
// the program keeps no list of its windows.
bool ProcessHasMainWindow() {
    const DWORD process = GetCurrentProcessId();
    for (HWND w = nullptr; (w = FindWindowExW(nullptr, w, kWindowClass, nullptr)) != nullptr;) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == process) return true;
    }
    return false;
}

}  // namespace

MainWindow::MainWindow() = default;

MainWindow::~MainWindow() {
    if (HWND hwnd = Handle()) DestroyWindow(hwnd);
}

// The window finds its object in its user data, which its creation data
// brings: WM_NCCREATE is the first message that carries it (a few come
// before it, for the default procedure alone).
LRESULT CALLBACK MainWindow::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
        if (self && self->state_ && !self->state_->hwnd) {
            self->state_->hwnd = hwnd;
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        }
    }
    auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    MainWindowState* s = self ? self->state_.get() : nullptr;
    if (!s || s->hwnd != hwnd) return DefWindowProcW(hwnd, msg, wp, lp);
    if (msg == WM_CREATE) {
        s->instance = reinterpret_cast<CREATESTRUCTW*>(lp)->hInstance;
        s->box.Attach(hwnd, s->instance, *s);
        s->look = SystemLook(s->forcedContrastFlag);
        // Made at 96 DPI on the monitor it opens on: now sized for that
        // monitor's scale. A missing picture is left out, not fatal.
        ApplyDpi(*s, win::DpiOfWindow(hwnd), nullptr);
        if (s->events.created) s->events.created();
        // A timer comes after the first paint (and fires even where none
        // comes, for a window that opens minimised).
        SetTimer(hwnd, kShownTimer, USER_TIMER_MINIMUM, nullptr);
        return 0;
    }
    if (msg == WM_NCDESTROY) {
        DisconnectAccessibility(*s);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        std::unique_ptr<MainWindowState> done = std::move(self->state_);
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    return HandleMessage(*s, msg, wp, lp);
}

HWND MainWindow::Create(HINSTANCE instance, const MainWindowEvents& events, int showCommand) {
    if (state_ || ProcessHasMainWindow()) return nullptr;
    if (!RegisterWindowClass(instance, WindowProc)) return nullptr;
    state_ = std::make_unique<MainWindowState>();
    state_->events = events;
    state_->box.SetText(kInitialFolder);

    POINT at = OpeningPlace(state_->controls);
    HWND hwnd = CreateWindowExW(0, kWindowClass, product::kWindowTitle, WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN,
                                at.x, at.y, skin::kWindowWidth, skin::kWindowHeight, nullptr, nullptr, instance, this);
    if (!hwnd) {
        // Creation failed before WM_NCCREATE or was refused in WM_CREATE
        // (then WM_NCDESTROY has freed the state already).
        state_.reset();
        return nullptr;
    }
    ShowWindow(hwnd, showCommand);
    UpdateWindow(hwnd);
    return hwnd;
}

HWND MainWindow::Handle() const { return state_ ? state_->hwnd : nullptr; }

int MainWindow::CurrentPage() const { return state_ ? state_->currentPage : PageNumber(Page::Start); }

void MainWindow::SetCurrentPage(int page) {
    if (!state_ || !skin::IsValidPage(page)) return;
    ShowPage(*state_, page);
}

int MainWindow::ProgressPosition() const {
    return state_ ? ControlOf(*state_, ControlId::进度条EX1).position : 0;
}

void MainWindow::SetProgressPosition(int position) {
    if (state_) SetBarPosition(*state_, position);
}

std::wstring MainWindow::ProgressCaption() const {
    return state_ ? ControlOf(*state_, ControlId::标签EX_进度).caption : L"0%";
}

void MainWindow::SetProgressCaption(const std::wstring& caption) {
    if (state_) SetCaption(*state_, ControlId::标签EX_进度, caption);
}

std::wstring MainWindow::Notice(ControlId notice) const {
    return state_ ? ControlOf(*state_, notice).caption : std::wstring();
}

void MainWindow::SetNotice(ControlId notice, const std::wstring& text) {
    if (state_) SetCaption(*state_, notice, text);
}

std::wstring MainWindow::InstallFolderText() const { return state_ ? state_->box.Text() : kInitialFolder; }

void MainWindow::SetInstallFolderText(const std::wstring& text) {
    if (state_) state_->box.SetText(text);
}

bool MainWindow::IsChecked(ControlId checkBox) const { return state_ && IsBoxChecked(*state_, checkBox); }

void MainWindow::ForceContrastFlag(std::optional<bool> flag) {
    if (!state_) return;
    state_->forcedContrastFlag = flag;
    RefreshLook(*state_);
    UpdateWindow(state_->hwnd);
}

bool MainWindow::PictureDecoded(skin::Picture id) const { return state_ && state_->painter.Decoded(id); }

void MainWindow::SetWindowIcons(HICON large, HICON small) {
    if (!state_) return;
    SendMessageW(state_->hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(large));
    SendMessageW(state_->hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
}

void MainWindow::Announce(const std::wstring& text) {
    if (state_) ui::Announce(*state_, text);
}

void MainWindow::Tell(const std::wstring& text, MessageKind kind) {
    const UINT icon = kind == MessageKind::Warning ? MB_ICONWARNING : MB_ICONINFORMATION;
    MessageBoxW(Handle(), win::MessageBoxText(text).c_str(), product::kWindowTitle, MB_OK | icon);
}

void MainWindow::RequestClose() {
    if (HWND hwnd = Handle()) PostMessageW(hwnd, WM_CLOSE, 0, 0);
}

void MainWindow::Close() {
    if (HWND hwnd = Handle()) DestroyWindow(hwnd);
}

void MainWindow::ShowSessionEndReason(const std::wstring& reason) {
    if (HWND hwnd = Handle()) ShutdownBlockReasonCreate(hwnd, reason.c_str());
}

void MainWindow::ClearSessionEndReason() {
    if (HWND hwnd = Handle()) ShutdownBlockReasonDestroy(hwnd);
}

void MainWindow::DiscardQueuedMouseInput() { DiscardQueuedPointerInput(); }

bool RenderMainWindow(const MainWindow& window, HDC dc) {
    HWND hwnd = window.Handle();
    if (!hwnd || !dc) return false;
    SendMessageW(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_CHILDREN);
    return true;
}

}  // namespace ui
