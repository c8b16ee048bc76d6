// The main window as the wizard sees it: what the wizard tells the window
// (WizardView) and what the window tells the wizard (MainWindowEvents).
// Standard C++ only: the wizard's flow builds and is tested without Windows,
// against a window of its own (tests/page_flow_test.cpp); the program's is
// ui::MainWindow (ui/main_window.h).
#pragma once

#include "ui/controls.h"

#include <functional>
#include <string>

namespace ui {

// What the window tells the program. `created` runs inside the window's
// creation, before it shows; `clicked` runs for the push and picture
// buttons only (press and release on the same button of the page shown).
// `closing` runs for every close request (the close button, Alt+F4,
// WM_CLOSE, RequestClose): the window closes only when it returns true.
// `sessionEnding` answers WM_QUERYENDSESSION (true: the session may end),
// and runs again for WM_ENDSESSION with `ending` true when it does end.
struct MainWindowEvents {
    std::function<void()> created;
    // The first frame is on the screen (or the window opened hidden or
    // minimised and the queue ran dry): what can wait for it runs now.
    std::function<void()> shown;
    std::function<void(ControlId id)> clicked;
    std::function<bool()> closing;
    std::function<bool(bool ending)> sessionEnding;
};

// How a message box looks.
enum class MessageKind { Information, Warning };

// The window's side of the wizard. Each write takes effect at once and
// redraws what changed; before the window exists and once it has gone,
// writes do nothing and reads give the initial values (page 1, the bar at
// 0, the folder box's first text, the boxes unticked).
class WizardView {
public:
    // Shows `page`. Clicks and keys queued before it was painted were aimed
    // at the page before and are dropped.
    virtual void SetCurrentPage(Page page) = 0;
    // The progress bar 进度条EX1, limited to 0..100, and its label 标签EX_进度.
    virtual int ProgressPosition() const = 0;
    virtual void SetProgressPosition(int position) = 0;
    virtual void SetProgressCaption(const std::wstring& caption) = 0;
    // The folder box 编辑框EX_安装目录: what the user typed, or what was written.
    virtual std::wstring InstallFolderText() const = 0;
    virtual void SetInstallFolderText(const std::wstring& text) = 0;
    // The one-line notices 安装目录提示 and 完成提示. A notice with text is
    // announced to screen readers once, when it is written (or, written
    // while its page is hidden, when the page shows).
    virtual void SetNotice(ControlId notice, const std::wstring& text) = 0;
    // Tells screen readers `text` once, as an alert, on the page shown: the
    // end of the installation.
    virtual void Announce(const std::wstring& text) = 0;
    // The finish page's check boxes.
    virtual bool IsChecked(ControlId checkBox) const = 0;
    // A message box over the window, with its title; returns once the user
    // has answered it.
    virtual void Tell(const std::wstring& text, MessageKind kind) = 0;
    // A close request, taken up after what runs now: `closing` decides.
    virtual void RequestClose() = 0;
    // The window goes now, without a close request; its end ends the
    // message loop.
    virtual void Close() = 0;
    // What Windows shows while the session waits for the installation, and
    // its end.
    virtual void ShowSessionEndReason(const std::wstring& reason) = 0;
    virtual void ClearSessionEndReason() = 0;
    // Throws away the mouse input made while the program could not take it
    // (a dialog it has just closed was still on the screen): a click counts
    // only when it is made on what the user sees.
    virtual void DiscardQueuedMouseInput() = 0;

protected:
    ~WizardView() = default;
};

}  // namespace ui
