#include "app/unattended.h"

#include <windows.h>

#include <string>
#include <vector>

#include "app/globals.h"
#include "install/removal.h"
#include "install/special_folders.h"
#include "text/text.h"
#include "win/log.h"
#include "win/message_text.h"
#include "win/system_info.h"

namespace {

constexpr wchar_t kTitle[] = L"禾岚物流网安装程序";
constexpr wchar_t kConfirmRemoval[] =
    L"将删除禾岚物流网的桌面快捷方式、开始菜单文件夹和图标文件（当前用户和所有用户）。\r\n\r\n是否继续？";

// The installation without anyone watching: nothing to show, and the pauses
// that let a person follow the progress page are left out.
class SilentProgress : public install::ProgressSink {
public:
    void Started(const std::wstring&) override {}
    void Progress(int) override {}
    void Wait(int) override {}
    void Finished(const install::Outcome&) override {}
};

void Tell(const std::wstring& message, UINT icon) {
    MessageBoxW(nullptr, win::MessageBoxText(message).c_str(), kTitle, MB_OK | icon);
}

// The install folders removal looks in besides those the shortcuts name:
// the quick installation's, whose shortcuts may be gone already, and the
// one given with /D=.
std::vector<std::wstring> KnownInstallFolders(const CommandLine& commandLine) {
    std::vector<std::wstring> folders;
    const std::wstring windows = GetShellFolder(FolderCode::Windows);
    if (!windows.empty()) folders.push_back(windows + install::kProductFolderSlash);
    if (!commandLine.installFolder.empty()) folders.push_back(commandLine.installFolder);
    return folders;
}

std::wstring RemovalSummary(const install::Removal& removal) {
    if (removal.removed.empty() && removal.failed.empty()) return L"没有找到需要删除的内容。";
    const long long removed = static_cast<long long>(removal.removed.size());
    std::wstring summary = text::Concat(L"已删除 ", text::FromInt(removed), L" 项。");
    if (!removal.failed.empty()) {
        summary += L"\r\n\r\n下列项目未能删除（详见日志 " + win::LogPath() + L"）：";
        for (const std::wstring& path : removal.failed) summary += L"\r\n" + path;
    }
    return summary;
}

int RunRemoval(const CommandLine& commandLine) {
    if (!commandLine.silent && MessageBoxW(nullptr, win::MessageBoxText(kConfirmRemoval).c_str(), kTitle, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        win::Log(L"用户取消了删除");
        return kExitUserCancelled;
    }
    install::Removal removal = install::RemoveInstallation(KnownInstallFolders(commandLine));
    const int exitCode = removal.failed.empty() ? kExitSuccess : kExitFailure;
    if (!commandLine.silent)
        Tell(RemovalSummary(removal), exitCode == kExitSuccess ? MB_ICONINFORMATION : MB_ICONWARNING);
    return exitCode;
}

int RunSilentInstallation(const CommandLine& commandLine) {
    ResolveDefaultBrowser();
    SilentProgress progress;
    const bool custom = !commandLine.installFolder.empty();
    install::Outcome outcome =
        install::Install(custom ? install::InstallKind::Custom : install::InstallKind::Quick, commandLine.installFolder,
                         g_browserPath, progress, g_shortcutPlaces);
    std::wstring why;
    const int exitCode = InstallExitCode(outcome, g_shortcutPlaces.startMenu, &why);
    win::Log(text::Concat(L"静默安装：", why));
    return exitCode;
}

const wchar_t* RefusalText(install::Outcome::Refusal refusal) {
    using Refusal = install::Outcome::Refusal;
    switch (refusal) {
        case Refusal::NotAbsolute: return L"不是完整路径";
        case Refusal::TooLong: return L"太长";
        case Refusal::ForbiddenCharacter: return L"含有 Windows 不允许的字符";
        case Refusal::ReservedName: return L"含有保留名称或以空格、句点结尾的名称";
        case Refusal::NotMade: return L"无法创建";
        case Refusal::None: break;
    }
    return L"不可用";
}

}  // namespace

install::ShortcutPlaces ShortcutPlacesFor(const CommandLine& commandLine) {
    install::ShortcutPlaces places;
    places.allUsers = commandLine.allUsers || win::IsLocalSystem();
    places.startMenu = commandLine.startMenu;
    return places;
}

int InstallExitCode(const install::Outcome& outcome, bool startMenu, std::wstring* why) {
    const install::Products& made = outcome.made;
    if (!outcome.started) {
        *why = text::Concat(L"安装目录", RefusalText(outcome.refusal), L"：", outcome.folder, L"，什么也没有写入");
        return outcome.refusal == install::Outcome::Refusal::NotMade ? kExitFailure : kExitInvalidParameter;
    }
    if (!made.folder) *why = L"无法创建安装目录 " + outcome.folder;
    else if (!made.icon) *why = L"无法写入图标文件，未写入快捷方式";
    else if (!outcome.browserFound && !(made.siteShortcut && made.portalShortcut))
        *why = L"未找到默认浏览器，未写入快捷方式";
    else if (!made.siteShortcut || !made.portalShortcut) *why = L"未能写入桌面快捷方式";
    else if (startMenu && !made.startMenuFolder) *why = L"无法创建开始菜单文件夹";
    else if (startMenu && !(made.startMenuSiteShortcut && made.startMenuPortalShortcut))
        *why = L"未能写入开始菜单中的快捷方式";
    else {
        *why = L"成功，安装目录 " + outcome.folder;
        return kExitSuccess;
    }
    return kExitFailure;
}

std::optional<int> RunWithoutWizard(const CommandLine& commandLine) {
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
    if (commandLine.uninstall) return RunRemoval(commandLine);
    if (commandLine.silent) return RunSilentInstallation(commandLine);
    return std::nullopt;
}
