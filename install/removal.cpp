#include "install/removal.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <optional>

#include "install/folder_rules.h"
#include "install/installation.h"
#include "install/path_rules.h"
#include "install/product_shortcuts.h"
#include "install/shortcut.h"
#include "install/special_folders.h"
#include "text/text.h"
#include "win/file_kind.h"
#include "win/handles.h"
#include "win/log.h"
#include "win/shell_library.h"

namespace install {
namespace {

constexpr const wchar_t* kShortcutFiles[] = {kSiteShortcutFile, kPortalShortcutFile};
constexpr FolderScope kScopes[] = {FolderScope::CurrentUser, FolderScope::AllUsers};
constexpr DWORD kPathBufferSize = 32768;

std::wstring FullPath(const std::wstring& path) {
    std::wstring buffer(kPathBufferSize, L'\0');
    DWORD length = GetFullPathNameW(path.c_str(), kPathBufferSize, buffer.data(), nullptr);
    if (length == 0 || length >= kPathBufferSize) return {};
    buffer.resize(length);
    return buffer;
}

// The icon file a shortcut names, as the shell reads it back; nothing when
// the file is no shortcut the shell can load.
std::optional<std::wstring> IconPathOf(const std::wstring& shortcut, HRESULT* hr) {
    handles::ComPtr<IShellLinkW> link;
    handles::ComPtr<IPersistFile> file;
    *hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.put_void());
    if (SUCCEEDED(*hr)) *hr = link.As(&file);
    if (SUCCEEDED(*hr)) *hr = file->Load(shortcut.c_str(), STGM_READ);
    std::wstring buffer(kPathBufferSize, L'\0');
    int index = 0;
    if (SUCCEEDED(*hr)) *hr = link->GetIconLocation(buffer.data(), kPathBufferSize, &index);
    if (FAILED(*hr)) return std::nullopt;
    return std::wstring(buffer.c_str());
}

// The install folder an icon of ours stands in: its folder, made whole
// ("..", "/"), when it is a place the installation could have used; "".
std::wstring InstallFolderOf(const std::wstring& iconPath) {
    // A relative icon path names no folder: resolved here, it would point
    // at whatever the current directory is.
    if (!IsAbsolutePath(iconPath)) return {};
    std::wstring full = FullPath(iconPath);
    std::wstring fileName = FileTitle(full, 1);
    if (!win::SamePathText(fileName, kIconFileName)) return {};
    std::wstring folder = text::Left(full, text::Length(full) - text::Length(fileName));
    // The installation refuses such a folder, so no installation made it
    // ("\\?\", device names, forbidden characters).
    if (!IsAbsolutePath(folder) || RefusalOf(folder, kIconFileName) != FolderRefusal::None) return {};
    return folder;
}

// Folders of the system and the shell that may stand empty (a user's
// documents, an unused Start menu) and must stay even so, whatever icon
// location names them.
bool IsShellFolder(const std::wstring& folder) {
    static const int kCsidls[] = {
        CSIDL_WINDOWS,          CSIDL_SYSTEM,           CSIDL_PROGRAM_FILES,   CSIDL_PROGRAM_FILESX86,
        CSIDL_PROGRAM_FILES_COMMON, CSIDL_COMMON_APPDATA, CSIDL_PROFILE,       CSIDL_APPDATA,
        CSIDL_LOCAL_APPDATA,    CSIDL_DESKTOPDIRECTORY, CSIDL_COMMON_DESKTOPDIRECTORY,
        CSIDL_PERSONAL,         CSIDL_COMMON_DOCUMENTS, CSIDL_STARTMENU,       CSIDL_COMMON_STARTMENU,
        CSIDL_PROGRAMS,         CSIDL_COMMON_PROGRAMS,  CSIDL_STARTUP,         CSIDL_COMMON_STARTUP,
        CSIDL_MYMUSIC,          CSIDL_MYPICTURES,       CSIDL_MYVIDEO,         CSIDL_FAVORITES,
        CSIDL_TEMPLATES,
    };
    auto shellFolder = [](int csidl) {
        wchar_t buffer[MAX_PATH] = {};
        HRESULT hr = shell::SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buffer);
        return SUCCEEDED(hr) && buffer[0] ? WithFinalBackslash(buffer) : std::wstring();
    };
    for (int csidl : kCsidls)
        if (win::SamePathText(shellFolder(csidl), folder)) return true;
    // The folder that holds every user's profile, and the temporary folder.
    wchar_t temp[MAX_PATH] = {};
    DWORD length = GetTempPathW(MAX_PATH, temp);
    if (length > 0 && length < MAX_PATH && win::SamePathText(WithFinalBackslash(temp), folder)) return true;
    std::wstring profiles = shellFolder(CSIDL_PROFILE);
    if (!profiles.empty()) {
        profiles = text::Left(profiles, text::FindLast(profiles, L"\\", text::Length(profiles)));
        if (win::SamePathText(profiles, folder)) return true;
    }
    return false;
}

class Remover {
public:
    Removal result;

    // A shortcut named like ours, deleted when it is ours.
    void Shortcut(const std::wstring& path) {
        DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            DWORD error = GetLastError();
            if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
                Fail(path, L"无法读取，错误 " + win::ErrorCode(error));
            return;
        }
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
            win::Log(path + L"：是文件夹，不是本程序的快捷方式，保留");
            return;
        }
        // A file that cannot be read cannot be told from ours: it counts as
        // ours left behind, never as someone else's.
        handles::UniqueFile probe(CreateFileW(path.c_str(), GENERIC_READ,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!probe) return Fail(path, L"无法读取，错误 " + win::LastErrorText());
        probe.reset();
        HRESULT hr = S_OK;
        std::optional<std::wstring> icon = IconPathOf(path, &hr);
        if (!icon) {
            win::Log(text::Concat(path, L"：不是快捷方式（", win::HexResult(hr), L"），保留"));
            return;
        }
        if (!win::SamePathText(FileTitle(*icon, 1), kIconFileName)) {
            win::Log(text::Concat(path, L"：图标是 ", *icon, L"，不是本程序的快捷方式，保留"));
            return;
        }
        win::Log(text::Concat(path, L"：本程序的快捷方式，图标 ", *icon));
        AddInstallFolder(InstallFolderOf(*icon));
        DeleteOurFile(path);
    }

    void AddInstallFolder(const std::wstring& folder) {
        if (folder.empty()) return;
        for (const std::wstring& known : installFolders_)
            if (win::SamePathText(known, folder)) return;
        installFolders_.push_back(folder);
    }

    // The icon file of each install folder, then the folder when it is empty.
    void InstallFolders() {
        for (const std::wstring& folder : installFolders_) {
            const std::wstring icon = folder + kIconFileName;
            DWORD attributes = GetFileAttributesW(icon.c_str());
            if (attributes == INVALID_FILE_ATTRIBUTES) {
                win::Log(icon + L"：不存在");
            } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
                win::Log(icon + L"：是文件夹，保留");
            } else {
                DeleteOurFile(icon);
            }
            FolderIfEmpty(folder);
        }
    }

    // Removes `folder` when nothing is left in it; a drive or share root,
    // or a folder holding anything, stays.
    void FolderIfEmpty(const std::wstring& folder) {
        DWORD attributes = GetFileAttributesW(folder.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return;
        if (FoldersAlong(folder).empty()) {
            win::Log(folder + L"：是根目录，保留");
            return;
        }
        if (IsShellFolder(folder)) {
            win::Log(folder + L"：是系统文件夹，保留");
            return;
        }
        // RemoveDirectoryW takes empty folders only: nothing in it is ever lost.
        if (RemoveDirectoryW(folder.c_str())) {
            win::Log(L"已删除文件夹 " + folder);
            result.removed.push_back(folder);
            return;
        }
        DWORD error = GetLastError();
        if (error == ERROR_DIR_NOT_EMPTY || HasEntries(folder)) {
            win::Log(folder + L"：文件夹不为空，保留");
            return;
        }
        Fail(folder, L"无法删除文件夹，错误 " + win::ErrorCode(error));
    }

private:
    void Fail(const std::wstring& path, const std::wstring& why) {
        win::Log(text::Concat(path, L"：", why));
        result.failed.push_back(path);
    }

    void DeleteOurFile(const std::wstring& path) {
        // Read-only does not keep a file of ours; whatever else keeps it, the
        // attribute is put back.
        DWORD attributes = GetFileAttributesW(path.c_str());
        bool readOnly = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
        if (readOnly) SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
        if (DeleteFileW(path.c_str())) {
            win::Log(L"已删除 " + path);
            result.removed.push_back(path);
            return;
        }
        DWORD error = GetLastError();
        if (readOnly) SetFileAttributesW(path.c_str(), attributes);
        Fail(path, L"无法删除，错误 " + win::ErrorCode(error));
    }

    static bool HasEntries(const std::wstring& folder) {
        WIN32_FIND_DATAW data;
        handles::UniqueFind find(FindFirstFileW((folder + L"*").c_str(), &data));
        if (!find) return false;
        do {
            const std::wstring name = data.cFileName;
            if (name != L"." && name != L"..") return true;
        } while (FindNextFileW(find.get(), &data));
        return false;
    }

    std::vector<std::wstring> installFolders_;
};

}  // namespace

Removal RemoveInstallation(const std::vector<std::wstring>& knownFolders) {
    Remover remover;
    for (FolderScope scope : kScopes) {
        const bool allUsers = scope == FolderScope::AllUsers;
        const std::wstring desktop = DesktopFolder(scope);
        win::Log(text::Concat(allUsers ? L"所有用户的桌面：" : L"桌面：", desktop));
        if (desktop.empty()) continue;
        SweepLeftoverShortcuts(desktop);
        for (const wchar_t* name : kShortcutFiles) remover.Shortcut(desktop + name);
    }
    for (FolderScope scope : kScopes) {
        const std::wstring programs = ProgramsFolder(scope);
        if (programs.empty()) continue;
        const std::wstring folder = programs + kProductFolderSlash;
        DWORD attributes = GetFileAttributesW(folder.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        win::Log(L"开始菜单文件夹：" + folder);
        SweepLeftoverShortcuts(folder);
        for (const wchar_t* name : kShortcutFiles) remover.Shortcut(folder + name);
        remover.FolderIfEmpty(folder);
    }
    for (const std::wstring& folder : knownFolders) remover.AddInstallFolder(folder);
    remover.InstallFolders();
    const long long removed = static_cast<long long>(remover.result.removed.size());
    const long long failed = static_cast<long long>(remover.result.failed.size());
    win::Log(text::Concat(L"删除结束：已删除 ", text::FromInt(removed), L" 项，未能删除 ", text::FromInt(failed), L" 项"));
    return remover.result;
}

}  // namespace install
