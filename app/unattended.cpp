#include "app/unattended.h"

#include <windows.h>

#include <string>

#include "app/every_user_folder.h"
#include "app/install_listing.h"
#include "app/install_report.h"
#include "app/message.h"
#include "app/removal_run.h"
#include "product/product.h"
#include "setup/installation.h"
#include "text/text.h"
#include "win/log.h"

namespace {

// The installation without anyone watching: nothing to show, and the pauses
// that let a person follow the progress page are left out.
class SilentProgress : public install::ProgressSink {
public:
    explicit SilentProgress(bool allUsers) : allUsers_(allUsers) {}
    void Started(const std::wstring&) override {}
    void Progress(int) override {}
    void Wait(int) override {}
    // Listed the moment it ends, as the wizard lists it.
    void Finished(const install::Outcome& outcome) override { listed = ListInstallation(outcome, allUsers_); }
    bool listed = true;

private:
    const bool allUsers_;
};

int RunSilentInstallation(Session& session) {
    ResolveDefaultBrowser(session);
    SilentProgress progress(session.places.allUsers);
    const std::wstring& folder = session.commandLine.installFolder;
    const install::InstallKind kind = folder.empty() ? install::InstallKind::Quick : install::InstallKind::Custom;
    // Every user's shortcuts take their icon from this folder.
    if (kind == install::InstallKind::Custom && session.places.allUsers) {
        if (std::optional<std::wstring> refused = EveryUserFolderRefused(folder)) {
            win::Log(L"静默安装：" + *refused + L"，什么也没有安装");
            return kExitFailure;
        }
    }
    install::Outcome outcome = install::Install(kind, folder, session.browser, progress, session.places);
    session.installFolder = outcome.started ? outcome.folder : std::wstring();
    std::wstring why;
    int exitCode = InstallExitCode(outcome, session.places.startMenu, &why);
    win::Log(text::Concat(L"静默安装：", why));
    if (!progress.listed) exitCode = kExitFailure;
    return exitCode;
}

// Everything but the wizard; nothing when the wizard is to run.
std::optional<int> RunCommand(Session& session) {
    const CommandLine& commandLine = session.commandLine;
    if (!commandLine.error.empty()) {
        win::Log(L"命令行有误：" + commandLine.error + L"\r\n" + UsageText());
        if (!commandLine.silent) Tell(commandLine.error + L"\r\n\r\n" + UsageText(), MB_ICONERROR);
        return kExitInvalidParameter;
    }
    if (commandLine.help) {
        win::Log(UsageText());
        if (!commandLine.silent) Tell(UsageText(), MB_ICONINFORMATION);
        return kExitSuccess;
    }
    if (!commandLine.removalCopy.empty() && !commandLine.uninstall) {
        win::Log(L"/REMOVALCOPY= 只用于删除");
        return kExitInvalidParameter;
    }
    if (commandLine.uninstall) return RunRemoval(commandLine);
    if (commandLine.silent) return RunSilentInstallation(session);
    return std::nullopt;
}

}  // namespace

std::optional<int> RunWithoutWizard(Session& session) {
    std::optional<int> exitCode = RunCommand(session);
    if (exitCode) session.exitCode = exitCode;
    return exitCode;
}
