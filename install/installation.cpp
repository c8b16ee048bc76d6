#include "install/installation.h"

#include <windows.h>

#include <optional>
#include <vector>

#include "win/app_icon.h"
#include "build_config.h"
#include "install/shortcut.h"
#include "install/special_folders.h"
#include "text/text.h"
#include "win/dll_safety.h"
#include "win/file_kind.h"
#include "win/handles.h"
#include "win/log.h"
#include "win/proc_address.h"

namespace install {
namespace {

constexpr char kSiteShortcutName[] = "禾岚物流网.url";
constexpr char kPortalShortcutName[] = "禾岚物流云管理.url";
constexpr int kWaitMilliseconds = 500;
constexpr int kNormalWindow = 1;

// True when a double-byte character of `path` ends in the byte "\\" (such as
// 淺, 9C 5C): MakeSureDirectoryPathExists walks bytes and would cut the path
// there, making a stray folder named after the lead byte.
bool HasBackslashTrailByte(const std::string& path) {
    int bytes = 0, separators = 0;
    for (char c : path) bytes += c == '\\';
    for (int p = text::Find(path, "\\"); p != text::kNotFound; p = text::Find(path, "\\", p + 1)) ++separators;
    return bytes != separators;
}

// Creates every folder along `path` (which ends in "\\"), walking whole
// characters. True when the last one exists afterwards.
bool CreateFolderPath(const std::string& path) {
    for (int p = text::Find(path, "\\"); p != text::kNotFound; p = text::Find(path, "\\", p + 1)) {
        // A drive ("C:") or the parts of a network prefix are no folders to
        // make; creating them just fails.
        if (p > 1) CreateDirectoryA(text::Left(path, p - 1).c_str(), nullptr);
    }
    return win::IsFolder(path);
}

Outcome::Refusal RefusalFor(FolderRefusal refusal) {
    switch (refusal) {
        case FolderRefusal::TooLong: return Outcome::Refusal::TooLong;
        case FolderRefusal::ForbiddenCharacter: return Outcome::Refusal::ForbiddenCharacter;
        case FolderRefusal::ReservedName: return Outcome::Refusal::ReservedName;
        case FolderRefusal::None: break;
    }
    return Outcome::Refusal::None;
}

const char* RefusalName(FolderRefusal refusal) {
    switch (refusal) {
        case FolderRefusal::TooLong: return "太长";
        case FolderRefusal::ForbiddenCharacter: return "含有 Windows 不允许的字符";
        case FolderRefusal::ReservedName: return "含有保留名称或以空格、句点结尾的名称";
        case FolderRefusal::None: break;
    }
    return "可用";
}

// One shortcut request of the installation: the browser with one address,
// in `folder`. The writer names the shortcut after the request's file title.
bool RequestShortcut(const std::string& folder, const char* request, const std::string& browserPath,
                     const std::string& arguments, const std::string& iconLocation) {
    std::string name = folder + request;
    bool written = CreateShortcutIn(folder, name, browserPath, arguments, iconLocation, kNormalWindow, std::nullopt,
                                    std::nullopt);
    win::Log(text::Concat("快捷方式 ", name, " -> ", browserPath, " ", arguments, "：", written ? "已写入" : "未写入"));
    return written;
}

// Fixes the folder of a custom installation and makes it; nothing when it
// is refused.
std::optional<std::string> MakeCustomFolder(const std::string& typed, Outcome& outcome) {
    win::Log("自定义安装，输入的目录：" + typed);
    std::optional<std::string> chosen = CustomInstallFolder(typed);
    if (!chosen) {
        win::Log("目录不是完整路径，拒绝");
        outcome.refusal = Outcome::Refusal::NotAbsolute;
        return std::nullopt;
    }
    outcome.folder = *chosen;
    if (FolderRefusal refusal = RefusalOf(*chosen, kIconFileName); refusal != FolderRefusal::None) {
        win::Log(text::Concat("目录", RefusalName(refusal), "，拒绝"));
        outcome.refusal = RefusalFor(refusal);
        return std::nullopt;
    }
    if (!CreateInstallFolder(*chosen)) {
        win::Log("无法创建安装目录，错误 " + win::LastErrorText());
        outcome.refusal = Outcome::Refusal::NotMade;
        return std::nullopt;
    }
    return chosen;
}

}  // namespace

std::string PublicSiteAddress() { return HELAN_SITE_ADDRESS; }

std::string PortalLoginAddress() { return HELAN_PORTAL_ADDRESS; }

bool CreateInstallFolder(const std::string& folder) {
    std::vector<std::string> missing;
    for (const std::string& path : FoldersAlong(folder))
        if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) missing.push_back(path);
    if (EnsureFolderExists(folder) && win::IsFolder(folder)) return true;
    DWORD error = GetLastError();
    // Leave the disk as it was: remove, innermost first, what this attempt
    // made (RemoveDirectoryA takes empty folders only).
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) RemoveDirectoryA(it->c_str());
    SetLastError(error);  // for the log: why the folder could not be made
    return false;
}

bool EnsureFolderExists(const std::string& folder) {
    // Every path buffer of the ANSI API, dbghelp's included, holds MAX_PATH
    // bytes: a longer path is refused before it reaches one.
    if (folder.size() + 1 >= MAX_PATH) return false;
    // MakeSureDirectoryPathExists treats everything after the last backslash
    // as a file name: end the path in one. (Whole characters decide: 乗 ends
    // in the byte of a backslash but is none.)
    std::string path = EndsWithBackslash(folder) ? folder : folder + "\\";
    if (HasBackslashTrailByte(path)) return CreateFolderPath(path);
    // dbghelp is no KnownDLL: load it from the system folder by full path,
    // never through a search that a file beside the program could win.
    handles::UniqueModule dbghelp = LoadSystemLibrary("dbghelp.dll");
    if (!dbghelp) return false;
    auto makeSure = ProcAddress<BOOL(WINAPI*)(PCSTR)>(dbghelp.get(), "MakeSureDirectoryPathExists");
    return makeSure && makeSure(path.c_str());
}

bool WriteWholeFile(const std::string& path, const void* data, size_t size) {
    if (path.empty()) return false;
    handles::UniqueFile file(
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    DWORD written = 0;
    return WriteFile(file.get(), data, static_cast<DWORD>(size), &written, nullptr) && written == size;
}

Outcome Install(InstallKind kind, const std::string& typedFolder, const std::string& browserPath,
                ProgressSink& sink, const ShortcutPlaces& places) {
    Outcome outcome;
    outcome.browserFound = text::Find(browserPath, "\\") != text::kNotFound;
    if (kind == InstallKind::Quick) {
        // The Windows folder cannot be missing; if it were, the product
        // folder would be relative: make nothing then.
        const std::string windows = GetShellFolder(FolderCode::Windows);
        outcome.folder = windows + kProductFolderSlash;
        win::Log("快速安装，安装目录：" + outcome.folder);
        outcome.made.folder = !windows.empty() &&
                              RefusalOf(outcome.folder, kIconFileName) == FolderRefusal::None &&
                              CreateInstallFolder(outcome.folder);
        win::Log("创建安装目录：" + (outcome.made.folder ? std::string("成功") : "失败，错误 " + win::LastErrorText()));
    } else {
        // The folder must name a place Windows accepts, and must exist
        // before the installation starts: anything else is refused, and the
        // custom page stays with nothing made.
        if (!MakeCustomFolder(typedFolder, outcome)) {
            sink.Finished(outcome);
            return outcome;
        }
        win::Log("创建安装目录：成功，" + outcome.folder);
        outcome.made.folder = true;
    }
    outcome.started = true;
    sink.Started(outcome.folder);
    sink.Wait(kWaitMilliseconds);

    const std::string iconPath = outcome.folder + kIconFileName;
    if (outcome.made.folder) {
        const std::string icon = AppIconFile();
        outcome.made.icon =
            !icon.empty() && WriteWholeFile(iconPath, icon.data(), icon.size()) && win::IsRegularFile(iconPath);
        win::Log(text::Concat("写入图标文件 ", iconPath, "：",
                              outcome.made.icon ? std::string("成功") : "失败，错误 " + win::LastErrorText()));
    }
    // The icon's index is named: the shell takes "path,0" everywhere, while
    // some implementations of the shortcut object refuse a bare path.
    const std::string iconLocation = iconPath + ",0";

    // No shortcut may point at an icon that is not there.
    if (outcome.made.icon) {
        const FolderScope scope = places.allUsers ? FolderScope::AllUsers : FolderScope::CurrentUser;
        const std::string desktop = DesktopFolder(scope);
        const std::string site = PublicSiteAddress();
        const std::string portal = PortalLoginAddress();
        win::Log(text::Concat(places.allUsers ? "所有用户的桌面：" : "桌面：", desktop));
        bool siteWritten = RequestShortcut(desktop, kSiteShortcutName, browserPath, site, iconLocation);
        bool portalWritten = RequestShortcut(desktop, kPortalShortcutName, browserPath, portal, iconLocation);
        // A shortcut that could not be written gets a second chance. One
        // that was written is not written again: every save costs a process
        // start under Wine (its menu builder), and the file is already right.
        if (!portalWritten)
            portalWritten = RequestShortcut(desktop, kPortalShortcutName, browserPath, portal, iconLocation);
        if (!siteWritten) siteWritten = RequestShortcut(desktop, kSiteShortcutName, browserPath, site, iconLocation);
        // The writer answers true only for a shortcut it put in place and
        // read back; a name that merely exists (a folder, an old shortcut it
        // could not replace) proves nothing.
        outcome.made.siteShortcut = siteWritten;
        outcome.made.portalShortcut = portalWritten;
        if (places.startMenu) {
            const std::string programs = ProgramsFolder(scope);
            const std::string folder = programs.empty() ? std::string() : programs + kProductFolderSlash;
            outcome.made.startMenuFolder =
                !programs.empty() && (CreateDirectoryA(folder.c_str(), nullptr) || win::IsFolder(folder));
            win::Log(text::Concat("开始菜单文件夹 ", folder, "：",
                                  outcome.made.startMenuFolder ? std::string("可用")
                                                               : "无法创建，错误 " + win::LastErrorText()));
            if (outcome.made.startMenuFolder) {
                outcome.made.startMenuSiteShortcut =
                    RequestShortcut(folder, kSiteShortcutName, browserPath, site, iconLocation);
                outcome.made.startMenuPortalShortcut =
                    RequestShortcut(folder, kPortalShortcutName, browserPath, portal, iconLocation);
            }
        }
    } else {
        win::Log("没有图标文件，不写快捷方式");
    }

    for (int i = 1; i <= 100; ++i) sink.Progress(i);
    sink.Wait(kWaitMilliseconds);
    win::Log(text::Concat("安装结束：目录 ", win::YesNo(outcome.made.folder), "，图标 ", win::YesNo(outcome.made.icon),
                          "，快捷方式“禾岚物流网” ", win::YesNo(outcome.made.siteShortcut), "，快捷方式“禾岚物流云管理” ",
                          win::YesNo(outcome.made.portalShortcut)));
    if (places.startMenu)
        win::Log(text::Concat("开始菜单：文件夹 ", win::YesNo(outcome.made.startMenuFolder), "，快捷方式“禾岚物流网” ",
                              win::YesNo(outcome.made.startMenuSiteShortcut), "，快捷方式“禾岚物流云管理” ",
                              win::YesNo(outcome.made.startMenuPortalShortcut)));
    sink.Finished(outcome);
    return outcome;
}

}  // namespace install
