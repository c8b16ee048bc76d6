// Files, folders and links planted by the Win32 tests of the checked writer.
// Under Wine a link an attacker plants is a Unix symbolic link (Wine makes
// none itself: its CreateSymbolicLinkW reports success and makes nothing),
// and links are planted, mounts made and trees removed with Unix commands
// run through Wine's own spawn. On Windows the same helpers use
// CreateSymbolicLinkW.
#pragma once

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace planted {

using UnixSpawn = LONG(__cdecl*)(char* const argv[], int wait);
using UnixFileName = char*(__cdecl*)(const wchar_t* dosName);

inline UnixSpawn Spawn() {
    return reinterpret_cast<UnixSpawn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "__wine_unix_spawnvp")));
}

inline bool UnderWine() { return Spawn() != nullptr; }

// The Unix name of a Windows path (Wine only; empty elsewhere).
inline std::string UnixName(const std::wstring& path) {
    auto convert = reinterpret_cast<UnixFileName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!convert) return {};
    char* name = convert(path.c_str());
    if (!name) return {};
    std::string out = name;
    HeapFree(GetProcessHeap(), 0, name);
    return out;
}

// Runs a Unix command and waits for it; true when Wine reports success.
inline bool RunUnix(std::vector<std::string> args) {
    UnixSpawn spawn = Spawn();
    if (!spawn) return false;
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return spawn(argv.data(), 1) == 0;
}

inline bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A symbolic link at `link` to `target` (which need not exist).
inline bool PlantSymlink(const std::wstring& link, const std::wstring& target, bool folder = false) {
    if (UnderWine()) {
        std::string from = UnixName(target), at = UnixName(link);
        return !from.empty() && !at.empty() && RunUnix({"/bin/ln", "-s", from, at});
    }
    DWORD flags = (folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) | 0x2;  // ALLOW_UNPRIVILEGED_CREATE
    return CreateSymbolicLinkW(link.c_str(), target.c_str(), flags) != 0;
}

// Removes a folder and everything in it without following a link: Wine
// deletes a link's target when asked to delete the link.
inline void RemoveTree(const std::wstring& folder) {
    if (UnderWine()) {
        std::string unix = UnixName(folder);
        if (!unix.empty() && unix != "/") RunUnix({"/bin/rm", "-rf", "--one-file-system", unix});
        return;
    }
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = data.cFileName;
            if (name == L"." || name == L"..") continue;
            std::wstring path = folder + L"\\" + name;
            bool isFolder = data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
            bool isLink = data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT;
            if (isFolder && !isLink) RemoveTree(path);
            else if (isFolder) RemoveDirectoryW(path.c_str());
            else DeleteFileW(path.c_str());
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
    RemoveDirectoryW(folder.c_str());
}

inline bool WriteBytes(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
              written == bytes.size();
    CloseHandle(file);
    return ok;
}

// A drive path in the form that opens past MAX_PATH.
inline std::wstring AnyLength(const std::wstring& path) {
    return path.size() > 2 && path[1] == L':' ? L"\\\\?\\" + path : path;
}

// The bytes at `path` (through any link), or "<missing>".
inline std::string ReadBytes(const std::wstring& path) {
    HANDLE file = CreateFileW(AnyLength(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "<missing>";
    std::string bytes;
    char buffer[65536];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.append(buffer, read);
    CloseHandle(file);
    return bytes;
}

// The number of names of the file at `path` (0: none there).
inline DWORD LinkCount(const std::wstring& path) {
    HANDLE file = CreateFileW(AnyLength(path).c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    BY_HANDLE_FILE_INFORMATION info = {};
    GetFileInformationByHandle(file, &info);
    CloseHandle(file);
    return info.nNumberOfLinks;
}

// The names in a folder, sorted, without "." and "..".
inline std::vector<std::wstring> Names(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        std::wstring name = data.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    std::sort(names.begin(), names.end());
    return names;
}

inline std::string Narrow(const std::wstring& text) {
    int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(length > 0 ? length : 0), '\0');
    if (length > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), length, nullptr, nullptr);
    return out;
}

// A folder of its own under C:\ for one test, removed with everything in it.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::wstring& name)
        : path_(L"C:\\" + name + L"-" + std::to_wstring(GetCurrentProcessId())) {
        RemoveTree(path_);
        CreateDirectoryW(path_.c_str(), nullptr);
    }
    ~ScratchFolder() { RemoveTree(path_); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::wstring& path() const { return path_; }
    std::wstring operator/(const std::wstring& name) const { return path_ + L"\\" + name; }

private:
    std::wstring path_;
};

}  // namespace planted
