// The wizard's system on Windows: the real installation, the folder
// browser, the shell, Apps & features and the log, and the application
// icon on the program's main window.
#pragma once

#include "app/page_flow.h"
#include "ui/main_window.h"
#include "win/handles.h"

class WindowsWizardSystem final : public WizardSystem {
public:
    // `window` must outlive this object.
    explicit WindowsWizardSystem(ui::MainWindow& window) : window_(window) {}
    WindowsWizardSystem(const WindowsWizardSystem&) = delete;
    WindowsWizardSystem& operator=(const WindowsWizardSystem&) = delete;

    void Log(const std::wstring& line) override;
    void ShowAppIcon() override;
    void FindDefaultBrowser(Session& session) override;
    install::Outcome Install(install::InstallKind kind, const std::wstring& typedFolder, const Session& session,
                             install::ProgressSink& sink) override;
    void Wait(int milliseconds) override;
    bool Register(const install::Outcome& outcome, bool allUsers) override;
    win::BrowseResult BrowseForFolder(const std::wstring& title) override;
    void CancelFolderBrowser() override;
    bool IconIsWhole(const std::wstring& installFolder) override;
    bool RestoreDesktopShortcuts(const Session& session, install::Outcome& record) override;
    bool CreateStartMenu(const Session& session, install::Outcome& record) override;
    bool StartAsDesktopUser(const std::wstring& program, const std::wstring& arguments,
                            const std::wstring& folder) override;

private:
    ui::MainWindow& window_;
    // The icons the main window shows; the window does not own them.
    handles::UniqueIcon largeIcon_;
    handles::UniqueIcon smallIcon_;
};
