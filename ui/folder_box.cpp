#include "ui/folder_box.h"

#include "ui/scale.h"

#include <algorithm>
#include <vector>

namespace ui {
namespace {

constexpr int kEditId = 100;
// The EDIT sits inside the skin's edges, a little off the left one
// (layout pixels, as all lengths here).
constexpr int kEditInsetX = 7;
constexpr int kEditInsetY = 2;

}  // namespace

FolderBox::~FolderBox() {
    // The EDIT goes with its window, before the window's state; should the
    // box go first, the EDIT no longer asks it anything.
    if (!edit_) return;
    SetWindowLongPtrW(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(editProc_));
    SetWindowLongPtrW(edit_, GWLP_USERDATA, 0);
}

void FolderBox::Attach(HWND parent, HINSTANCE instance, FolderBoxOwner& owner) {
    parent_ = parent;
    instance_ = instance;
    owner_ = &owner;
}

// Keys: Tab, Enter and Esc are the window's, as in a dialog; any other key
// is typing, which shows the focus ring like any key.
bool FolderBox::OnKey(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_KEYDOWN:
            if (wp == VK_TAB || wp == VK_RETURN || wp == VK_ESCAPE) {
                // May click, last: the window and this box may be gone after it.
                SendMessageW(parent_, WM_KEYDOWN, wp, lp);
                return true;
            }
            owner_->KeyDownInBox();
            return false;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            owner_->KeyUpInBox(static_cast<int>(wp));
            return false;
        case WM_CHAR:
            // Already handled on the key going down; the EDIT would beep.
            return wp == L'\t' || wp == L'\r' || wp == 0x1B;
        case WM_KILLFOCUS:
            owner_->BoxLostFocus(reinterpret_cast<HWND>(wp));
            return false;
        case WM_SETFOCUS:
            owner_->BoxFocused();
            return false;
    }
    return false;
}

LRESULT CALLBACK FolderBox::EditProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* box = reinterpret_cast<FolderBox*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!box || box->edit_ != hwnd) return DefWindowProcW(hwnd, msg, wp, lp);
    WNDPROC original = box->editProc_;
    if (msg == WM_MOUSEMOVE) {
        POINT p = {static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
        MapWindowPoints(hwnd, box->parent_, &p, 1);
        box->owner_->PointerOverBox(hwnd, p);
    } else if (msg == WM_MOUSELEAVE) {
        box->owner_->PointerLeftBox();
    } else if (msg == WM_DESTROY) {
        box->text_ = box->Text();  // what it held, for anyone who still asks
    } else if (msg == WM_NCDESTROY) {
        box->edit_ = nullptr;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    } else if (box->OnKey(msg, wp, lp)) {
        return 0;
    }
    return CallWindowProcW(original, hwnd, msg, wp, lp);
}

// One line of text, centred in the box's rim: the EDIT is as tall as the
// line of its font. Device pixels.
RECT FolderBox::EditRect(const Painter& painter) const {
    const Scale& scale = painter.scale();
    RECT box = painter.DeviceRect(rim_.rect);
    int lineHeight = scale.ToDevice(18);
    {
        handles::WindowDc dc(parent_);
        handles::SelectObjectScope select(dc.get(), painter.FontOf(rim_.font));
        TEXTMETRICW metrics;
        if (GetTextMetricsW(dc.get(), &metrics)) lineHeight = metrics.tmHeight;
    }
    int boxHeight = box.bottom - box.top;
    int height = std::min(lineHeight, boxHeight - 2 * scale.ToDevice(kEditInsetY));
    int top = box.top + (boxHeight - height) / 2;
    return {box.left + scale.ToDevice(kEditInsetX), top, box.right - scale.ToDevice(kEditInsetX), top + height};
}

bool FolderBox::Create(const Painter& painter) {
    if (!parent_ || !owner_) return false;
    RECT r = EditRect(painter);
    // A screen reader names an EDIT after the static text just before it:
    // the skin draws "安装到:" itself, so this one stays hidden.
    CreateWindowExW(0, L"STATIC", L"安装到", WS_CHILD | SS_LEFT, r.left, r.top, 1, 1, parent_, nullptr, instance_,
                    nullptr);
    edit_ = CreateWindowExW(0, L"EDIT", text_.c_str(), WS_CHILD | WS_CLIPSIBLINGS | ES_LEFT | ES_AUTOHSCROLL, r.left,
                            r.top, r.right - r.left, r.bottom - r.top, parent_,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditId)), instance_, nullptr);
    if (!edit_) return false;
    UseFont(painter);
    SetWindowLongPtrW(edit_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    editProc_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EditProc)));
    return true;
}

void FolderBox::Show(bool shown, const Painter& painter) {
    if (shown && !edit_) Create(painter);
    if (!shown && GetFocus() == edit_) SetFocus(parent_);
    if (edit_) ShowWindow(edit_, shown ? SW_SHOWNA : SW_HIDE);
}

std::wstring FolderBox::Text() const {
    if (!edit_) return text_;
    int length = GetWindowTextLengthW(edit_);
    if (length <= 0) return {};
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1);
    int got = GetWindowTextW(edit_, buffer.data(), length + 1);
    return std::wstring(buffer.data(), got > 0 ? static_cast<size_t>(got) : 0);
}

void FolderBox::SetText(const std::wstring& text) {
    if (edit_)
        SetWindowTextW(edit_, text.c_str());
    else
        text_ = text;
}

void FolderBox::UseFont(const Painter& painter) {
    if (!edit_) return;
    SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(painter.FontOf(rim_.font)), FALSE);
    // A new font brings the font's own margins back.
    SendMessageW(edit_, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, 0));
}

void FolderBox::Place(const Painter& painter) {
    if (!edit_) return;
    RECT r = EditRect(painter);
    MoveWindow(edit_, r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
}

void FolderBox::Print(HDC dc) const {
    if (!IsShown()) return;
    RECT r;
    GetWindowRect(edit_, &r);
    MapWindowPoints(HWND_DESKTOP, parent_, reinterpret_cast<POINT*>(&r), 2);
    int saved = SaveDC(dc);
    OffsetViewportOrgEx(dc, r.left, r.top, nullptr);
    IntersectClipRect(dc, 0, 0, r.right - r.left, r.bottom - r.top);
    SendMessageW(edit_, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
    RestoreDC(dc, saved);
}

void FolderBox::Repaint() const {
    if (edit_) InvalidateRect(edit_, nullptr, TRUE);
}

bool FolderBox::IsShown() const { return edit_ && IsWindowVisible(edit_); }

bool FolderBox::HasFocus() const { return edit_ && GetFocus() == edit_; }

bool FolderBox::Focus(bool selectAll) {
    if (!edit_) return false;
    SetFocus(edit_);
    if (selectAll) SendMessageW(edit_, EM_SETSEL, 0, -1);
    return true;
}

bool FolderBox::IsFocusChange(WPARAM wp) const {
    return LOWORD(wp) == kEditId && (HIWORD(wp) == EN_SETFOCUS || HIWORD(wp) == EN_KILLFOCUS);
}

LRESULT FolderBoxColours(HDC dc, HBRUSH ground, COLORREF text, COLORREF back) {
    SetTextColor(dc, text);
    SetBkColor(dc, back);
    return reinterpret_cast<LRESULT>(ground);
}

}  // namespace ui
