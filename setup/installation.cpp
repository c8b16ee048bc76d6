#include "setup/installation.h"

#include <windows.h>

#include <optional>
#include <utility>
#include <vector>

#include "listing/app_icon.h"
#include "product/paths.h"
#include "product/product.h"
#include "setup/product_shortcuts.h"
#include "setup/refusal_text.h"
#include "win/special_folders.h"
#include "text/text.h"
#include "win/file_kind.h"
#include "win/file_names.h"
#include "win/log.h"
#include "win/safe_file.h"

namespace install {
namespace {

constexpr int kWaitMilliseconds = 500;

Outcome::Refusal RefusalFor(FolderRefusal refusal) {
    switch (refusal) {
        case FolderRefusal::TooLong: return Outcome::Refusal::TooLong;
        case FolderRefusal::ForbiddenCharacter: return Outcome::Refusal::ForbiddenCharacter;
        case FolderRefusal::ReservedName: return Outcome::Refusal::ReservedName;
        case FolderRefusal::None: break;
    }
    return Outcome::Refusal::None;
}

// Fixes the folder of a custom installation and makes it; nothing when it
// is refused.
std::optional<std::wstring> MakeCustomFolder(const std::wstring& typed, Outcome& outcome,
                                            std::vector<std::wstring>* created) {
    win::Log(L"自定义安装，输入的目录：" + typed);
    std::optional<std::wstring> chosen = CustomInstallFolder(typed);
    if (!chosen) {
        win::Log(L"目录不是完整路径，拒绝");
        outcome.refusal = Outcome::Refusal::NotAbsolute;
        return std::nullopt;
    }
    outcome.folder = *chosen;
    if (FolderRefusal refusal = RefusalOf(*chosen, product::kLongestTemporaryIconName); refusal != FolderRefusal::None) {
        win::Log(text::Concat(L"目录", RefusalText(RefusalFor(refusal)), L"，拒绝"));
        outcome.refusal = RefusalFor(refusal);
        return std::nullopt;
    }
    if (!win::CreateFolderPath(*chosen, created)) {
        win::Log(L"无法创建安装目录，错误 " + win::LastErrorText());
        outcome.refusal = Outcome::Refusal::NotMade;
        return std::nullopt;
    }
    return chosen;
}

// Writes the product's icon whole or not at all, never through a link; the
// log names what was refused and the error read at the call that failed.
bool WriteIconFile(const std::wstring& iconPath) {
    const std::string icon = AppIconFile();
    if (icon.empty()) {
        win::Log(L"写入图标文件 " + iconPath + L"：失败，程序中没有图标");
        return false;
    }
    const win::FileResult result = win::WriteWholeFile(iconPath, icon.data(), icon.size());
    win::Log(text::Concat(L"写入图标文件 ", iconPath, L"：", result ? std::wstring(L"成功") : win::DescribeFileResult(result)));
    return static_cast<bool>(result);
}

// Without its icon the installation has failed: what this attempt made goes
// again (the writer leaves no part of a file), so that nothing of ours is
// left for a later removal to find. True when there was something to undo.
bool RollBack(const std::vector<std::wstring>& created) {
    if (created.empty()) return false;
    win::RemoveCreatedFolders(created);
    for (const std::wstring& folder : created)
        win::Log(text::Concat(L"回滚：本次创建的文件夹 ", folder, win::IsFolder(folder) ? L" 未能删除（不为空？）" : L" 已删除"));
    return true;
}

// Both shortcuts on the desktop of the installation's scope.
void WriteDesktop(Outcome& outcome, const ShortcutPlaces& places, const Browser& browser,
                  const std::wstring& iconLocation) {
    const std::wstring desktop = win::GetShellFolder(win::SpecialFolder::Desktop, ScopeOf(places));
    win::Log(text::Concat(places.allUsers ? L"所有用户的桌面：" : L"桌面：", desktop));
    const ShortcutResults written = WriteProductShortcuts(desktop, browser, iconLocation);
    RecordWritten(outcome, written);
    outcome.made.siteShortcut = written.site == ShortcutResult::Written;
    outcome.made.portalShortcut = written.portal == ShortcutResult::Written;
}

// The Start-menu folder of `scope` and both shortcuts in it.
void WriteStartMenu(Outcome& outcome, win::FolderScope scope, const Browser& browser,
                    const std::wstring& iconLocation) {
    const StartMenuResult menu =
        WriteStartMenuShortcuts(win::GetShellFolder(win::SpecialFolder::Programs, scope), browser, iconLocation);
    // Only folders this run made are recorded: one that was there (an
    // earlier installation's is in the record already) may hold someone
    // else's things.
    outcome.createdFolders.insert(outcome.createdFolders.end(), menu.createdFolders.begin(), menu.createdFolders.end());
    outcome.made.startMenuFolder = menu.folderReady;
    RecordWritten(outcome, menu.shortcuts);
    outcome.made.startMenuSiteShortcut = menu.shortcuts.site == ShortcutResult::Written;
    outcome.made.startMenuPortalShortcut = menu.shortcuts.portal == ShortcutResult::Written;
}

// Every user's shortcuts an earlier installation wrote with one account's
// browser, on the public desktop and in the common Start menu, wherever this
// run did not just write them: they are rewritten to the hand-off, so that
// an upgrade leaves no account's command on everyone's desktop.
void RewriteEarlierEveryUserShortcuts(Outcome& outcome, const ShortcutPlaces& places,
                                      const std::wstring& iconLocation) {
    if (!places.allUsers)
        RecordWritten(outcome, RewriteOneUsersShortcuts(
                                   win::GetShellFolder(win::SpecialFolder::Desktop, win::FolderScope::AllUsers),
                                   iconLocation));
    if (!(places.allUsers && places.startMenu)) {
        const std::wstring programs = win::GetShellFolder(win::SpecialFolder::Programs, win::FolderScope::AllUsers);
        if (paths::IsAbsolutePath(programs))
            RecordWritten(outcome, RewriteOneUsersShortcuts(win::WithFinalBackslash(programs) + product::kFolderSlash,
                                                            iconLocation));
    }
}

// The icon, then the shortcuts that point at it; without the icon nothing
// else, and what this attempt made is rolled back.
void WriteProductFiles(Outcome& outcome, const std::vector<std::wstring>& created, const Browser& browser,
                       const ShortcutPlaces& places) {
    const std::wstring iconPath = outcome.folder + product::kIconFile;
    if (outcome.made.folder) {
        outcome.made.icon = WriteIconFile(iconPath);
        if (outcome.made.icon) outcome.iconFile = iconPath;
        else outcome.rolledBack = RollBack(created);
        // Only what is still there goes into the record.
        if (outcome.rolledBack) {
            std::vector<std::wstring> kept;
            for (const std::wstring& folder : outcome.createdFolders)
                if (win::IsFolder(folder)) kept.push_back(folder);
            outcome.createdFolders = std::move(kept);
        }
    }
    // The icon's index is named: the shell takes "path,0" everywhere, while
    // some implementations of the shortcut object refuse a bare path.
    const std::wstring iconLocation = iconPath + L",0";

    // No shortcut may point at an icon that is not there.
    if (outcome.made.icon) {
        WriteDesktop(outcome, places, browser, iconLocation);
        if (places.startMenu) WriteStartMenu(outcome, ScopeOf(places), browser, iconLocation);
        RewriteEarlierEveryUserShortcuts(outcome, places, iconLocation);
    } else {
        win::Log(L"没有图标文件，不写快捷方式");
    }
}

}  // namespace

Outcome Install(InstallKind kind, const std::wstring& typedFolder, const Browser& browser,
                ProgressSink& sink, const ShortcutPlaces& places) {
    Outcome outcome;
    std::vector<std::wstring> created;  // the folders this installation made
    outcome.browserFound = browser.Found();
    if (kind == InstallKind::Quick) {
        // The Windows folder cannot be missing; if it were, the product
        // folder would be relative: make nothing then.
        const std::wstring windows = win::GetShellFolder(win::SpecialFolder::Windows);
        outcome.folder = windows + product::kFolderSlash;
        win::Log(L"快速安装，安装目录：" + outcome.folder);
        outcome.made.folder = !windows.empty() &&
                              RefusalOf(outcome.folder, product::kLongestTemporaryIconName) == FolderRefusal::None &&
                              win::CreateFolderPath(outcome.folder, &created);
        win::Log(L"创建安装目录：" + (outcome.made.folder ? std::wstring(L"成功") : L"失败，错误 " + win::LastErrorText()));
    } else {
        // The folder must name a place Windows accepts, and must exist
        // before the installation starts: anything else is refused, and the
        // custom page stays with nothing made.
        if (!MakeCustomFolder(typedFolder, outcome, &created)) {
            sink.Finished(outcome);
            return outcome;
        }
        win::Log(L"创建安装目录：成功，" + outcome.folder);
        outcome.made.folder = true;
    }
    outcome.createdFolders = created;
    outcome.started = true;
    bool filesWritten = false;
    const std::function<void()> writeFiles = [&] {
        if (std::exchange(filesWritten, true)) return;
        WriteProductFiles(outcome, created, browser, places);
    };
    // Pending before the progress page shows: showing it lets Windows
    // deliver a session's end, whose handler must be able to write them.
    sink.FilesPending(&writeFiles);
    sink.Started(outcome.folder);
    sink.Wait(kWaitMilliseconds);
    writeFiles();
    sink.FilesPending(nullptr);

    for (int i = 1; i <= 100; ++i) sink.Progress(i);
    sink.Wait(kWaitMilliseconds);
    win::Log(text::Concat(L"安装结束：目录 ", win::YesNo(outcome.made.folder), L"，图标 ",
                          win::YesNo(outcome.made.icon), L"，快捷方式“禾岚物流网” ", win::YesNo(outcome.made.siteShortcut),
                          L"，快捷方式“禾岚物流云管理” ", win::YesNo(outcome.made.portalShortcut)));
    if (places.startMenu)
        win::Log(text::Concat(L"开始菜单：文件夹 ", win::YesNo(outcome.made.startMenuFolder),
                              L"，快捷方式“禾岚物流网” ", win::YesNo(outcome.made.startMenuSiteShortcut),
                              L"，快捷方式“禾岚物流云管理” ", win::YesNo(outcome.made.startMenuPortalShortcut)));
    sink.Finished(outcome);
    return outcome;
}

}  // namespace install
