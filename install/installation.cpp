#include "install/installation.h"

#include <windows.h>

#include "app/app_icon.h"
#include "app/dll_safety.h"
#include "app/globals.h"
#include "app/handles.h"
#include "app/proc_address.h"
#include "build_config.h"
#include "install/folder_rules.h"
#include "install/shortcut.h"
#include "install/special_folders.h"
#include "text/text.h"
#include "ui/main_window.h"

#include <vector>

namespace install {
namespace {

constexpr char kProductFolder[] = "禾岚物流网";
constexpr char kProductFolderSlash[] = "禾岚物流网\\";
constexpr char kIconFileName[] = "禾岚物流网.ico";
constexpr char kSiteShortcutName[] = "禾岚物流网.url";
constexpr char kPortalShortcutName[] = "禾岚物流云管理.url";
constexpr char kSiteShortcutFile[] = "禾岚物流网.lnk";
constexpr char kPortalShortcutFile[] = "禾岚物流云管理.lnk";
constexpr int kWaitMilliseconds = 500;
constexpr int kNormalWindow = 1;

constexpr char kNeedFullPathNotice[] = "请输入完整的安装目录，例如 C:\\Program Files\\";
constexpr char kTooLongNotice[] = "安装目录太长，请选择较短的路径";
constexpr char kForbiddenCharacterNotice[] = "安装目录不能含有下列字符：< > : \" | ? *";
constexpr char kReservedNameNotice[] = "文件夹名不能是 CON、NUL 等保留名称，也不能以空格或句点结尾";
constexpr char kFolderNotMadeNotice[] = "无法创建安装目录：";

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
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFolder(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsRegularFile(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

const char* RefusalNotice(FolderRefusal refusal) {
    switch (refusal) {
        case FolderRefusal::TooLong: return kTooLongNotice;
        case FolderRefusal::ForbiddenCharacter: return kForbiddenCharacterNotice;
        case FolderRefusal::ReservedName: return kReservedNameNotice;
        case FolderRefusal::None: break;
    }
    return "";
}

// Dispatches what is waiting, as the main loop does, but leaves a quit
// request in the queue. Returns false when a quit request is at the head.
bool DispatchWaitingEvents() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        if (msg.message == WM_QUIT) return false;
        // Take exactly the kind of message that was seen; the filter keeps
        // a quit request that arrived meanwhile in the queue.
        if (!PeekMessageA(&msg, nullptr, msg.message, msg.message, PM_REMOVE)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return true;
}

// One shortcut request of the installation: the browser with one address.
bool RequestShortcut(std::string name, const std::string& arguments, const std::string& iconLocation) {
    return CreateDesktopShortcut(name, g_browserPath, arguments, iconLocation, kNormalWindow, std::nullopt,
                                 std::nullopt);
}

// What is missing once the installation has run, in one line that fits the
// finish page; "" when everything is there.
std::string MissingProductsNotice(const Products& made, const std::string& folder) {
    if (!made.folder) return text::Concat("未能创建安装目录 ", folder, "，未写入图标文件和快捷方式");
    std::string missing;
    auto add = [&missing](const char* what) {
        if (!missing.empty()) missing += "、";
        missing += what;
    };
    bool noBrowser = text::Find(g_browserPath, "\\") == text::kNotFound;
    if (!made.icon) add("图标文件");
    if ((noBrowser || !made.icon) && !made.siteShortcut && !made.portalShortcut) {
        add("桌面快捷方式");
    } else {
        if (!made.siteShortcut) add("快捷方式“禾岚物流网”");
        if (!made.portalShortcut) add("快捷方式“禾岚物流云管理”");
    }
    if (missing.empty()) return {};
    return std::string(noBrowser && !(made.siteShortcut && made.portalShortcut) ? "未找到默认浏览器，" : "") +
           "未能创建" + missing;
}

}  // namespace

std::string PublicSiteAddress() { return HELAN_SITE_ADDRESS; }

std::string PortalLoginAddress() { return HELAN_PORTAL_ADDRESS; }

bool CreateInstallFolder(const std::string& folder) {
    std::vector<std::string> missing;
    for (const std::string& path : FoldersAlong(folder))
        if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) missing.push_back(path);
    if (EnsureFolderExists(folder) && IsFolder(folder)) return true;
    // Leave the disk as it was: remove, innermost first, what this attempt
    // made (RemoveDirectoryA takes empty folders only).
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) RemoveDirectoryA(it->c_str());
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

void WaitProcessingEvents(int milliseconds) {
    if (milliseconds <= 0) return;
    const DWORD start = GetTickCount();
    const DWORD length = static_cast<DWORD>(milliseconds);
    for (;;) {
        bool quitWaiting = !DispatchWaitingEvents();
        // Unsigned difference: right across the clock's wrap-around.
        DWORD elapsed = GetTickCount() - start;
        if (elapsed > length) return;
        DWORD remaining = length - elapsed + 1;
        if (quitWaiting) {
            // Only the quit request is left and it stays for the main loop;
            // there is nothing to dispatch, so just let the time pass.
            Sleep(remaining);
        } else {
            MsgWaitForMultipleObjectsEx(0, nullptr, remaining, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        }
    }
}

bool WriteWholeFile(const std::string& path, const void* data, size_t size) {
    if (path.empty()) return false;
    handles::UniqueFile file(
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    DWORD written = 0;
    return WriteFile(file.get(), data, static_cast<DWORD>(size), &written, nullptr) && written == size;
}

void RunInstallation(int custom) { RunInstallation(custom == 0 ? InstallKind::Quick : InstallKind::Custom); }

void RunInstallation(InstallKind kind) {
    std::string folder;
    Products made;
    if (kind == InstallKind::Quick) {
        // The Windows folder cannot be missing; if it were, the product
        // folder would be relative: make nothing then.
        const std::string windows = GetShellFolder(FolderCode::Windows);
        folder = windows + kProductFolderSlash;
        made.folder = !windows.empty() && RefusalOf(folder, kIconFileName) == FolderRefusal::None &&
                      CreateInstallFolder(folder);
    } else {
        // The folder must name a place Windows accepts, and must exist
        // before the installation starts: anything else is refused with a
        // notice, and the custom page stays with nothing made.
        std::optional<std::string> chosen = CustomInstallFolder(ui::InstallFolderText());
        if (!chosen) {
            ui::SetNotice(ui::ControlId::安装目录提示, kNeedFullPathNotice);
            return;
        }
        if (FolderRefusal refusal = RefusalOf(*chosen, kIconFileName); refusal != FolderRefusal::None) {
            ui::SetNotice(ui::ControlId::安装目录提示, RefusalNotice(refusal));
            return;
        }
        if (!CreateInstallFolder(*chosen)) {
            ui::SetNotice(ui::ControlId::安装目录提示, text::Concat(kFolderNotMadeNotice, *chosen));
            return;
        }
        folder = *chosen;
        made.folder = true;
    }
    g_installFolder = folder;
    ui::SetNotice(ui::ControlId::安装目录提示, {});
    ui::SetCurrentPage(ui::Page::Progress);
    WaitProcessingEvents(kWaitMilliseconds);

    const std::string iconPath = g_installFolder + kIconFileName;
    const std::string icon = made.folder ? AppIconFile() : std::string();
    made.icon = !icon.empty() && WriteWholeFile(iconPath, icon.data(), icon.size()) && IsRegularFile(iconPath);
    // The icon's index is named: the shell takes "path,0" everywhere, while
    // some implementations of the shortcut object refuse a bare path.
    const std::string iconLocation = iconPath + ",0";

    // No shortcut may point at an icon that is not there.
    if (made.icon) {
        const std::string desktop = GetShellFolder(FolderCode::Desktop);
        const std::string site = PublicSiteAddress();
        const std::string portal = PortalLoginAddress();
        bool siteWritten = RequestShortcut(desktop + kSiteShortcutName, site, iconLocation);
        bool portalWritten = RequestShortcut(desktop + kPortalShortcutName, portal, iconLocation);
        portalWritten |= RequestShortcut(g_installFolder + kPortalShortcutName, portal, iconLocation);
        siteWritten |= RequestShortcut(g_installFolder + kSiteShortcutName, site, iconLocation);
        made.siteShortcut = siteWritten && PathExists(desktop + kSiteShortcutFile);
        made.portalShortcut = portalWritten && PathExists(desktop + kPortalShortcutFile);
    }

    for (int i = 1; i <= 100; ++i) {
        ui::SetProgressPosition(i);
        ui::SetProgressCaption(text::FromInt(ui::ProgressPosition()) + "%");
    }
    WaitProcessingEvents(kWaitMilliseconds);

    // The finish page tells the truth: say what is not there.
    ui::SetNotice(ui::ControlId::完成提示, MissingProductsNotice(made, folder));
    ui::SetCurrentPage(ui::Page::Finish);
}

}  // namespace install
