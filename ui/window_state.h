// What the main window's parts share: the window's one state object, made
// before the window and freed in its WM_NCDESTROY, and the conversions and
// redraws every part makes. Each part (mouse, keyboard, folder box,
// accessibility, painting, placement) takes this state by reference.
#pragma once

#include "ui/accessible.h"
#include "ui/keyboard.h"
#include "ui/painter.h"
#include "ui/skin.h"

#include <windows.h>

#include <memory>
#include <string>

namespace ui {

// The folder box: a real EDIT on the custom page, over the skin's edges.
struct FolderBoxState {
    // Made when its page is first shown: it costs a library load (comctl32
    // 6) that the first frame does not need. Until then the text is kept here.
    HWND edit = nullptr;
    std::wstring text;
    WNDPROC editProc = nullptr;  // the EDIT's own procedure, under ours
    bool trackingLeave = false;
};

struct WindowState {
    HWND hwnd = nullptr;
    HINSTANCE instance = nullptr;
    skin::Controls controls = skin::InitialControls();
    int currentPage = PageNumber(Page::Start);
    skin::InputMachine input;     // the mouse
    skin::KeyboardMachine keys;   // the keyboard and the focus
    bool trackingLeave = false;
    FolderBoxState box;
    IAccessible* accessible = nullptr;  // made at a reader's first question
    std::unique_ptr<AccessibleHost> accessibleHost;
    bool decodeScheduled = false;
    // Paints at the window's DPI; a new DPI brings a new painter.
    Painter painter;
};

inline skin::Control& ControlOf(WindowState& s, ControlId id) { return s.controls[skin::IndexOf(id)]; }
inline const skin::Control& ControlOf(const WindowState& s, ControlId id) {
    return s.controls[skin::IndexOf(id)];
}

// Layout rectangles (96 DPI) on the screen, and client points in the layout.
inline RECT DeviceRect(const WindowState& s, const skin::Rect& r) { return s.painter.DeviceRect(r); }
POINT LayoutPoint(const WindowState& s, int x, int y);
POINT LayoutPoint(const WindowState& s, LPARAM lp);

void InvalidateControl(WindowState& s, int index);
// The window or its folder box.
bool IsOurWindow(const WindowState& s, HWND window);
bool WindowHasFocus(const WindowState& s);

}  // namespace ui
