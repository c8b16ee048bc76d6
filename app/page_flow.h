// The wizard's controller: what each button of the main window does, the
// one adapter between the installation and the window, and what a close
// request must wait for. It works on the run's Session, tells the window
// what to show through ui::WizardView and asks everything else of the
// system through WizardSystem. Standard C++ only: its flow is tested
// natively against a window and a system of the test's own
// (tests/page_flow_test.cpp); the program's system is app/wizard_system.h.
#pragma once

#include <functional>
#include <string>

#include "app/session.h"
#include "setup/installation.h"
#include "ui/wizard_view.h"
#include "win/folder_browser.h"

// What the wizard asks of the system besides its window.
class WizardSystem {
public:
    // A line of the program's log.
    virtual void Log(const std::wstring& line) = 0;
    // The window exists: it shows the application icon, large and small.
    virtual void ShowAppIcon() = 0;
    // Stores in session.browser the default browser (none when there is
    // none that a shortcut could start).
    virtual void FindDefaultBrowser(Session& session) = 0;
    // The installation (install::Install), into the places the session
    // names, with its browser; it tells `sink` how it goes.
    virtual install::Outcome Install(install::InstallKind kind, const std::wstring& typedFolder,
                                     const Session& session, install::ProgressSink& sink) = 0;
    // A pause of the installation for the person watching; the window
    // keeps answering meanwhile.
    virtual void Wait(int milliseconds) = 0;
    // The record and the entry in Apps & features for `outcome`; false when
    // they could not be written.
    virtual bool Register(const install::Outcome& outcome, bool allUsers) = 0;
    // The system's folder browser, modal over the program's windows, and
    // its end as Cancel would end it, while it is open.
    virtual win::BrowseResult BrowseForFolder(const std::wstring& title) = 0;
    virtual void CancelFolderBrowser() = 0;
    // Whether the installation's icon file is there, whole.
    virtual bool IconIsWhole(const std::wstring& installFolder) = 0;
    // The finish page's boxes: the desktop shortcuts the user deleted
    // meanwhile come back, and the Start menu gets its folder with the two
    // shortcuts, in the session's scope. Each adds what it made to `record`
    // and says whether it added anything.
    virtual bool RestoreDesktopShortcuts(const Session& session, install::Outcome& record) = 0;
    virtual bool CreateStartMenu(const Session& session, install::Outcome& record) = 0;
    // Starts `program` as the desktop's user, never with the installer's
    // rights; false when nothing could start it.
    virtual bool StartAsDesktopUser(const std::wstring& program, const std::wstring& arguments,
                                    const std::wstring& folder) = 0;

protected:
    ~WizardSystem() = default;
};

class Wizard {
public:
    // `view` and `system` must outlive the wizard; the window's events call
    // the wizard, which must outlive the window.
    Wizard(Session& session, ui::WizardView& view, WizardSystem& system)
        : session_(session), view_(view), system_(system) {}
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

    // The main window's first frame is up: gives the window the application
    // icon (large and small) and finds the default browser, unless an
    // installation already needed it. Neither is needed for the first frame.
    void OnMainWindowShown();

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
    void FindBrowserOnce();
    class WindowProgress;  // the installation as the window shows it

    bool ListInAppsAndFeatures(const install::Outcome& outcome);
    void RunNow();
    void CloseWhenAsked();

    Session& session_;
    ui::WizardView& view_;
    WizardSystem& system_;
    // What the window is doing that a close request must wait for.
    bool installing_ = false;
    // The default browser has been looked up (once per run).
    bool browserLooked_ = false;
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
};
