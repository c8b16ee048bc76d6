/*
 * Recognises shortcuts and icon files by their content, not by name alone. ShapeOfProductShortcut
 * loads a shortcut from memory and checks arguments, icon and target in turn; IsProductShortcut
 * and ShapeOfShortcutFile build on it, and SweepLeftoverShortcuts passes the former on as the test
 * for leftovers. The shortcut check and IconIsWhole both compare an icon on disk with the bytes
 * from AppIconFile, read through ReadUpTo. A file that cannot be read counts as no match.
 */
#include "listing/recognition.h"

#include <windows.h>

#include <shobjidl.h>

#include "listing/app_icon.h"
#include "product/paths.h"
#include "product/product.h"
#include "text/text.h"
#include "win/file_kind.h"
#include "win/file_names.h"
#include "win/handles.h"
#include "win/leftovers.h"
#include "win/log.h"
#include "win/shell_library.h"
#include "win/shortcut_file.h"
#include "win/system_info.h"

namespace install {
namespace {

// The file's bytes, up to `limit` + 1 of them (enough to tell a longer file).
std::string ReadUpTo(const std::wstring& path, size_t limit) {
    // Sharing for reading alone makes the open fail while another program has the file open for
    // writing. The result is then empty, just as for a missing or an empty file, so callers must
    // take empty as no match.
    handles::UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
    std::string bytes;
    if (!file) return bytes;
    bytes.resize(limit + 1);
    size_t have = 0;
    DWORD read = 0;
    // ReadFile may return less than was asked for, so this repeats until the buffer is full, the
    // file ends or a read fails. After a failure the bytes read so far are returned.
    while (have < bytes.size() &&
           ReadFile(file.get(), bytes.data() + have, static_cast<DWORD>(bytes.size() - have), &read, nullptr) && read > 0)
        have += read;
    bytes.resize(have);
    return bytes;
}

}  // namespace

bool IsProductShortcut(std::string_view bytes) { return ShapeOfProductShortcut(bytes) != ShortcutShape::NotOurs; }

ShortcutShape ShapeOfShortcutFile(const std::wstring& path) {
    constexpr size_t kLongestShortcut = 1 << 20;
    const std::string bytes = ReadUpTo(path, kLongestShortcut);
    // A file of exactly 1048576 bytes still passes; a longer one comes back as 1048577 bytes and
    // is refused without being parsed.
    if (bytes.empty() || bytes.size() > kLongestShortcut) return ShortcutShape::NotOurs;
    return ShapeOfProductShortcut(bytes);
}

ShortcutShape ShapeOfProductShortcut(std::string_view bytes) {
    bool handOff = false;
    const bool ours = [&] {
        handles::ComPtr<IShellLinkW> link;
        if (FAILED(win::LoadShortcutFromBytes(bytes, &link))) return false;
        wchar_t arguments[INFOTIPSIZE] = {};
        if (FAILED(link->GetArguments(arguments, INFOTIPSIZE))) return false;
        if (!product::OpensAddress(arguments, product::PublicSiteAddress()) &&
            !product::OpensAddress(arguments, product::PortalLoginAddress()))
            return false;
        // OpensAddress has accepted the arguments by now, so text that is not exactly one of the
        // two addresses is the hand-off form. This decides which target is demanded below.
        const bool handedOff = std::wstring_view(arguments) != product::PublicSiteAddress() &&
                               std::wstring_view(arguments) != product::PortalLoginAddress();
        // Our icon: the product's icon file, first image, holding the product
        // icon's bytes (a shortcut of the user's to our address keeps its own).
        wchar_t icon[MAX_PATH] = {};
        int index = -1;
        if (FAILED(link->GetIconLocation(icon, MAX_PATH, &index)) || index != 0) return false;
        const std::wstring iconPath = icon;
        if (!text::EqualIgnoringCase(win::NameOf(iconPath), product::kIconFile)) return false;
        const std::string productIcon = AppIconFile();
        // An empty product icon has to fail first, or it would equal the empty result of an
        // unreadable file. ReadUpTo takes one byte more than the icon's size, so a file that
        // begins with the icon and then goes on differs.
        if (productIcon.empty() || ReadUpTo(win::NativeFileSystemPath(iconPath), productIcon.size()) != productIcon)
            return false;
        // Our target: a program (the browser) named by a whole path.
        PIDLIST_ABSOLUTE items = nullptr;
        if (FAILED(link->GetIDList(&items)) || !items) return false;
        // The ID list is the caller's to free, and the owner does so on every return below.
        handles::UniqueCoTaskMem owner(items);
        wchar_t target[MAX_PATH] = {};
        if (!shell::SHGetPathFromIDListW(items, target)) return false;
        if (handedOff) {
            if (!paths::IsAbsolutePath(target) || !text::EqualIgnoringCase(win::NameOf(target), product::kHandOffProgram))
                return false;
            handOff = true;
            return true;
        }
        return paths::IsAbsolutePath(target) && text::EqualIgnoringCase(win::ExtensionOf(win::NameOf(target)), L".exe");
    }();
    if (!ours) return ShortcutShape::NotOurs;
    return handOff ? ShortcutShape::EveryUsers : ShortcutShape::OneUsers;
}

// A relative folder would depend on the current directory, so nothing is swept there. Each file
// found is logged with its fate, and the error code is added for a failed deletion alone.
void SweepLeftoverShortcuts(const std::wstring& folder) {
    if (!paths::IsAbsolutePath(folder)) return;
    for (const win::Leftover& found : win::RemoveLeftoverShortcuts(folder, IsProductShortcut)) {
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
    if (!paths::IsAbsolutePath(folder)) return false;
    const std::wstring iconPath = folder + product::kIconFile;
    if (!win::IsRegularFile(iconPath)) return false;
    const std::string want = AppIconFile();
    // As with the shortcut's icon, an empty `want` is refused so that an unreadable file cannot
    // match it, and a longer file fails on its extra byte.
    return !want.empty() && ReadUpTo(iconPath, want.size()) == want;
}

}  // namespace install
