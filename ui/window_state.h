// What the main window's parts share: the state of one window, made with
// the window and freed in its WM_NCDESTROY, and the conversions and redraws
// every part makes. Each part (mouse, keyboard, folder box, accessibility,
// painting, placement, control properties) takes this state by reference;
// each field has one part that writes it, and the others only read it.
#pragma once

#include "ui/accessible.h"
#include "ui/contrast.h"
#include "ui/folder_box.h"
#include "ui/keyboard.h"
#include "ui/painter.h"
#include "ui/skin.h"

#include <windows.h>

#include <bitset>
#include <memory>
#include <optional>
#include <string>

namespace ui {

// The window's timer that tells the program once that the first frame is up.
inline constexpr UINT_PTR kShownTimer = 2;

struct WindowState {
    WindowState() = default;
    WindowState(const WindowState&) = delete;
    WindowState& operator=(const WindowState&) = delete;

    // The window's (ui/main_window.cpp), fixed once it is made; and the
    // page it shows.
    HWND hwnd = nullptr;
    HINSTANCE instance = nullptr;
    int currentPage = PageNumber(Page::Start);
    // The controls' properties (ui/window_controls.h).
    skin::Controls controls = skin::InitialControls();
    // The pointer (ui/window_mouse.h): the skin's input machine, and
    // whether a leave is asked for over the window and over the folder box.
    skin::InputMachine input;
    bool trackingLeave = false;
    bool boxTrackingLeave = false;
    // The keyboard and the focus (ui/window_keyboard.h).
    skin::KeyboardMachine keys;
    // The folder box keeps its own state (ui/folder_box.h).
    FolderBox box{controls[skin::IndexOf(ControlId::编辑框EX_安装目录)]};
    // Screen readers (ui/window_accessibility.h): made at a reader's first
    // question.
    IAccessible* accessible = nullptr;
    std::unique_ptr<AccessibleHost> accessibleHost;
    // What readers are told (ui/window_controls.h): the notices written
    // while their page was hidden, to be announced when it shows; the tenth
    // of the bar the percentage label was last announced at; and the last
    // announcement, which readers find on the page it was made on.
    std::bitset<skin::kControlCount> alertsPending;
    int labelTenth = -1;
    std::wstring announcement;
    int announcementPage = 0;
    // Painting (ui/window_painting.h) at the window's DPI; a new DPI brings
    // a new painter (ui/window_placement.h makes it).
    Painter painter;
    // The look it is drawn in (ui/window_contrast.h), and the contrast flag
    // a test or a picture of the pages sets instead of the system's.
    contrast::Look look;
    std::optional<bool> forcedContrastFlag;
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
