#include "app/removal_run.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "app/install_report.h"
#include "app/message.h"
#include "listing/installer_copy.h"
#include "listing/installer_package.h"
#include "product/product.h"
#include "removal/removal.h"
#include "removal/removal_rules.h"
#include "removal/self_removal.h"
#include "removal/shell_folder_identity.h"
#include "setup/folder_rules.h"
#include "text/text.h"
#include "win/file_identity.h"
#include "win/file_kind.h"
#include "win/file_names.h"
#include "win/log.h"
#include "win/message_text.h"

namespace {

// How long the removal's second phase waits for the first to be gone
// before it leaves the installed copy to the next start of Windows.
constexpr DWORD kFirstPhaseWait = 30000;
// How the package stands in the list of what could not be removed.
constexpr wchar_t kPackageItem[] = L"Windows Installer 安装包（HelanSetup.msi）";

// Removal's /D= passes the installation's checks, made whole as Windows
// would open it; nothing when it is refused.
std::optional<std::wstring> RemovalFolder(const std::wstring& given) {
    if (given.empty()) return std::wstring();
    std::optional<std::wstring> full = win::FullPathOf(given);
    if (!full || install::RefusalOf(*full, product::kIconFile) != install::FolderRefusal::None ||
        install::PathRefusal(*full) != install::Verdict::Remove)
        return std::nullopt;
    return win::WithFinalBackslash(*full);
}

// What the removal took away, as its message and its log both give it, and
// what stays: the count comes from one place (install::RemovedCountText).
std::wstring RemovalSummary(const install::Removal& removal, bool copyGoesLater) {
    std::wstring summary = install::RemovedCountText(removal.removed, removal.failed.size());
    if (copyGoesLater) summary += L"\r\n卸载程序副本和安装记录在关闭本消息后删除。";
    if (!removal.scheduled.empty())
        summary += text::Concat(L"\r\n重启 Windows 后删除 ", text::FromInt(static_cast<long long>(removal.scheduled.size())),
                                L" 项。");
    if (!removal.failed.empty()) {
        summary += L"\r\n\r\n下列项目未能删除（详见日志 " + win::LogPath() + L"）：";
        for (const std::wstring& path : removal.failed) summary += L"\r\n" + path;
    }
    return summary;
}

// True when the running program is the copy Apps & features starts.
bool RunningFromInstalledCopy() {
    const std::wstring running = install::RunningProgram();
    for (install::RecordScope scope : {install::RecordScope::CurrentUser, install::RecordScope::AllUsers}) {
        const std::wstring folder = install::CopyFolderFor(scope);
        if (!folder.empty() && win::SameName(folder + product::kInstallerCopy, running)) return true;
    }
    return false;
}

bool ConfirmRemoval(const CommandLine& commandLine) {
    const install::InstalledScopes installed = install::FindInstalledScopes();
    win::Log(text::Concat(L"已安装：当前用户的安装 ", win::YesNo(installed.currentUser), L"，所有用户的安装 ",
                          win::YesNo(installed.allUsers)));
    if (commandLine.silent) return true;
    const std::wstring question = install::RemovalQuestion(installed.currentUser, installed.allUsers);
    if (MessageBoxW(nullptr, win::MessageBoxText(question).c_str(), product::kWindowTitle, MB_YESNO | MB_ICONQUESTION) ==
        IDYES)
        return true;
    win::Log(L"用户取消了删除");
    return false;
}

// Removes the installation in this process, then (unless the package runs
// this removal) the packages of ours; the entries go when nothing failed.
// The copies and records are the caller's to remove, on success only: until
// the package has gone, the entry, the copy and the record stay, so that
// Apps & features can run the removal again.
int RemoveHere(const CommandLine& commandLine, const std::wstring& folder, install::Removal* removal,
               const install::ShellFolders& shellFolders) {
    *removal = install::RemoveInstallation(folder, shellFolders);
    if (!removal->failed.empty()) return kExitFailure;
    if (!commandLine.fromPackage && !install::RemoveInstallerPackages()) {
        win::Log(L"Windows Installer 安装包未能删除：“应用和功能”中的条目、卸载程序副本和记录保留，以便再次删除");
        removal->failed.push_back(kPackageItem);
        return kExitFailure;
    }
    install::RemoveEntries(*removal);
    return removal->failed.empty() ? kExitSuccess : kExitFailure;
}

void TellRemoval(const CommandLine& commandLine, const install::Removal& removal, int exitCode,
                 bool copyGoesLater = false) {
    const std::wstring summary = RemovalSummary(removal, copyGoesLater);
    // The message's first line, word for word: the same count.
    win::Log(L"删除结果：" + install::RemovedCountText(removal.removed, removal.failed.size()));
    if (!commandLine.silent) Tell(summary, exitCode == kExitSuccess ? MB_ICONINFORMATION : MB_ICONWARNING);
}

// The second phase, in a temporary copy: removes, reports to the first
// phase, then deletes the installed copy once the first phase has gone.
int RunSecondPhase(const CommandLine& commandLine, const std::wstring& folder) {
    std::optional<install::FirstPhase> first = install::FirstPhase::FromSwitchValue(commandLine.removalCopy);
    if (!first) {
        win::Log(L"/REMOVALCOPY= 的值无效：" + commandLine.removalCopy);
        return kExitInvalidParameter;
    }
    const install::ShellFolders shellFolders = install::ShellFolders::Collect();
    install::Removal removal;
    const bool confirmed = ConfirmRemoval(commandLine);
    const int exitCode = confirmed ? RemoveHere(commandLine, folder, &removal, shellFolders) : kExitUserCancelled;
    // The installed copy can go only once the first phase has ended, which
    // it does on the report: the summary names what went until then.
    if (confirmed) TellRemoval(commandLine, removal, exitCode, exitCode == kExitSuccess);
    win::Log(L"删除结束，退出代码 " + text::FromInt(exitCode));
    first->Report(static_cast<DWORD>(exitCode));
    if (exitCode == kExitSuccess) {
        if (!first->WaitUntilEnded(kFirstPhaseWait)) win::Log(L"第一阶段未结束，卸载程序副本重启后删除");
        install::Removal after;
        after.records = std::move(removal.records);
        install::RemoveCopiesAndRecords(after, shellFolders);
        win::Log(L"随后删除：" + install::RemovedCountText(after.removed, after.failed.size()));
    }
    win::Log(text::Concat(L"临时副本重启后删除：", win::YesNo(install::ScheduleOwnDeletion())));
    return exitCode;
}

// The switches of the second phase: this run's, with the log it writes
// made whole (the second phase starts in another folder and goes on with
// this log) and /D= last, as checked.
std::wstring SecondPhaseSwitches(const CommandLine& commandLine, const std::wstring& folder, const std::wstring& log) {
    std::wstring switches = L"/UNINSTALL";
    if (commandLine.silent) switches += L" /S";
    if (commandLine.fromPackage) switches += L" /MSI";
    if (!log.empty()) switches += L" \"/LOG=" + log + L"\"";
    if (!folder.empty()) switches += L" /D=" + folder;
    return switches;
}

}  // namespace

int RunRemoval(const CommandLine& commandLine) {
    std::optional<std::wstring> folder = RemovalFolder(commandLine.installFolder);
    if (!folder) {
        win::Log(L"/D= 的目录不可用，什么也没有删除：" + commandLine.installFolder);
        if (!commandLine.silent) Tell(L"安装目录不可用：" + commandLine.installFolder, MB_ICONERROR);
        return kExitInvalidParameter;
    }
    if (!commandLine.removalCopy.empty()) return RunSecondPhase(commandLine, *folder);
    const bool fromCopy = RunningFromInstalledCopy();
    if (fromCopy) {
        // The copy cannot delete its own file: a temporary copy removes
        // the installation, and this one waits for its exit code.
        win::Log(L"从卸载程序副本运行，删除在临时副本中进行");
        const std::wstring log = win::LogPath();
        win::CloseLog();
        std::optional<DWORD> code = install::RunRemovalFromTemporaryCopy(SecondPhaseSwitches(commandLine, *folder, log));
        if (code) return static_cast<int>(*code);
        win::AppendToLog(log);
        win::Log(L"无法启动临时副本，在本进程中删除；卸载程序副本重启后删除");
    }
    if (!ConfirmRemoval(commandLine)) return kExitUserCancelled;
    const install::ShellFolders shellFolders = install::ShellFolders::Collect();
    install::Removal removal;
    const int exitCode = RemoveHere(commandLine, *folder, &removal, shellFolders);
    // Run from the installed copy (no temporary copy could start), its own
    // file is left to the next start of Windows.
    if (exitCode == kExitSuccess) install::RemoveCopiesAndRecords(removal, shellFolders);
    TellRemoval(commandLine, removal, exitCode);
    return exitCode;
}

bool IsGenuineSecondPhase(const CommandLine& commandLine) {
    if (commandLine.removalCopy.empty() || !commandLine.uninstall) return false;
    std::vector<std::wstring> copies;
    for (install::RecordScope scope : {install::RecordScope::CurrentUser, install::RecordScope::AllUsers}) {
        const std::wstring folder = install::CopyFolderFor(scope);
        if (!folder.empty()) copies.push_back(folder + product::kInstallerCopy);
    }
    return install::FirstPhase::IsGenuine(commandLine.removalCopy, copies);
}

