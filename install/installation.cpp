#include "install/installation.h"

#include <windows.h>

#include "app/app_icon.h"
#include "app/dll_safety.h"
#include "app/globals.h"
#include "app/handles.h"
#include "build_config.h"
#include "install/folder_rules.h"
#include "install/shortcut.h"
#include "install/special_folders.h"
#include "text/text.h"
#include "ui/main_window.h"

namespace install {
namespace {

constexpr char kProductFolder[] = "禾岚物流网";
constexpr char kProductFolderSlash[] = "禾岚物流网\\";
constexpr char kIconFileName[] = "禾岚物流网.ico";
constexpr char kSiteShortcutName[] = "禾岚物流网.url";
constexpr char kPortalShortcutName[] = "禾岚物流云管理.url";
constexpr int kWindowsFolder = 9;
constexpr int kDesktopFolder = 3;
constexpr int kWaitMilliseconds = 500;
constexpr int kProgressPage = 2;
constexpr int kFinishPage = 4;
constexpr int kNormalWindow = 1;

constexpr char kNeedFullPathNotice[] = "请输入完整的安装目录，例如 C:\\Program Files\\";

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
std::string MissingProductsNotice(bool iconWritten, bool siteShortcut, bool portalShortcut) {
    std::string missing;
    auto add = [&missing](const char* what) {
        if (!missing.empty()) missing += "、";
        missing += what;
    };
    bool noBrowser = text::Find(g_browserPath, "\\") == text::kNotFound;
    if (!iconWritten) add("图标文件");
    if (noBrowser && !siteShortcut && !portalShortcut) {
        add("桌面快捷方式");
    } else {
        if (!siteShortcut) add("快捷方式“禾岚物流网”");
        if (!portalShortcut) add("快捷方式“禾岚物流云管理”");
    }
    if (missing.empty()) return {};
    return std::string(noBrowser && !(siteShortcut && portalShortcut) ? "未找到默认浏览器，" : "") + "未能创建" +
           missing;
}

}  // namespace

std::string PublicSiteAddress() { return text::Concat("http://", HELAN_SITE_HOST, "/"); }

std::string PortalLoginAddress() { return text::Concat("http://", HELAN_PORTAL_HOST, "/HelanUser/Login"); }

bool EnsureFolderExists(const std::string& folder) {
    // MakeSureDirectoryPathExists treats everything after the last backslash
    // as a file name: end the path in one. (Whole characters decide: 乗 ends
    // in the byte of a backslash but is none.)
    std::string path = EndsWithBackslash(folder) ? folder : folder + "\\";
    if (HasBackslashTrailByte(path)) return CreateFolderPath(path);
    // dbghelp is no KnownDLL: load it from the system folder by full path,
    // never through a search that a file beside the program could win.
    handles::UniqueModule dbghelp = LoadSystemLibrary("dbghelp.dll");
    if (!dbghelp) return false;
    using MakeSureDirectoryPathExistsFn = BOOL(WINAPI*)(PCSTR);
    auto makeSure = reinterpret_cast<MakeSureDirectoryPathExistsFn>(
        reinterpret_cast<void*>(GetProcAddress(dbghelp.get(), "MakeSureDirectoryPathExists")));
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

void RunInstallation(int custom) {
    std::string folder;
    if (custom == 0) {
        EnsureFolderExists(GetShellFolder(kWindowsFolder) + kProductFolder);
        folder = GetShellFolder(kWindowsFolder) + kProductFolderSlash;
    } else {
        // The folder must name a place: an absolute path, to which a final
        // backslash is added when it lacks one. Anything else is refused
        // before the installation starts, and the custom page stays.
        std::optional<std::string> chosen = CustomInstallFolder(ui::InstallFolderText());
        if (!chosen) {
            ui::SetNotice(ui::ControlId::安装目录提示, kNeedFullPathNotice);
            return;
        }
        folder = *chosen;
        EnsureFolderExists(folder);
    }
    g_installFolder = folder;
    ui::SetNotice(ui::ControlId::安装目录提示, {});
    ui::SetCurrentPage(kProgressPage);
    WaitProcessingEvents(kWaitMilliseconds);

    const std::string iconPath = g_installFolder + kIconFileName;
    bool iconWritten = WriteWholeFile(iconPath, kAppIcon, kAppIconSize);
    // The icon's index is named: the shell takes "path,0" everywhere, while
    // some implementations of the shortcut object refuse a bare path.
    const std::string iconLocation = iconPath + ",0";

    const std::string desktop = GetShellFolder(kDesktopFolder);
    const std::string site = PublicSiteAddress();
    const std::string portal = PortalLoginAddress();
    bool siteWritten = RequestShortcut(desktop + kSiteShortcutName, site, iconLocation);
    bool portalWritten = RequestShortcut(desktop + kPortalShortcutName, portal, iconLocation);
    portalWritten |= RequestShortcut(g_installFolder + kPortalShortcutName, portal, iconLocation);
    siteWritten |= RequestShortcut(g_installFolder + kSiteShortcutName, site, iconLocation);

    for (int i = 1; i <= 100; ++i) {
        ui::SetProgressPosition(i);
        ui::SetProgressCaption(text::FromInt(ui::ProgressPosition()) + "%");
    }
    WaitProcessingEvents(kWaitMilliseconds);

    // The finish page tells the truth: say what is not there. The writer
    // answers true only for a shortcut it put in place and read back; a name
    // that merely exists (a folder, an old shortcut it could not replace)
    // proves nothing.
    ui::SetNotice(ui::ControlId::完成提示,
                  MissingProductsNotice(iconWritten && PathExists(iconPath), siteWritten, portalWritten));
    ui::SetCurrentPage(kFinishPage);
}

}  // namespace install
