// The main window: a fixed-size 738 x 448 skinned window whose lower part is
// the wizard's page container (pages 1 start, 2 progress, 3 custom install,
// 4 finish). The controls keep the names of the window layout.
#pragma once

#include "ui/controls.h"

#include <windows.h>

#include <functional>
#include <string>

namespace ui {

// The controls (enum ControlId) are listed in ui/controls.h.

// What the window tells the program. `created` runs inside the window's
// creation, before CreateMainWindow returns; `clicked` runs for the push and
// picture buttons only (press and release on the same button).
// `closing` runs for every close request (the close button, Alt+F4,
// WM_CLOSE): the window closes only when it returns true. `sessionEnding`
// answers WM_QUERYENDSESSION (true: the session may end), and runs again
// for WM_ENDSESSION with `ending` true when it does end.
struct MainWindowEvents {
    std::function<void()> created;
    std::function<void(ControlId id)> clicked;
    std::function<bool()> closing;
    std::function<bool(bool ending)> sessionEnding;
};

// Creates and shows the main window, centred on the screen, on page 1.
// Returns null when the window cannot be created.
HWND CreateMainWindow(HINSTANCE instance, const MainWindowEvents& events, int showCommand);

// The main window, or null once it has been destroyed (or before it exists).
// Code that runs while events are being dispatched checks this before it
// touches a control.
HWND MainWindow();

// The main window's class, by which a second copy finds the first.
inline constexpr wchar_t kMainWindowClass[] = L"HelanSetupMainWindow";

// Control properties. Each write takes effect at once and redraws what
// changed; with no main window, writes do nothing and reads give the
// initial values.
int CurrentPage();                      // 选择夹EX1: 1..4
void SetCurrentPage(int page);          // outside 1..4: ignored
inline void SetCurrentPage(Page page) { SetCurrentPage(PageNumber(page)); }
int ProgressPosition();                 // 进度条EX1: 0..100
void SetProgressPosition(int position); // limited to 0..100
std::wstring ProgressCaption();          // 标签EX_进度
void SetProgressCaption(const std::wstring& caption);
std::wstring InstallFolderText();        // 编辑框EX_安装目录
void SetInstallFolderText(const std::wstring& text);
bool IsChecked(ControlId checkBox);     // the finish page's check boxes
std::wstring Notice(ControlId notice);   // 安装目录提示, 完成提示
void SetNotice(ControlId notice, const std::wstring& text);
void SetWindowIcons(HICON large, HICON small);

// Throws away the mouse input waiting in the thread's queue: presses,
// releases and moves made while the program could not take them (it was
// working, or a page or dialog it has just replaced was still on the
// screen). A click counts only when it is made on what the user sees.
void DiscardQueuedMouseInput();

}  // namespace ui
