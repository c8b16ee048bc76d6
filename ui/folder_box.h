// The folder box 编辑框EX_安装目录: a real Unicode EDIT on the custom page,
// inside the edges the skin draws. It keeps its own state (the EDIT, the
// text kept until the EDIT is made); the window's parts ask it through
// this class. It tells the window of the pointer, the keys and the focus
// through FolderBoxOwner, and hands Tab, Enter and Esc to the window.
#pragma once

#include "ui/painter.h"
#include "ui/skin.h"

#include <windows.h>

#include <string>

namespace ui {

// What the box tells the window it sits on.
class FolderBoxOwner {
public:
    // The pointer moved over the box (`box`, the EDIT) to `client`, device
    // pixels of the window's client area; and it left the box.
    virtual void PointerOverBox(HWND box, POINT client) = 0;
    virtual void PointerLeftBox() = 0;
    // A key of the box's own went down (typing), and a key came up.
    virtual void KeyDownInBox() = 0;
    virtual void KeyUpInBox(int key) = 0;
    // The box took the keyboard, or gave it to `to` (null: to no window of
    // this thread).
    virtual void BoxFocused() = 0;
    virtual void BoxLostFocus(HWND to) = 0;

protected:
    ~FolderBoxOwner() = default;
};

class FolderBox {
public:
    // `rim` is the box's row in the window's table, which outlives the box.
    explicit FolderBox(const skin::Control& rim) : rim_(rim) {}
    ~FolderBox();
    FolderBox(const FolderBox&) = delete;
    FolderBox& operator=(const FolderBox&) = delete;

    // The window the box will sit on, once that window exists.
    void Attach(HWND parent, HINSTANCE instance, FolderBoxOwner& owner);

    // Shows the box over its rim or hides it (a hidden box keeps no focus).
    // It is made the first time it shows: it costs a library load (comctl32
    // 6) that the first frame does not need.
    void Show(bool shown, const Painter& painter);

    // The folder's text: the EDIT's, or the one kept until it is made.
    std::wstring Text() const;
    void SetText(const std::wstring& text);

    // A new scale: the box takes the new painter's font (before the old
    // painter deletes its own), then its new place.
    void UseFont(const Painter& painter);
    void Place(const Painter& painter);

    // Draws the box anew (its colours changed).
    void Repaint() const;

    // Draws the shown box into a caller's DC, over the window's client area.
    void Print(HDC dc) const;

    // Whether `window` is the box's EDIT.
    bool Is(HWND window) const { return window && window == edit_; }
    bool IsShown() const;
    bool HasFocus() const;
    // Gives the box the keyboard, its text selected when `selectAll` (as
    // dialogs do for a box tabbed into). False while it is not made.
    bool Focus(bool selectAll);
    // A WM_COMMAND the window got: true when it says that the box took or
    // lost the keyboard (its edges change).
    bool IsFocusChange(WPARAM wp) const;

private:
    static LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    bool OnKey(UINT msg, WPARAM wp, LPARAM lp);
    bool Create(const Painter& painter);
    RECT EditRect(const Painter& painter) const;

    const skin::Control& rim_;
    HWND parent_ = nullptr;
    HINSTANCE instance_ = nullptr;
    FolderBoxOwner* owner_ = nullptr;
    HWND edit_ = nullptr;
    WNDPROC editProc_ = nullptr;  // the EDIT's own procedure, under ours
    std::wstring text_;
};

// The box's colours (WM_CTLCOLOREDIT): `text` on `ground`, whose colour is `back`.
LRESULT FolderBoxColours(HDC dc, HBRUSH ground, COLORREF text, COLORREF back);

}  // namespace ui
