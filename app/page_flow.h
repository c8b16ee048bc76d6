// The wizard's controller: what each button of the main window does, the
// one adapter between the installation and the window, and what a close
// request must wait for. It works on the run's Session and tells the window
// what to show through the window's side of it (ui/wizard_view.h).
#pragma once

#include <functional>
#include <string>

#include "app/session.h"
#include "install/installation.h"
#include "install/product_shortcuts.h"
#include "ui/main_window.h"
#include "win/handles.h"

class Wizard {
public:
    // The wizard outlives the window's events, which call it; `window`
    // outlives the wizard.
    Wizard(Session& session, ui::MainWindow& window) : session_(session), window_(window) {}
    Wizard(const Wizard&) = delete;
    Wizard& operator=(const Wizard&) = delete;

    // The main window's events, bound to this wizard.
    ui::MainWindowEvents Events();

    // Quick installation (custom == 0) into the Windows folder, or custom
    // installation (any other value) into the folder typed on the custom
    // page. Shows the progress page, the bar counting to 100 % and the finish
    // page with what could not be made; a refused custom folder keeps the
    // custom page, with a notice.
    void RunInstallation(int custom);

    // The custom page with `folder` in its box, where the wizard opens when
    // the command line names a folder (/D=).
    void OpenCustomPageWith(const std::wstring& folder);

    // The click handler of the browse button (选择按钮): the system's folder
    // browser, then the steps that leave a normalised folder in the box.
    void ChooseInstallFolder();

    void OnQuickInstallClicked();   // 超级按钮EX_快速安装: quick installation
    void OnCustomInstallClicked();  // 超级按钮EX_自定义安装: to the custom page
    void OnBackClicked();           // 选择按钮2: back to the start page
    void OnInstallClicked();        // 选择按钮1: custom installation
    // 按钮EX1: what the ticked boxes ask for, then the exit code 0 and the
    // window closes, which ends the message loop.
    void OnFinishClicked();

    // The main window's creation-complete event: gives the window the
    // application icon (large and small) and finds the default browser.
    void OnMainWindowCreated();

    // The main window's close event: a close request made while the
    // installation runs takes effect when it ends (unless it failed: the
    // finish page then shows why); one made while the folder browser is open
    // closes the browser, then the window.
    bool OnCloseRequested();

    // The main window's session events: while the installation runs,
    // Windows is asked to wait, and when the session ends the installation's
    // files are written (or rolled back) before this returns.
    bool OnSessionEnding(bool ending);

    // The main window's click event: calls the button's handler.
    void HandleClick(ui::ControlId id);

private:
    class WindowProgress;  // the installation as the window shows it

    bool ListInAppsAndFeatures(const install::Outcome& outcome);
    bool AddWritten(const std::wstring& folder, const install::ShortcutResults& results);
    bool RestoreDesktopShortcuts();
    bool CreateStartMenu();
    void RunNow();
    void CloseWhenAsked();

    Session& session_;
    ui::MainWindow& window_;
    // What the window is doing that a close request must wait for.
    bool installing_ = false;
    bool browsing_ = false;
    bool closeRequested_ = false;
    bool sessionEnding_ = false;
    bool finishing_ = false;
    // While the installation waits before writing its files: writes them at
    // once (the session ends and will not wait).
    const std::function<void()>* writeFilesNow_ = nullptr;
    // What the installation made, kept for the finish page's boxes, which
    // add to it.
    install::Outcome lastOutcome_;
    // The icons the main window shows; the window does not own them.
    handles::UniqueIcon largeIcon_;
    handles::UniqueIcon smallIcon_;
};
