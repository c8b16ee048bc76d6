#include "install/removal.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <optional>

#include "install/automation.h"
#include "install/folder_rules.h"
#include "install/installation.h"
#include "install/path_rules.h"
#include "install/shortcut.h"
#include "install/special_folders.h"
#include "text/text.h"
#include "win/handles.h"
#include "win/log.h"
#include "win/shell_library.h"

namespace install {
namespace {

constexpr const char* kShortcutFiles[] = {kSiteShortcutFile, kPortalShortcutFile};
constexpr FolderScope kScopes[] = {FolderScope::CurrentUser, FolderScope::AllUsers};
constexpr DWORD kPathBufferSize = 32768;

// A-Z folded, whole double-byte characters compared as they are.
bool SameTextIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && (a.empty() || text::Find(a, b, 1, true) == 1);
}

std::string FullPath(const std::string& path) {
    std::string buffer(kPathBufferSize, '\0');
    DWORD length = GetFullPathNameA(path.c_str(), kPathBufferSize, buffer.data(), nullptr);
    if (length == 0 || length >= kPathBufferSize) return {};
    buffer.resize(length);
    return buffer;
}

// The icon file a shortcut names, as the shell reads it back; nothing when
// the file is no shortcut the shell can load.
std::optional<std::string> IconPathOf(const std::string& shortcut, HRESULT* hr) {
    handles::ComPtr<IShellLinkA> link;
    handles::ComPtr<IPersistFile> file;
    handles::UniqueBstr widePath = automation::ToBstr(shortcut);
    *hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, link.put_void());
    if (SUCCEEDED(*hr)) *hr = link.As(&file);
    if (SUCCEEDED(*hr)) *hr = widePath ? file->Load(widePath.get(), STGM_READ) : E_OUTOFMEMORY;
    std::string buffer(kPathBufferSize, '\0');
    int index = 0;
    if (SUCCEEDED(*hr)) *hr = link->GetIconLocation(buffer.data(), kPathBufferSize, &index);
    if (FAILED(*hr)) return std::nullopt;
    return std::string(buffer.c_str());
}

// The install folder an icon of ours stands in: its folder, made whole
// ("..", "/"), when it is a place the installation could have used; "".
std::string InstallFolderOf(const std::string& iconPath) {
    // A relative icon path names no folder: resolved here, it would point
    // at whatever the current directory is.
    if (!IsAbsolutePath(iconPath)) return {};
    std::string full = FullPath(iconPath);
    std::string fileName = FileTitle(full, 1);
    if (!SameTextIgnoringCase(fileName, kIconFileName)) return {};
    std::string folder = text::Left(full, text::Length(full) - text::Length(fileName));
    // The installation refuses such a folder, so no installation made it
    // ("\\?\", device names, forbidden characters).
    if (!IsAbsolutePath(folder) || RefusalOf(folder, kIconFileName) != FolderRefusal::None) return {};
    return folder;
}

// Folders of the system and the shell that may stand empty (a user's
// documents, an unused Start menu) and must stay even so, whatever icon
// location names them.
bool IsShellFolder(const std::string& folder) {
    static const int kCsidls[] = {
        CSIDL_WINDOWS,          CSIDL_SYSTEM,           CSIDL_PROGRAM_FILES,   CSIDL_PROGRAM_FILESX86,
        CSIDL_PROGRAM_FILES_COMMON, CSIDL_COMMON_APPDATA, CSIDL_PROFILE,       CSIDL_APPDATA,
        CSIDL_LOCAL_APPDATA,    CSIDL_DESKTOPDIRECTORY, CSIDL_COMMON_DESKTOPDIRECTORY,
        CSIDL_PERSONAL,         CSIDL_COMMON_DOCUMENTS, CSIDL_STARTMENU,       CSIDL_COMMON_STARTMENU,
        CSIDL_PROGRAMS,         CSIDL_COMMON_PROGRAMS,  CSIDL_STARTUP,         CSIDL_COMMON_STARTUP,
        CSIDL_MYMUSIC,          CSIDL_MYPICTURES,       CSIDL_MYVIDEO,         CSIDL_FAVORITES,
        CSIDL_TEMPLATES,
    };
    for (int csidl : kCsidls) {
        char buffer[MAX_PATH] = {};
        if (shell::SHGetSpecialFolderPathA(nullptr, buffer, csidl, FALSE) &&
            SameTextIgnoringCase(WithFinalBackslash(buffer), folder))
            return true;
    }
    // The folder that holds every user's profile, and the temporary folder.
    char temp[MAX_PATH] = {};
    DWORD length = GetTempPathA(MAX_PATH, temp);
    if (length > 0 && length < MAX_PATH && SameTextIgnoringCase(WithFinalBackslash(temp), folder)) return true;
    char buffer[MAX_PATH] = {};
    if (shell::SHGetSpecialFolderPathA(nullptr, buffer, CSIDL_PROFILE, FALSE)) {
        std::string profiles = WithFinalBackslash(buffer);
        profiles = text::Left(profiles, text::FindLast(profiles, "\\", text::Length(profiles)));
        if (SameTextIgnoringCase(profiles, folder)) return true;
    }
    return false;
}

class Remover {
public:
    Removal result;

    // A shortcut named like ours, deleted when it is ours.
    void Shortcut(const std::string& path) {
        DWORD attributes = GetFileAttributesA(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            DWORD error = GetLastError();
            if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
                Fail(path, "无法读取，错误 " + win::ErrorCode(error));
            return;
        }
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
            win::Log(path + "：是文件夹，不是本程序的快捷方式，保留");
            return;
        }
        // A file that cannot be read cannot be told from ours: it counts as
        // ours left behind, never as someone else's.
        handles::UniqueFile probe(CreateFileA(path.c_str(), GENERIC_READ,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!probe) return Fail(path, "无法读取，错误 " + win::LastErrorText());
        probe.reset();
        HRESULT hr = S_OK;
        std::optional<std::string> icon = IconPathOf(path, &hr);
        if (!icon) {
            win::Log(text::Concat(path, "：不是快捷方式（", win::HexResult(hr), "），保留"));
            return;
        }
        if (!SameTextIgnoringCase(FileTitle(*icon, 1), kIconFileName)) {
            win::Log(text::Concat(path, "：图标是 ", *icon, "，不是本程序的快捷方式，保留"));
            return;
        }
        win::Log(text::Concat(path, "：本程序的快捷方式，图标 ", *icon));
        AddInstallFolder(InstallFolderOf(*icon));
        DeleteOurFile(path);
    }

    void AddInstallFolder(const std::string& folder) {
        if (folder.empty()) return;
        for (const std::string& known : installFolders_)
            if (SameTextIgnoringCase(known, folder)) return;
        installFolders_.push_back(folder);
    }

    // The icon file of each install folder, then the folder when it is empty.
    void InstallFolders() {
        for (const std::string& folder : installFolders_) {
            const std::string icon = folder + kIconFileName;
            DWORD attributes = GetFileAttributesA(icon.c_str());
            if (attributes == INVALID_FILE_ATTRIBUTES) {
                win::Log(icon + "：不存在");
            } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
                win::Log(icon + "：是文件夹，保留");
            } else {
                DeleteOurFile(icon);
            }
            FolderIfEmpty(folder);
        }
    }

    // Removes `folder` when nothing is left in it; a drive or share root,
    // or a folder holding anything, stays.
    void FolderIfEmpty(const std::string& folder) {
        DWORD attributes = GetFileAttributesA(folder.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return;
        if (FoldersAlong(folder).empty()) {
            win::Log(folder + "：是根目录，保留");
            return;
        }
        if (IsShellFolder(folder)) {
            win::Log(folder + "：是系统文件夹，保留");
            return;
        }
        // RemoveDirectoryA takes empty folders only: nothing in it is ever lost.
        if (RemoveDirectoryA(folder.c_str())) {
            win::Log("已删除文件夹 " + folder);
            result.removed.push_back(folder);
            return;
        }
        DWORD error = GetLastError();
        if (error == ERROR_DIR_NOT_EMPTY || HasEntries(folder)) {
            win::Log(folder + "：文件夹不为空，保留");
            return;
        }
        Fail(folder, "无法删除文件夹，错误 " + win::ErrorCode(error));
    }

private:
    void Fail(const std::string& path, const std::string& why) {
        win::Log(text::Concat(path, "：", why));
        result.failed.push_back(path);
    }

    void DeleteOurFile(const std::string& path) {
        // Read-only does not keep a file of ours; whatever else keeps it, the
        // attribute is put back.
        DWORD attributes = GetFileAttributesA(path.c_str());
        bool readOnly = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
        if (readOnly) SetFileAttributesA(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
        if (DeleteFileA(path.c_str())) {
            win::Log("已删除 " + path);
            result.removed.push_back(path);
            return;
        }
        DWORD error = GetLastError();
        if (readOnly) SetFileAttributesA(path.c_str(), attributes);
        Fail(path, "无法删除，错误 " + win::ErrorCode(error));
    }

    static bool HasEntries(const std::string& folder) {
        WIN32_FIND_DATAA data;
        handles::UniqueFind find(FindFirstFileA((folder + "*").c_str(), &data));
        if (!find) return false;
        do {
            const std::string name = data.cFileName;
            if (name != "." && name != "..") return true;
        } while (FindNextFileA(find.get(), &data));
        return false;
    }

    std::vector<std::string> installFolders_;
};

}  // namespace

Removal RemoveInstallation(const std::vector<std::string>& knownFolders) {
    Remover remover;
    for (FolderScope scope : kScopes) {
        const bool allUsers = scope == FolderScope::AllUsers;
        const std::string desktop = DesktopFolder(scope);
        win::Log(text::Concat(allUsers ? "所有用户的桌面：" : "桌面：", desktop));
        if (!desktop.empty())
            for (const char* name : kShortcutFiles) remover.Shortcut(desktop + name);
    }
    for (FolderScope scope : kScopes) {
        const std::string programs = ProgramsFolder(scope);
        if (programs.empty()) continue;
        const std::string folder = programs + kProductFolderSlash;
        DWORD attributes = GetFileAttributesA(folder.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        win::Log("开始菜单文件夹：" + folder);
        for (const char* name : kShortcutFiles) remover.Shortcut(folder + name);
        remover.FolderIfEmpty(folder);
    }
    for (const std::string& folder : knownFolders) remover.AddInstallFolder(folder);
    remover.InstallFolders();
    const long long removed = static_cast<long long>(remover.result.removed.size());
    const long long failed = static_cast<long long>(remover.result.failed.size());
    win::Log(text::Concat("删除结束：已删除 ", text::FromInt(removed), " 项，未能删除 ", text::FromInt(failed), " 项"));
    return remover.result;
}

}  // namespace install
