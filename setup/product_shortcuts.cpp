#include "product/paths.h"
#include "setup/product_shortcuts.h"

#include <windows.h>

#include <shobjidl.h>

#include <optional>
#include <string_view>
#include <vector>

#include "setup/default_browser.h"
#include "setup/folder_rules.h"
#include "win/folders.h"
#include "product/product.h"
#include "setup/shortcut.h"
#include "listing/app_icon.h"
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

}  // namespace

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

struct ProductShortcut {
    const wchar_t* file;
    std::wstring address;
    ShortcutResult ShortcutResults::*result;
};

std::vector<ProductShortcut> BothShortcuts() {
    return {{product::kSiteShortcut, product::PublicSiteAddress(), &ShortcutResults::site},
            {product::kPortalShortcut, product::PortalLoginAddress(), &ShortcutResults::portal}};
}

// The one writer of the product's shortcuts: each of `shortcuts` into `home`
// (absolute, ending in "\"), noted in `results` with the record's row of
// each one written.
void WriteEach(const std::wstring& home, const std::vector<ProductShortcut>& shortcuts, const Browser& browser,
               const std::wstring& iconLocation, ShortcutResults* results) {
    auto write = [&](const ProductShortcut& shortcut) {
        std::wstring name = shortcut.file;
        const std::wstring arguments = ShortcutArgumentsFor(browser, shortcut.address);
        const bool written = CreateShortcutIn(home, name, browser.program, arguments, iconLocation, kNormalWindow,
                                              std::nullopt, std::nullopt);
        win::Log(text::Concat(L"快捷方式 ", name, L" -> ", browser.program, L" ", arguments, L"：",
                              written ? L"已写入" : L"未写入"));
        if (written) {
            results->*shortcut.result = ShortcutResult::Written;
            results->written.push_back({name, browser.program, arguments});
        }
        return written;
    };
    std::vector<const ProductShortcut*> notWritten;
    for (const ProductShortcut& shortcut : shortcuts)
        if (!write(shortcut)) notWritten.push_back(&shortcut);
    // A shortcut that could not be written gets a second chance. One that
    // was written is not written again: every save costs a process start
    // under Wine (its menu builder), and the file is already right. The
    // writer answers Written only for a shortcut it put in place and read
    // back; a name that merely exists (a folder, an old shortcut it could not
    // replace) proves nothing.
    for (auto again = notWritten.rbegin(); again != notWritten.rend(); ++again) write(**again);
}

}  // namespace

ShortcutResults WriteProductShortcuts(const std::wstring& folder, const Browser& browser,
                                      const std::wstring& iconLocation) {
    ShortcutResults results;
    const std::wstring home = win::WithFinalBackslash(folder);
    if (!paths::IsAbsolutePath(home)) {
        win::Log(L"快捷方式的文件夹未知，不写快捷方式");
        return results;
    }
    SweepLeftoverShortcuts(home);
    WriteEach(home, BothShortcuts(), browser, iconLocation, &results);
    return results;
}

StartMenuResult WriteStartMenuShortcuts(const std::wstring& programsFolder, const Browser& browser,
                                        const std::wstring& iconLocation) {
    StartMenuResult result;
    if (!paths::IsAbsolutePath(programsFolder)) {
        win::Log(L"开始菜单的程序文件夹未知，不创建开始菜单文件夹");
        return result;
    }
    result.folder = win::WithFinalBackslash(programsFolder) + product::kFolderSlash;
    result.folderReady = win::CreateFolderPath(result.folder, &result.createdFolders);
    win::Log(text::Concat(L"开始菜单文件夹 ", result.folder, L"：",
                          result.folderReady ? std::wstring(L"可用") : L"无法创建，错误 " + win::LastErrorText()));
    if (!result.folderReady) return result;
    SweepLeftoverShortcuts(result.folder);
    WriteEach(result.folder, BothShortcuts(), browser, iconLocation, &result.shortcuts);
    return result;
}

StartMenuResult CreateStartMenuShortcuts(const std::wstring& programsFolder, const std::wstring& installFolder,
                                         const Browser& browser) {
    const std::wstring programs = win::WithFinalBackslash(programsFolder);
    if (!paths::IsAbsolutePath(programs)) {
        win::Log(L"开始菜单的程序文件夹未知，不创建开始菜单");
        return {};
    }
    std::optional<std::wstring> iconLocation = IconLocationOrRefusal(installFolder, browser);
    if (!iconLocation) {
        StartMenuResult refused;
        refused.folder = programs + product::kFolderSlash;
        return refused;
    }
    return WriteStartMenuShortcuts(programs, browser, *iconLocation);
}

ShortcutResults RestoreMissingShortcuts(const std::wstring& folder, const std::wstring& installFolder,
                                        const Browser& browser) {
    ShortcutResults results;
    const std::wstring home = win::WithFinalBackslash(folder);
    if (!paths::IsAbsolutePath(home)) {
        win::Log(L"快捷方式的文件夹未知，不重写快捷方式");
        return results;
    }
    std::vector<ProductShortcut> missing;
    for (const ProductShortcut& shortcut : BothShortcuts()) {
        if (win::PathExists(home + shortcut.file)) results.*shortcut.result = ShortcutResult::AlreadyThere;
        else missing.push_back(shortcut);
    }
    if (missing.empty()) {
        win::Log(text::Concat(home, L" 中的快捷方式都在，不必重写"));
        return results;
    }
    std::optional<std::wstring> iconLocation = IconLocationOrRefusal(installFolder, browser);
    if (!iconLocation) return results;
    SweepLeftoverShortcuts(home);
    WriteEach(home, missing, browser, *iconLocation, &results);
    return results;
}

ShortcutResults RewriteOneUsersShortcuts(const std::wstring& folder, const std::wstring& iconLocation) {
    ShortcutResults results;
    const std::wstring home = win::WithFinalBackslash(folder);
    if (!paths::IsAbsolutePath(home)) return results;
    std::vector<ProductShortcut> earlier;
    for (const ProductShortcut& shortcut : BothShortcuts())
        if (ShapeOfShortcutFile(home + shortcut.file) == ShortcutShape::OneUsers) earlier.push_back(shortcut);
    if (earlier.empty()) return results;
    const Browser handOff = EveryUserBrowser();
    if (!handOff.Found()) return results;
    win::Log(text::Concat(home, L" 中有早先为所有用户写下、启动某一账户浏览器的快捷方式：改写为交给点击者自己的浏览器"));
    SweepLeftoverShortcuts(home);
    WriteEach(home, earlier, handOff, iconLocation, &results);
    return results;
}

void RecordShortcut(Outcome& outcome, const std::wstring& path, const std::wstring& target,
                    const std::wstring& arguments) {
    for (RecordedShortcut& known : outcome.shortcuts)
        if (win::SameName(known.path, path)) {
            known = {path, target, arguments};
            return;
        }
    outcome.shortcuts.push_back({path, target, arguments});
}

bool RecordWritten(Outcome& outcome, const ShortcutResults& results) {
    for (const RecordedShortcut& row : results.written) RecordShortcut(outcome, row.path, row.target, row.arguments);
    return !results.written.empty();
}

}  // namespace install
