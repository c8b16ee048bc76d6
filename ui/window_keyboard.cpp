#include "ui/window_keyboard.h"

#include "ui/accessible.h"

namespace ui {
namespace {

bool IsBox(const WindowState& s, int index) {
    return index >= 0 && s.controls[index].kind == skin::Kind::EditBox;
}

// The keyboard follows the focused control: into the folder box (its text
// selected, as dialogs do) or back to the window. Readers hear of every
// control but the box, whose EDIT speaks for itself.
void FollowFocus(WindowState& s) {
    int index = s.keys.focus();
    bool toBox = IsBox(s, index);
    if (WindowHasFocus(s)) {
        if (toBox)
            s.box.Focus(s.look.selectionReads);
        else if (s.box.HasFocus())
            SetFocus(s.hwnd);
    }
    if (index >= 0 && !toBox) NotifyAccessible(s.hwnd, EVENT_OBJECT_FOCUS, index);
}

// Carries out a change: the ring, the redraws, the keyboard focus.
void ApplyKeys(WindowState& s, const skin::KeyChange& change) {
    // The first key shows where the focus is, in this window as Windows
    // shows it in dialogs.
    if (change.showCues) SendMessageW(s.hwnd, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    for (int i = 0; i < change.redrawCount; ++i) InvalidateControl(s, change.redraw[i]);
    if (change.focusMoved) FollowFocus(s);
}

// The window took the keyboard: it goes on to the box when the focus is there.
skin::KeyChange TakeFocus(WindowState& s) {
    int focus = s.keys.TakeFocus(s.currentPage);
    if (IsBox(s, focus) && s.box.IsShown()) {
        s.box.Focus(false);
    } else if (focus >= 0) {
        InvalidateControl(s, focus);
        NotifyAccessible(s.hwnd, EVENT_OBJECT_FOCUS, focus);
    }
    skin::KeyChange change;
    change.taken = true;
    return change;
}

skin::KeyChange UpdateCues(WindowState& s, WPARAM wp) {
    if (!(HIWORD(wp) & UISF_HIDEFOCUS)) return {};
    bool shown = LOWORD(wp) == UIS_CLEAR ? true : LOWORD(wp) == UIS_SET ? false : s.keys.cuesShown();
    return s.keys.SetCues(shown);
}

}  // namespace

skin::KeyChange OnKeyMessage(WindowState& s, UINT msg, WPARAM wp, LPARAM lp) {
    skin::KeyChange change;
    int key = static_cast<int>(wp);
    switch (msg) {
        case WM_KEYDOWN:
            change = s.keys.KeyDown(s.controls, s.currentPage, key, (lp & kMarkedAsRepeat) != 0,
                                    GetKeyState(VK_SHIFT) < 0);
            break;
        case WM_KEYUP: change = s.keys.KeyUp(s.currentPage, key); break;
        case WM_SYSKEYDOWN: change = s.keys.ShowCues(); break;
        case WM_SYSKEYUP: s.keys.NoteKeyUp(key); break;
        case WM_SETFOCUS: return TakeFocus(s);
        case WM_KILLFOCUS:
            // Moving between the window and its folder box keeps the keyboard.
            change = s.keys.LoseFocus(IsOurWindow(s, reinterpret_cast<HWND>(wp)));
            change.taken = true;
            break;
        case WM_UPDATEUISTATE: change = UpdateCues(s, wp); break;
    }
    ApplyKeys(s, change);
    return change;
}

void DiscardQueuedKeys(WindowState& s) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
        if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN)
            s.keys.NoteKeyDown(static_cast<int>(msg.wParam), (msg.lParam & kMarkedAsRepeat) != 0);
        if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) s.keys.NoteKeyUp(static_cast<int>(msg.wParam));
    }
}

void ShowPageKeys(WindowState& s, int page) { ApplyKeys(s, s.keys.ShowPage(page)); }

void KeyDownInBox(WindowState& s) { ApplyKeys(s, s.keys.ShowCues()); }

void KeyUpInBox(WindowState& s, int key) { s.keys.NoteKeyUp(key); }

void BoxFocused(WindowState& s) { ApplyKeys(s, s.keys.BoxFocused()); }

void BoxLostFocus(WindowState& s, HWND to) {
    if (!IsOurWindow(s, to)) s.keys.ForgetKeys();
}

}  // namespace ui
