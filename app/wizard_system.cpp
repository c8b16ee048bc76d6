#include "app/wizard_system.h"

#include "app/every_user_folder.h"
#include "app/install_listing.h"

#include <windows.h>

#include <utility>

#include "listing/app_icon.h"
#include "setup/folder_rules.h"
#include "setup/product_shortcuts.h"
#include "setup/registration.h"
#include "win/desktop_shell.h"
#include "win/file_names.h"
#include "win/log.h"
#include "win/message_pump.h"
#include "win/special_folders.h"

namespace {

// The shortcuts a finish-page box wrote, added to `record` for the record file.
bool AddWritten(install::Outcome& record, const std::wstring& folder, const install::ShortcutResults& results,
                const Browser& browser) {
    bool added = false;
    if (results.site == install::ShortcutResult::Written) {
        install::RecordShortcut(record, folder + product::kSiteShortcut, browser.program,
                                ShortcutArgumentsFor(browser, product::PublicSiteAddress()));
        added = true;
    }
    if (results.portal == install::ShortcutResult::Written) {
        install::RecordShortcut(record, folder + product::kPortalShortcut, browser.program,
                                ShortcutArgumentsFor(browser, product::PortalLoginAddress()));
        added = true;
    }
    return added;
}

}  // namespace

void WindowsWizardSystem::Log(const std::wstring& line) { win::Log(line); }

void WindowsWizardSystem::ShowAppIcon() {
    handles::UniqueIcon largeIcon = CreateAppIcon(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
    handles::UniqueIcon smallIcon = CreateAppIcon(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON));
    window_.SetWindowIcons(largeIcon.get(), smallIcon.get());
    // The window now shows the new icons; the previous ones may go.
    largeIcon_ = std::move(largeIcon);
    smallIcon_ = std::move(smallIcon);
}

void WindowsWizardSystem::FindDefaultBrowser(Session& session) { ResolveDefaultBrowser(session); }

install::Outcome WindowsWizardSystem::Install(install::InstallKind kind, const std::wstring& typedFolder,
                                              const Session& session, install::ProgressSink& sink) {
    // Every user's shortcuts take their icon from this folder.
    if (kind == install::InstallKind::Custom && session.places.allUsers)
        if (std::optional<std::wstring> folder = install::CustomInstallFolder(typedFolder))
            if (std::optional<std::wstring> refused = EveryUserFolderRefused(*folder)) {
                win::Log(L"自定义安装，输入的目录：" + typedFolder);
                win::Log(L"自定义安装：" + *refused);
                install::Outcome outcome;
                outcome.refusal = install::Outcome::Refusal::NotForEveryUser;
                outcome.folder = *folder;
                sink.Finished(outcome);
                return outcome;
            }
    return install::Install(kind, typedFolder, session.browser, sink, session.places);
}

void WindowsWizardSystem::Wait(int milliseconds) { win::WaitProcessingEvents(milliseconds); }

bool WindowsWizardSystem::Register(const install::Outcome& outcome, bool allUsers) {
    return ListInstallation(outcome, allUsers);
}

win::BrowseResult WindowsWizardSystem::BrowseForFolder(const std::wstring& title) {
    return win::BrowseForFolder(title);
}

void WindowsWizardSystem::CancelFolderBrowser() { win::CancelFolderBrowser(); }

bool WindowsWizardSystem::IconIsWhole(const std::wstring& installFolder) { return install::IconIsWhole(installFolder); }

// 创建快捷方式: the installation wrote the desktop shortcuts; one the user
// deleted meanwhile comes back, on the desktop the installation wrote to.
bool WindowsWizardSystem::RestoreDesktopShortcuts(const Session& session, install::Outcome& record) {
    const std::wstring desktop = win::GetShellFolder(win::SpecialFolder::Desktop, install::ScopeOf(session.places));
    return AddWritten(record, win::WithFinalBackslash(desktop),
                      install::RestoreMissingShortcuts(desktop, session.installFolder, session.browser),
                      session.browser);
}

// 创建开始菜单: the same two shortcuts in the Start menu of the same scope.
bool WindowsWizardSystem::CreateStartMenu(const Session& session, install::Outcome& record) {
    const install::StartMenuResult result = install::CreateStartMenuShortcuts(
        win::GetShellFolder(win::SpecialFolder::Programs, install::ScopeOf(session.places)), session.installFolder,
        session.browser);
    // Only folders made now go into the record: one that was there may hold
    // someone else's things.
    record.createdFolders.insert(record.createdFolders.end(), result.createdFolders.begin(),
                                 result.createdFolders.end());
    return AddWritten(record, result.folder, result.shortcuts, session.browser) || !result.createdFolders.empty();
}

bool WindowsWizardSystem::StartAsDesktopUser(const std::wstring& program, const std::wstring& arguments,
                                             const std::wstring& folder) {
    return win::StartAsDesktopUser(program, arguments, folder) != win::StartedBy::Nothing;
}
