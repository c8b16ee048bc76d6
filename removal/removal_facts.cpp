#include "removal/removal_facts.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "product/paths.h"
#include "win/dll_safety.h"
#include "win/file_kind.h"
#include "win/file_identity.h"
#include "win/handles.h"
#include "win/proc_address.h"
#include "win/file_names.h"
#include "win/system_info.h"

namespace install {
namespace {

constexpr DWORD kTextBuffer = 32768;
// Spelled out here rather than taken from uuid.lib, which the program does
// not link.
constexpr CLSID kShellLink = {0x00021401, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr IID kIShellLinkW = {0x000214f9, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr IID kIPersistFile = {0x0000010b, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// The path an item list names, as Explorer resolves it; shell32 from the
// system folder at first use, never through a search.
std::wstring PathOfItemList(PCIDLIST_ABSOLUTE items) {
    static HMODULE shell32 = LoadSystemLibrary(L"shell32.dll").release();  // kept for the process's life
    static auto longPath =
        ProcAddress<BOOL(WINAPI*)(PCIDLIST_ABSOLUTE, LPWSTR, DWORD, int)>(shell32, "SHGetPathFromIDListEx");
    static auto shortPath = ProcAddress<BOOL(WINAPI*)(PCIDLIST_ABSOLUTE, LPWSTR)>(shell32, "SHGetPathFromIDListW");
    std::wstring path(kTextBuffer, L'\0');
    const bool found = items && (longPath ? longPath(items, path.data(), kTextBuffer, 0)
                                          : shortPath && shortPath(items, path.data()));
    if (!found) return {};
    path.resize(wcsnlen(path.c_str(), path.size()));
    return path;
}

// Whether the system names the open file by `path` (case aside): a Unix
// symbolic link under Wine resolves elsewhere and shows no reparse point.
bool IsNamedSo(HANDLE file, const std::wstring& path) {
    std::wstring final(kTextBuffer, L'\0');
    DWORD length = GetFinalPathNameByHandleW(file, final.data(), kTextBuffer, FILE_NAME_NORMALIZED);
    if (length == 0 || length >= kTextBuffer) return false;
    final.resize(length);
    if (final.rfind(L"\\\\?\\", 0) == 0) final.erase(0, 4);
    std::optional<std::wstring> full = win::FullPathOf(paths::WithoutFinalBackslash(path));
    return full && win::SameName(final, *full);
}

}  // namespace

// Every path here came from outside (a record, a shortcut, the search):
// the file system is asked through the native view of it, and the name the
// system gives the open file is compared with the path as it was read.
Presence PresenceAt(const std::wstring& path) {
    const std::wstring native = win::NativeFileSystemPath(path);
    const DWORD attributes = GetFileAttributesW(native.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? Presence::Missing
                                                                              : Presence::Unreadable;
    }
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) || win::HasLinkAlong(native)) return Presence::Link;
    handles::UniqueFile file(CreateFileW(native.c_str(), FILE_READ_ATTRIBUTES,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                         FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    BY_HANDLE_FILE_INFORMATION info;
    if (!file || !GetFileInformationByHandle(file.get(), &info)) return Presence::Unreadable;
    const bool folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // A file with more than one name is judged by its content like any
    // other: deleting our name leaves the others, and their data, alone.
    if (!IsNamedSo(file.get(), path)) return Presence::Link;
    return folder ? Presence::Folder : Presence::File;
}

ShortcutReading ReadShortcut(const std::wstring& path, const std::wstring& recordedTarget,
                             const std::string& productIcon) {
    ShortcutReading reading;
    reading.presence = PresenceAt(path);
    if (reading.presence != Presence::File) return reading;
    // Held open by another program without sharing, it cannot be read now:
    // not known to be someone else's, so not to be passed over as such.
    if (!handles::UniqueFile(CreateFileW(win::NativeFileSystemPath(path).c_str(), GENERIC_READ,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))) {
        reading.presence = Presence::Unreadable;
        return reading;
    }
    handles::ComPtr<IShellLinkW> link;
    handles::ComPtr<IPersistFile> file;
    if (FAILED(CoCreateInstance(kShellLink, nullptr, CLSCTX_INPROC_SERVER, kIShellLinkW, link.put_void())) ||
        FAILED(link->QueryInterface(kIPersistFile, file.put_void())) || FAILED(file->Load(path.c_str(), STGM_READ)))
        return reading;
    reading.loaded = true;
    PIDLIST_ABSOLUTE items = nullptr;
    if (SUCCEEDED(link->GetIDList(&items)) && items) {
        handles::UniqueCoTaskMem owner(items);
        const std::wstring target = PathOfItemList(items);
        reading.targetIsRecorded = !recordedTarget.empty() && !target.empty() && win::SameName(target, recordedTarget);
    }
    std::wstring text(kTextBuffer, L'\0');
    if (SUCCEEDED(link->GetArguments(text.data(), kTextBuffer))) reading.arguments = text.c_str();
    int index = 0;
    text.assign(kTextBuffer, L'\0');
    if (SUCCEEDED(link->GetIconLocation(text.data(), kTextBuffer, &index))) reading.iconFile = text.c_str();
    if (MayReadIcon(reading.iconFile))
        reading.iconIsProductIcon = ReadIconFile(reading.iconFile, productIcon).holdsProductIcon;
    return reading;
}

IconReading ReadIconFile(const std::wstring& path, const std::string& productIcon) {
    IconReading reading;
    reading.presence = PresenceAt(path);
    if (reading.presence != Presence::File || productIcon.empty()) return reading;
    handles::UniqueFile file(CreateFileW(win::NativeFileSystemPath(path).c_str(), GENERIC_READ,
                                         FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                         FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    // Held open by another program without sharing: not known to be
    // someone else's, so not to be passed over as such (a retry may take it).
    if (!file) {
        reading.presence = Presence::Unreadable;
        return reading;
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart != static_cast<LONGLONG>(productIcon.size()))
        return reading;
    std::string bytes(productIcon.size(), '\0');
    DWORD read = 0;
    reading.holdsProductIcon = ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) &&
                               read == bytes.size() && bytes == productIcon;
    return reading;
}

FolderReading ReadFolder(const std::wstring& folder, const ShellFolders& shellFolders) {
    FolderReading reading;
    reading.presence = PresenceAt(folder);
    reading.shellFolder = shellFolders.IsShellFolder(folder);
    if (reading.presence != Presence::Folder) return reading;
    WIN32_FIND_DATAW data;
    const std::wstring native = win::NativeFileSystemPath(folder);
    reading.identity = win::IdentityText(native);
    handles::UniqueFind find(FindFirstFileW((native + (win::EndsWithBackslash(native) ? L"*" : L"\\*")).c_str(), &data));
    reading.empty = true;
    if (!find) return reading;
    do {
        const std::wstring name = data.cFileName;
        if (name != L"." && name != L"..") reading.empty = false;
    } while (reading.empty && FindNextFileW(find.get(), &data));
    return reading;
}

bool HoldsOnly(const std::wstring& folder, const std::vector<std::wstring>& names) {
    WIN32_FIND_DATAW data;
    const std::wstring native = win::NativeFileSystemPath(folder);
    handles::UniqueFind find(FindFirstFileW((native + (win::EndsWithBackslash(native) ? L"*" : L"\\*")).c_str(), &data));
    if (!find) return false;
    bool any = false;
    do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        bool ours = !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
        bool named = false;
        for (const std::wstring& n : names) named = named || win::SameName(name, n);
        if (!ours || !named) return false;
        any = true;
    } while (FindNextFileW(find.get(), &data));
    return any;
}

}  // namespace install
