// Files, folders and shortcuts as the Win32 tests make and read them back:
// whether a path is there, a file's bytes, a folder of a test's own that is
// removed with everything in it, and a shortcut's fields as the shell reads
// them.
//
// Removing a tree never follows a link. Wine deletes a link's target when
// asked to delete the link, and a Unix symbolic link shows no reparse
// attribute there, so under Wine a tree goes with Unix's own rm, run through
// Wine's spawn; on Windows a walk that leaves reparse points' targets alone.
#pragma once

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "win/handles.h"

namespace files {

// Wine's Unix side (present under Wine only).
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

inline bool IsFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A drive path in the form that opens past MAX_PATH.
inline std::wstring AnyLength(const std::wstring& path) {
    return path.size() > 2 && path[1] == L':' ? L"\\\\?\\" + path : path;
}

// Every byte of the file at `path` (through any link), read sharing
// everything, since the program holds its files with delete access; what
// went wrong when it cannot be opened, which no test's bytes look like.
inline std::string ReadBytes(const std::wstring& path) {
    handles::UniqueFile file(CreateFileW(AnyLength(path).c_str(), GENERIC_READ,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return "(cannot open: error " + std::to_string(GetLastError()) + ")";
    std::string bytes;
    char buffer[65536];
    DWORD read = 0;
    while (ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.append(buffer, read);
    return bytes;
}

// A file at `path` holding exactly `bytes`, in place of whatever file was there.
inline bool WriteBytes(const std::wstring& path, std::string_view bytes) {
    handles::UniqueFile file(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    return file && WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

// The names in a folder (with or without its final "\"), sorted by UTF-16
// unit, without "." and "..".
inline std::vector<std::wstring> Names(std::wstring folder) {
    if (!folder.empty() && folder.back() == L'\\') folder.pop_back();
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    handles::UniqueFind find(FindFirstFileW((folder + L"\\*").c_str(), &data));
    if (!find) return names;
    do {
        std::wstring name = data.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(find.get(), &data));
    std::sort(names.begin(), names.end());
    return names;
}

// The names in `folder`, each followed by "|" (for comparing with one
// text); "(none)" when the folder is not there.
inline std::wstring NameList(const std::wstring& folder) {
    if (!IsFolder(folder)) return L"(none)";
    std::wstring joined;
    for (const std::wstring& name : Names(folder)) joined += name + L"|";
    return joined;
}

// Removes a folder (or a file) and everything in it without following a link.
inline void RemoveTree(std::wstring folder) {
    if (!folder.empty() && folder.back() == L'\\') folder.pop_back();
    if (folder.size() < 3) return;  // never a drive's root
    if (UnderWine()) {
        const std::string unix = UnixName(folder);
        if (!unix.empty() && unix != "/") RunUnix({"/bin/rm", "-rf", "--one-file-system", unix});
        return;
    }
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    SetFileAttributesW(folder.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        DeleteFileW(folder.c_str());
        return;
    }
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        for (const std::wstring& name : Names(folder)) RemoveTree(folder + L"\\" + name);
    RemoveDirectoryW(folder.c_str());
}

// A folder of one test's own, made under `parent` (the temporary folder
// unless given) with a name no other run holds: `label`, this process's id
// and a number. Wine hands out the same process ids run after run, so a
// name that a killed run left behind is passed over, never reused. Removed
// with everything in it at the end.
class TempFolder {
public:
    explicit TempFolder(std::wstring_view label = L"HelanTest", std::wstring parent = {}) {
        if (parent.empty()) {
            wchar_t temp[MAX_PATH] = {};
            const DWORD length = GetTempPathW(MAX_PATH, temp);
            if (length > 0 && length < MAX_PATH) parent.assign(temp, length);
        }
        if (!parent.empty() && parent.back() != L'\\') parent += L'\\';
        const std::wstring stem = parent + std::wstring(label) + L"-" + std::to_wstring(GetCurrentProcessId()) + L"-";
        for (int n = 0; n < 1000 && !parent.empty(); ++n) {
            const std::wstring candidate = stem + std::to_wstring(n);
            if (CreateDirectoryW(candidate.c_str(), nullptr)) {
                path_ = candidate;
                return;
            }
            if (GetLastError() != ERROR_ALREADY_EXISTS) break;
        }
        ADD_FAILURE() << "cannot make a folder of this test's own as " << stem << "N: error " << GetLastError();
        path_ = stem + L"unmade";
    }
    ~TempFolder() { RemoveTree(path_); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Without a final "\".
    const std::wstring& path() const { return path_; }
    // With its final "\", as the program writes its folders.
    std::wstring withBackslash() const { return path_ + L"\\"; }
    std::wstring operator/(std::wstring_view name) const { return path_ + L"\\" + std::wstring(name); }

private:
    std::wstring path_;
};

// A shortcut's fields as the shell reads them from the file. Each starts as a
// sentinel, so that a field the reader never filled shows.
inline constexpr wchar_t kUnread[] = L"#sentinel#";
inline constexpr int kUnreadNumber = -12345;

struct Shortcut {
    std::wstring target = kUnread;  // as the shell resolves it, through the item list
    std::wstring arguments = kUnread;
    std::wstring workingDirectory = kUnread;
    std::wstring iconPath = kUnread;
    int iconIndex = kUnreadNumber;
    std::wstring description = kUnread;
    WORD hotkey = 0xFFFF;  // as GetHotkey gives it
};

inline std::string Hex(HRESULT hr) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%08lX", static_cast<unsigned long>(hr));
    return buffer;
}

// Loads the shortcut at `path` into a fresh IShellLinkW (COM started by the
// caller) and reads every field; a failing call is named with its HRESULT.
// The target comes from the item list: the link's own path field may hold
// an ANSI copy only (Wine keeps no other), where the item list holds the
// exact name, as Explorer resolves it.
inline ::testing::AssertionResult ReadShortcut(const std::wstring& path, Shortcut* shortcut) {
    handles::ComPtr<IShellLinkW> link;
    HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.put_void());
    if (FAILED(hr)) return ::testing::AssertionFailure() << "CoCreateInstance(ShellLink) " << Hex(hr);
    handles::ComPtr<IPersistFile> file;
    hr = link.As(&file);
    if (FAILED(hr)) return ::testing::AssertionFailure() << "QueryInterface(IPersistFile) " << Hex(hr);
    hr = file->Load(path.c_str(), STGM_READ);
    if (FAILED(hr)) return ::testing::AssertionFailure() << "IPersistFile::Load(" << path << ") " << Hex(hr);

    // Each field is read into a buffer pre-filled with the sentinel, so that
    // a call that leaves it alone shows.
    wchar_t buffer[INFOTIPSIZE];
    auto read = [&](const char* what, auto call, std::wstring* out) -> ::testing::AssertionResult {
        lstrcpynW(buffer, kUnread, INFOTIPSIZE);
        const HRESULT result = call();
        if (FAILED(result)) return ::testing::AssertionFailure() << what << " " << Hex(result);
        *out = buffer;
        return ::testing::AssertionSuccess();
    };
    // The item list, or the path field where the target makes none.
    auto target = [&] {
        PIDLIST_ABSOLUTE item = nullptr;
        const bool resolved = SUCCEEDED(link->GetIDList(&item)) && item && SHGetPathFromIDListW(item, buffer);
        CoTaskMemFree(item);
        return resolved ? S_OK : link->GetPath(buffer, MAX_PATH, nullptr, SLGP_RAWPATH);
    };
    ::testing::AssertionResult ok = ::testing::AssertionSuccess();
    if (!(ok = read("GetIDList + SHGetPathFromIDListW", target, &shortcut->target))) return ok;
    if (!(ok = read("GetArguments", [&] { return link->GetArguments(buffer, INFOTIPSIZE); }, &shortcut->arguments)))
        return ok;
    if (!(ok = read("GetWorkingDirectory", [&] { return link->GetWorkingDirectory(buffer, MAX_PATH); },
                    &shortcut->workingDirectory)))
        return ok;
    if (!(ok = read("GetIconLocation", [&] { return link->GetIconLocation(buffer, MAX_PATH, &shortcut->iconIndex); },
                    &shortcut->iconPath)))
        return ok;
    if (!(ok = read("GetDescription", [&] { return link->GetDescription(buffer, INFOTIPSIZE); },
                    &shortcut->description)))
        return ok;
    if (const HRESULT result = link->GetHotkey(&shortcut->hotkey); FAILED(result))
        return ::testing::AssertionFailure() << "GetHotkey " << Hex(result);
    return ::testing::AssertionSuccess();
}

}  // namespace files
