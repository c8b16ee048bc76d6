#include "ui/folder_box.h"

#include "ui/scale.h"
#include "ui/window_keyboard.h"
#include "ui/window_mouse.h"

#include <algorithm>
#include <vector>

namespace ui {
namespace {

constexpr int kEditId = 100;
// The EDIT sits inside the skin's edges, a little off the left one
// (layout pixels, as all lengths here).
constexpr int kEditInsetX = 7;
constexpr int kEditInsetY = 2;

int BoxIndex() { return skin::IndexOf(ControlId::编辑框EX_安装目录); }

// The state of the window that owns the one box, while the box exists.
WindowState* g_boxOwner = nullptr;

WindowState* StateOfBox(HWND edit) { return g_boxOwner && g_boxOwner->box.edit == edit ? g_boxOwner : nullptr; }

// Keys: Tab, Enter and Esc are the window's, as in a dialog; any other key
// is typing, which shows the focus ring like any key.
bool OnBoxKey(WindowState& s, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_KEYDOWN:
            if (wp == VK_TAB || wp == VK_RETURN || wp == VK_ESCAPE) {
                SendMessageW(s.hwnd, WM_KEYDOWN, wp, lp);  // may click, last: the window may be gone after it
                return true;
            }
            ApplyKeys(s, s.keys.ShowCues());
            return false;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            s.keys.NoteKeyUp(static_cast<int>(wp));
            return false;
        case WM_CHAR:
            // Already handled on the key going down; the EDIT would beep.
            return wp == L'\t' || wp == L'\r' || wp == 0x1B;
        case WM_KILLFOCUS:
            if (!IsOurWindow(s, reinterpret_cast<HWND>(wp))) s.keys.ForgetKeys();
            return false;
        case WM_SETFOCUS:
            ApplyKeys(s, s.keys.BoxFocused());
            return false;
    }
    return false;
}

LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    WindowState* s = StateOfBox(hwnd);
    if (!s) return DefWindowProcW(hwnd, msg, wp, lp);
    WNDPROC original = s->box.editProc;
    if (msg == WM_MOUSEMOVE) {
        TrackLeave(hwnd, &s->box.trackingLeave);
        POINT p = {static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
        MapWindowPoints(hwnd, s->hwnd, &p, 1);
        PointerAt(*s, p);
    } else if (msg == WM_MOUSELEAVE) {
        s->box.trackingLeave = false;
        RefreshHover(*s);
    } else if (msg == WM_NCDESTROY) {
        g_boxOwner = nullptr;  // the window's state goes right after its box
    } else if (OnBoxKey(*s, msg, wp, lp)) {
        return 0;
    }
    return CallWindowProcW(original, hwnd, msg, wp, lp);
}

HFONT BoxFont(const WindowState& s) { return s.painter.FontOf(ControlOf(s, ControlId::编辑框EX_安装目录).font); }

// One line of text, centred in the box's rim: the EDIT is as tall as the
// line of its font. Device pixels.
RECT EditRect(const WindowState& s) {
    const Scale& scale = s.painter.scale();
    RECT box = DeviceRect(s, ControlOf(s, ControlId::编辑框EX_安装目录).rect);
    int lineHeight = scale.ToDevice(18);
    {
        handles::WindowDc dc(s.hwnd);
        handles::SelectObjectScope select(dc.get(), BoxFont(s));
        TEXTMETRICW metrics;
        if (GetTextMetricsW(dc.get(), &metrics)) lineHeight = metrics.tmHeight;
    }
    int boxHeight = box.bottom - box.top;
    int height = std::min(lineHeight, boxHeight - 2 * scale.ToDevice(kEditInsetY));
    int top = box.top + (boxHeight - height) / 2;
    return {box.left + scale.ToDevice(kEditInsetX), top, box.right - scale.ToDevice(kEditInsetX), top + height};
}

bool CreateEdit(WindowState& s) {
    RECT r = EditRect(s);
    // A screen reader names an EDIT after the static text just before it:
    // the skin draws "安装到:" itself, so this one stays hidden.
    CreateWindowExW(0, L"STATIC", L"安装到", WS_CHILD | SS_LEFT, r.left, r.top, 1, 1, s.hwnd, nullptr, s.instance,
                    nullptr);
    s.box.edit = CreateWindowExW(0, L"EDIT", s.box.text.c_str(), WS_CHILD | WS_CLIPSIBLINGS | ES_LEFT | ES_AUTOHSCROLL,
                                 r.left, r.top, r.right - r.left, r.bottom - r.top, s.hwnd,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditId)), s.instance, nullptr);
    if (!s.box.edit) return false;
    SetFolderBoxFont(s, BoxFont(s));
    g_boxOwner = &s;
    s.box.editProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(s.box.edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EditProc)));
    return true;
}

}  // namespace

void ShowFolderBox(WindowState& s, int page) {
    bool shown = page == ControlOf(s, ControlId::编辑框EX_安装目录).page;
    if (shown && !s.box.edit) CreateEdit(s);
    if (!shown && GetFocus() == s.box.edit) SetFocus(s.hwnd);
    if (s.box.edit) ShowWindow(s.box.edit, shown ? SW_SHOWNA : SW_HIDE);
}

std::wstring FolderBoxText(const WindowState& s) {
    if (!s.box.edit) return s.box.text;
    int length = GetWindowTextLengthW(s.box.edit);
    if (length <= 0) return {};
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1);
    int got = GetWindowTextW(s.box.edit, buffer.data(), length + 1);
    return std::wstring(buffer.data(), got > 0 ? static_cast<size_t>(got) : 0);
}

void SetFolderBoxText(WindowState& s, const std::wstring& text) {
    if (s.box.edit)
        SetWindowTextW(s.box.edit, text.c_str());
    else
        s.box.text = text;
}

void SetFolderBoxFont(WindowState& s, HFONT font) {
    if (!s.box.edit) return;
    SendMessageW(s.box.edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // A new font brings the font's own margins back.
    SendMessageW(s.box.edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, 0));
}

void PlaceFolderBox(WindowState& s) {
    if (!s.box.edit) return;
    RECT r = EditRect(s);
    MoveWindow(s.box.edit, r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
}

void PrintFolderBox(WindowState& s, HDC dc) {
    if (!s.box.edit || !IsWindowVisible(s.box.edit)) return;
    RECT r;
    GetWindowRect(s.box.edit, &r);
    MapWindowPoints(HWND_DESKTOP, s.hwnd, reinterpret_cast<POINT*>(&r), 2);
    int saved = SaveDC(dc);
    OffsetViewportOrgEx(dc, r.left, r.top, nullptr);
    IntersectClipRect(dc, 0, 0, r.right - r.left, r.bottom - r.top);
    SendMessageW(s.box.edit, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
    RestoreDC(dc, saved);
}

LRESULT FolderBoxCommand(WindowState& s, WPARAM wp) {
    if (LOWORD(wp) == kEditId && (HIWORD(wp) == EN_SETFOCUS || HIWORD(wp) == EN_KILLFOCUS))
        InvalidateControl(s, BoxIndex());
    return 0;
}

LRESULT FolderBoxColours(const WindowState& s, HDC dc) {
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(0xFF, 0xFF, 0xFF));
    return reinterpret_cast<LRESULT>(s.painter.EditBrush());
}

}  // namespace ui
