#include "install/product_shortcuts.h"

#include <windows.h>

#include <shobjidl.h>

#include <optional>
#include <string_view>
#include <utility>

#include "install/folder_rules.h"
#include "install/folders.h"
#include "install/product_files.h"
#include "install/shortcut.h"
#include "install/app_icon.h"
#include "win/handles.h"
#include "win/leftovers.h"
#include "win/shell_library.h"
#include "win/system_info.h"
#include "win/shortcut_file.h"
#include "text/text.h"
#include "win/file_kind.h"
#include "win/log.h"
#include "win/file_names.h"

namespace install {
namespace {

constexpr int kNormalWindow = 1;

// The file name points at a constant that lives as long as the program. The address is built anew
// for each use, so it is held by value.
struct ProductShortcut {
    const wchar_t* file;
    std::wstring address;
};

// The file's bytes, up to `limit` + 1 of them (enough to tell a longer file).
std::string ReadUpTo(const std::wstring& path, size_t limit) {
    // Only reading is shared, so the open fails while another program holds the file open for
    // writing. The empty result then makes IconIsWhole answer false.
    handles::UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
    std::string bytes;
    if (!file) return bytes;
    bytes.resize(limit + 1);
    size_t have = 0;
    DWORD read = 0;
    // One ReadFile may deliver less than was asked for, so the loop goes on until the buffer is
    // full or a read gives 0 bytes, the end of the file. A failed read ends it too, with the bytes
    // had so far.
    while (have < bytes.size() &&
           ReadFile(file.get(), bytes.data() + have, static_cast<DWORD>(bytes.size() - have), &read, nullptr) && read > 0)
        have += read;
    bytes.resize(have);
    return bytes;
}

}  // namespace

bool IsProductShortcut(std::string_view bytes) {
    handles::ComPtr<IShellLinkW> link;
    if (FAILED(win::LoadShortcutFromBytes(bytes, &link))) return false;
    wchar_t arguments[INFOTIPSIZE] = {};
    if (FAILED(link->GetArguments(arguments, INFOTIPSIZE))) return false;
    if (arguments != PublicSiteAddress() && arguments != PortalLoginAddress()) return false;
    // Our icon: the product's icon file, first image, holding the product
    // icon's bytes (a shortcut of the user's to our address keeps its own).
    wchar_t icon[MAX_PATH] = {};
    int index = -1;
    if (FAILED(link->GetIconLocation(icon, MAX_PATH, &index)) || index != 0) return false;
    const std::wstring iconPath = icon;
    if (!text::EqualIgnoringCase(win::NameOf(iconPath), product::kIconFile)) return false;
    const std::string productIcon = AppIconFile();
    if (productIcon.empty() || ReadUpTo(win::NativeFileSystemPath(iconPath), productIcon.size()) != productIcon)
        return false;
    // Our target: a program (the browser) named by a whole path.
    PIDLIST_ABSOLUTE items = nullptr;
    if (FAILED(link->GetIDList(&items)) || !items) return false;
    handles::UniqueCoTaskMem owner(items);
    wchar_t target[MAX_PATH] = {};
    if (!shell::SHGetPathFromIDListW(items, target)) return false;
    return IsAbsolutePath(target) && text::EqualIgnoringCase(win::ExtensionOf(win::NameOf(target)), L".exe");
}

void SweepLeftoverShortcuts(const std::wstring& folder) {
    if (!IsAbsolutePath(folder)) return;
    for (const win::Leftover& found : win::RemoveLeftoverShortcuts(folder, IsProductShortcut)) {
        // Stays empty for a fate the switch does not list; the path is logged all the same.
        const wchar_t* fate = L"";
        switch (found.fate) {
            case win::LeftoverFate::Deleted: fate = L"已删除"; break;
            case win::LeftoverFate::Running: fate = L"写入它的程序仍在运行，保留"; break;
            case win::LeftoverFate::Held: fate = L"被其他程序打开，保留"; break;
            case win::LeftoverFate::NotOurs: fate = L"不是本程序的快捷方式，保留"; break;
            case win::LeftoverFate::Refused: fate = L"是链接或文件夹，保留"; break;
            case win::LeftoverFate::Failed: fate = L"无法删除"; break;
        }
        win::Log(text::Concat(L"遗留的临时快捷方式 ", found.path, L"：", fate,
                              found.fate == win::LeftoverFate::Failed ? L"，错误 " + win::ErrorCode(found.error)
                                                                      : std::wstring()));
    }
}

bool IconIsWhole(const std::wstring& installFolder) {
    const std::wstring folder = win::WithFinalBackslash(installFolder);
    if (!IsAbsolutePath(folder)) return false;
    const std::wstring iconPath = folder + product::kIconFile;
    if (!win::IsRegularFile(iconPath)) return false;
    const std::string want = AppIconFile();
    // An empty icon must be ruled out first, because a file that is empty or cannot be opened
    // reads as "" and would equal it. The limit works through its extra byte: for an icon of 1000
    // bytes, a file of 1200 yields 1001, which differs, though its first 1000 might match.
    return !want.empty() && ReadUpTo(iconPath, want.size()) == want;
}

namespace {

// The icon location the shortcuts carry, or nothing when they may not be
// written: a shortcut without its browser starts nothing, and none may point
// at an icon that is not there.
std::optional<std::wstring> IconLocationOrRefusal(const std::wstring& installFolder, const Browser& browser) {
    if (!browser.Found()) {
        win::Log(L"未找到默认浏览器，不写快捷方式");
        return std::nullopt;
    }
    const std::wstring folder = win::WithFinalBackslash(installFolder);
    const std::wstring iconPath = folder + product::kIconFile;
    // A shortcut whose icon is missing or cut short shows a blank page: an
    // earlier failed run may have left such a file.
    if (!IconIsWhole(installFolder)) {
        win::Log(text::Concat(L"图标文件 ", iconPath, L" 不存在或不完整，不写快捷方式"));
        return std::nullopt;
    }
    return iconPath + L",0";
}

ShortcutResult Write(const std::wstring& folder, const ProductShortcut& shortcut, const Browser& browser,
                     const std::wstring& iconLocation) {
    return WriteProductShortcut(folder, shortcut.file, browser, shortcut.address, iconLocation).empty()
               ? ShortcutResult::NotWritten
               : ShortcutResult::Written;
}

}  // namespace

std::wstring WriteProductShortcut(const std::wstring& folder, const wchar_t* file, const Browser& browser,
                                  const std::wstring& address, const std::wstring& iconLocation) {
    std::wstring name = file;
    const std::wstring arguments = ShortcutArgumentsFor(browser, address);
    bool written = CreateShortcutIn(folder, name, browser.program, arguments, iconLocation, kNormalWindow, std::nullopt,
                                    std::nullopt);
    win::Log(text::Concat(L"快捷方式 ", name, L" -> ", browser.program, L" ", arguments, L"：",
                          written ? L"已写入" : L"未写入"));
    return written ? name : std::wstring();
}

StartMenuFolder MakeStartMenuFolder(const std::wstring& programsFolder) {
    StartMenuFolder folder;
    if (!IsAbsolutePath(programsFolder)) {
        win::Log(L"开始菜单的程序文件夹未知，不创建开始菜单文件夹");
        return folder;
    }
    // The path is set before the folder is made, so a caller finds it filled even after a failure
    // and must go by `ready`.
    folder.path = win::WithFinalBackslash(programsFolder) + product::kFolderSlash;
    folder.ready = CreateFolderPath(folder.path, &folder.created);
    win::Log(text::Concat(L"开始菜单文件夹 ", folder.path, L"：",
                          folder.ready ? std::wstring(L"可用") : L"无法创建，错误 " + win::LastErrorText()));
    return folder;
}

StartMenuResult CreateStartMenuShortcuts(const std::wstring& programsFolder, const std::wstring& installFolder,
                                         const Browser& browser) {
    StartMenuResult result;
    const std::wstring programs = win::WithFinalBackslash(programsFolder);
    if (!IsAbsolutePath(programs)) {
        win::Log(L"开始菜单的程序文件夹未知，不创建开始菜单");
        return result;
    }
    result.folder = programs + product::kFolderSlash;
    std::optional<std::wstring> iconLocation = IconLocationOrRefusal(installFolder, browser);
    if (!iconLocation) return result;
    StartMenuFolder menu = MakeStartMenuFolder(programs);
    result.folderReady = menu.ready;
    result.createdFolders = std::move(menu.created);
    if (!result.folderReady) return result;
    SweepLeftoverShortcuts(result.folder);
    result.shortcuts.site =
        Write(result.folder, {product::kSiteShortcut, PublicSiteAddress()}, browser, *iconLocation);
    result.shortcuts.portal =
        Write(result.folder, {product::kPortalShortcut, PortalLoginAddress()}, browser, *iconLocation);
    return result;
}

ShortcutResults RestoreMissingShortcuts(const std::wstring& folder, const std::wstring& installFolder,
                                        const Browser& browser) {
    ShortcutResults results;
    const std::wstring home = win::WithFinalBackslash(folder);
    const ProductShortcut shortcuts[] = {{product::kSiteShortcut, PublicSiteAddress()},
                                         {product::kPortalShortcut, PortalLoginAddress()}};
    if (!IsAbsolutePath(home)) {
        win::Log(L"快捷方式的文件夹未知，不重写快捷方式");
        return results;
    }
    ShortcutResult* slots[] = {&results.site, &results.portal};
    bool missing[2] = {};
    for (int i = 0; i < 2; ++i) {
        missing[i] = !win::PathExists(home + shortcuts[i].file);
        if (!missing[i]) *slots[i] = ShortcutResult::AlreadyThere;
    }
    if (!missing[0] && !missing[1]) {
        win::Log(text::Concat(home, L" 中的快捷方式都在，不必重写"));
        return results;
    }
    std::optional<std::wstring> iconLocation = IconLocationOrRefusal(installFolder, browser);
    if (!iconLocation) return results;
    SweepLeftoverShortcuts(home);
    for (int i = 0; i < 2; ++i)
        if (missing[i]) *slots[i] = Write(home, shortcuts[i], browser, *iconLocation);
    return results;
}

}  // namespace install
