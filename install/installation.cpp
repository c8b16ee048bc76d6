#include "install/installation.h"

#include <windows.h>

#include <optional>
#include <utility>
#include <vector>

#include "win/app_icon.h"
#include "build_config.h"
#include "install/path_rules.h"
#include "install/product_shortcuts.h"
#include "install/refusal_text.h"
#include "install/special_folders.h"
#include "text/text.h"
#include "win/file_kind.h"
#include "win/handles.h"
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

// One of the product's shortcuts in `folder`, recorded in the outcome when
// it was written.
bool RequestShortcut(const std::wstring& folder, ProductShortcut shortcut, const std::wstring& browserPath,
                     const std::wstring& iconLocation, Outcome& outcome) {
    const bool written = WriteProductShortcut(folder, shortcut, browserPath, iconLocation);
    if (written) RecordShortcut(outcome, folder + ShortcutFileOf(shortcut), browserPath, ShortcutAddressOf(shortcut));
    return written;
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
    if (FolderRefusal refusal = RefusalOf(*chosen, kLongestNameInFolder); refusal != FolderRefusal::None) {
        win::Log(text::Concat(L"目录", RefusalText(RefusalFor(refusal)), L"，拒绝"));
        outcome.refusal = RefusalFor(refusal);
        return std::nullopt;
    }
    if (!CreateInstallFolder(*chosen, created)) {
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
    RemoveCreatedFolders(created);
    for (const std::wstring& folder : created)
        win::Log(text::Concat(L"回滚：本次创建的文件夹 ", folder, win::IsFolder(folder) ? L" 未能删除（不为空？）" : L" 已删除"));
    return true;
}

// The Start-menu folder and its two shortcuts, as asked for on the command
// line.
void WriteStartMenu(const std::wstring& programs, const std::wstring& browserPath, const std::wstring& iconLocation,
                    Outcome& outcome) {
    const StartMenuFolder folder = MakeStartMenuFolder(programs);
    if (folder.made) outcome.createdFolders.push_back(folder.path);
    outcome.made.startMenuFolder = folder.ready;
    if (!folder.ready) return;
    SweepLeftoverShortcuts(folder.path);
    outcome.made.startMenuSiteShortcut =
        RequestShortcut(folder.path, ProductShortcut::Site, browserPath, iconLocation, outcome);
    outcome.made.startMenuPortalShortcut =
        RequestShortcut(folder.path, ProductShortcut::Portal, browserPath, iconLocation, outcome);
}

// The icon, then the shortcuts that point at it; without the icon nothing
// else, and what this attempt made is rolled back.
void WriteProductFiles(Outcome& outcome, const std::vector<std::wstring>& created, const std::wstring& browserPath,
                       const ShortcutPlaces& places) {
    const std::wstring iconPath = outcome.folder + kIconFileName;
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
        const FolderScope scope = ScopeOf(places);
        const std::wstring desktop = DesktopFolder(scope);
        win::Log(text::Concat(places.allUsers ? L"所有用户的桌面：" : L"桌面：", desktop));
        SweepLeftoverShortcuts(desktop);
        bool siteWritten = RequestShortcut(desktop, ProductShortcut::Site, browserPath, iconLocation, outcome);
        bool portalWritten = RequestShortcut(desktop, ProductShortcut::Portal, browserPath, iconLocation, outcome);
        // A shortcut that could not be written gets a second chance. One
        // that was written is not written again: every save costs a process
        // start under Wine (its menu builder), and the file is already right.
        if (!portalWritten)
            portalWritten = RequestShortcut(desktop, ProductShortcut::Portal, browserPath, iconLocation, outcome);
        if (!siteWritten) siteWritten = RequestShortcut(desktop, ProductShortcut::Site, browserPath, iconLocation, outcome);
        // The writer answers true only for a shortcut it put in place and
        // read back; a name that merely exists (a folder, an old shortcut it
        // could not replace) proves nothing.
        outcome.made.siteShortcut = siteWritten;
        outcome.made.portalShortcut = portalWritten;
        if (places.startMenu) WriteStartMenu(ProgramsFolder(scope), browserPath, iconLocation, outcome);
    } else {
        win::Log(L"没有图标文件，不写快捷方式");
    }
}

}  // namespace

void RecordShortcut(Outcome& outcome, const std::wstring& path, const std::wstring& target,
                    const std::wstring& arguments) {
    for (RecordedShortcut& known : outcome.shortcuts)
        if (win::SamePathText(known.path, path)) {
            known = {path, target, arguments};
            return;
        }
    outcome.shortcuts.push_back({path, target, arguments});
}

// The build's settings are narrow literals; L"" makes them wide.
std::wstring PublicSiteAddress() { return L"" HELAN_SITE_ADDRESS; }

std::wstring PortalLoginAddress() { return L"" HELAN_PORTAL_ADDRESS; }

bool CreateInstallFolder(const std::wstring& folder, std::vector<std::wstring>* created) {
    std::vector<std::wstring> missing;
    for (const std::wstring& path : FoldersAlong(folder))
        if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) missing.push_back(path);
    if (EnsureFolderExists(folder) && win::IsFolder(folder)) {
        if (created)
            for (const std::wstring& path : missing) created->push_back(WithFinalBackslash(path));
        return true;
    }
    DWORD error = GetLastError();
    RemoveCreatedFolders(missing);
    SetLastError(error);  // for the log: why the folder could not be made
    return false;
}

void RemoveCreatedFolders(const std::vector<std::wstring>& created) {
    // Innermost first; RemoveDirectoryW takes empty folders only, so a
    // folder that something else filled meanwhile stays.
    for (auto it = created.rbegin(); it != created.rend(); ++it) RemoveDirectoryW(it->c_str());
}

bool EnsureFolderExists(const std::wstring& folder) {
    // Every path buffer of the API without the "\\?\" prefix holds MAX_PATH
    // units: a longer path is refused before it reaches one.
    if (folder.size() + 1 >= MAX_PATH) return false;
    // The drive or share that the root names is nothing to make.
    for (const std::wstring& path : FoldersAlong(folder)) CreateDirectoryW(path.c_str(), nullptr);
    return win::IsFolder(folder);
}

bool WriteWholeFile(const std::wstring& path, const void* data, size_t size) {
    if (path.empty()) return false;
    const win::FileResult result = win::WriteWholeFile(path, data, size);
    if (!result) SetLastError(result.error);
    return static_cast<bool>(result);
}

Outcome Install(InstallKind kind, const std::wstring& typedFolder, const std::wstring& browserPath,
                ProgressSink& sink, const ShortcutPlaces& places) {
    Outcome outcome;
    std::vector<std::wstring> created;  // the folders this installation made
    outcome.browserFound = browserPath.find(L'\\') != std::wstring::npos;
    if (kind == InstallKind::Quick) {
        // The Windows folder cannot be missing; if it were, the product
        // folder would be relative: make nothing then.
        const std::wstring windows = GetShellFolder(FolderCode::Windows);
        outcome.folder = windows + kProductFolderSlash;
        win::Log(L"快速安装，安装目录：" + outcome.folder);
        outcome.made.folder = !windows.empty() &&
                              RefusalOf(outcome.folder, kLongestNameInFolder) == FolderRefusal::None &&
                              CreateInstallFolder(outcome.folder, &created);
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
        WriteProductFiles(outcome, created, browserPath, places);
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
