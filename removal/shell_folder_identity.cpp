#include "removal/shell_folder_identity.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "product/paths.h"
#include "win/handles.h"
#include "win/registry_text.h"
#include "win/file_names.h"
#include "win/system_info.h"

namespace install {
namespace {

constexpr wchar_t kProfileList[] = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";
constexpr wchar_t kUserShellFolders[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
// Spelled out here rather than taken from uuid.lib, which the program does
// not link.
constexpr CLSID kKnownFolderManager = {0x4df0c730, 0xdf9d, 0x4ae3, {0x91, 0x53, 0xaa, 0x6b, 0x82, 0xe9, 0x79, 0x5a}};
constexpr IID kIKnownFolderManager = {0x8be2d872, 0x86aa, 0x4d47, {0xb7, 0x76, 0x32, 0xcc, 0xa4, 0x0c, 0x70, 0x18}};
constexpr KNOWNFOLDERID kProfileFolder = {0x5e6c858f, 0x0e22, 0x4760, {0x9a, 0xfe, 0xea, 0x33, 0x17, 0xb6, 0x71, 0x73}};

// A value as stored: another user's %USERPROFILE% is theirs to expand.
std::wstring ReadText(HKEY key, const wchar_t* subkey, const wchar_t* name) {
    return win::ReadRegistryText(key, subkey, name, win::RegistryText::AsStored);
}

// Shares out `count` pieces of work to up to kWorkers threads at once, the
// calling thread among them, and returns once all are done: each thread runs
// `share`, which takes pieces with Take until none is left. Under Wine each
// question to the shell or the file system mostly waits (for the server,
// for the shell's bookkeeping), and a few threads answer in half the time.
constexpr int kWorkers = 4;

struct Spread {
    int count = 0;
    void (*share)(Spread& spread) = nullptr;
    void* context = nullptr;
    LONG next = 0;
    // The next piece, or -1 when all are taken.
    int Take() {
        const LONG index = InterlockedIncrement(&next) - 1;
        return index < count ? static_cast<int>(index) : -1;
    }
};

void RunShare(Spread& spread) {
    // The shell's objects on every thread, the calling one's apartment
    // whatever it is.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    spread.share(spread);
    if (SUCCEEDED(com)) CoUninitialize();
}

DWORD WINAPI SpreadWorker(void* parameter) {
    RunShare(*static_cast<Spread*>(parameter));
    return 0;
}

void InParallel(Spread& spread) {
    HANDLE threads[kWorkers - 1] = {};
    int started = 0;
    for (; started < kWorkers - 1 && started + 1 < spread.count; ++started) {
        threads[started] = CreateThread(nullptr, 0, SpreadWorker, &spread, 0, nullptr);
        if (!threads[started]) break;  // the threads there are do it all
    }
    RunShare(spread);
    if (started > 0) WaitForMultipleObjects(static_cast<DWORD>(started), threads, TRUE, INFINITE);
    for (int i = 0; i < started; ++i) CloseHandle(threads[i]);
}

// The path of each known folder the shell registers, for the current user,
// in the manager's order.
std::vector<std::wstring> KnownFolderPaths(std::wstring* profile) {
    std::vector<std::wstring> found;
    struct Asked {
        KNOWNFOLDERID* ids = nullptr;
        std::vector<std::wstring> paths;  // by index; empty: none
    } asked;
    UINT count = 0;
    {
        handles::ComPtr<IKnownFolderManager> manager;
        if (FAILED(CoCreateInstance(kKnownFolderManager, nullptr, CLSCTX_INPROC_SERVER, kIKnownFolderManager,
                                    manager.put_void())) ||
            FAILED(manager->GetFolderIds(&asked.ids, &count)))
            return found;
    }
    handles::UniqueCoTaskMem idsOwner(asked.ids);
    asked.paths.resize(count);
    Spread spread;
    spread.count = static_cast<int>(count);
    spread.context = &asked;
    spread.share = [](Spread& spread) {
        auto& a = *static_cast<Asked*>(spread.context);
        handles::ComPtr<IKnownFolderManager> manager;
        if (FAILED(CoCreateInstance(kKnownFolderManager, nullptr, CLSCTX_INPROC_SERVER, kIKnownFolderManager,
                                    manager.put_void())))
            manager.reset();
        for (int i; (i = spread.Take()) >= 0;) {
            handles::ComPtr<IKnownFolder> folder;
            PWSTR path = nullptr;
            if (!manager || FAILED(manager->GetFolder(a.ids[i], folder.put())) ||
                FAILED(folder->GetPath(KF_FLAG_DONT_VERIFY, &path)) || !path)
                continue;
            handles::UniqueCoTaskMem pathOwner(path);
            a.paths[i] = paths::WithoutFinalBackslash(path);
        }
    };
    InParallel(spread);
    for (UINT i = 0; i < count; ++i) {
        if (asked.paths[i].empty()) continue;
        found.push_back(std::move(asked.paths[i]));
        if (IsEqualGUID(asked.ids[i], kProfileFolder)) *profile = found.back();
    }
    return found;
}

struct Profile {
    std::wstring sid;  // empty for the default and the public profile
    std::wstring folder;
};

// Every profile folder the machine lists, with the default and public
// ones, and the folder that holds them.
std::vector<Profile> Profiles(std::wstring* profilesFolder) {
    std::vector<Profile> profiles;
    *profilesFolder =
        paths::WithoutFinalBackslash(win::ExpandEnvironment(ReadText(HKEY_LOCAL_MACHINE, kProfileList, L"ProfilesDirectory")));
    for (const wchar_t* name : {L"Default", L"Public"}) {
        std::wstring folder = win::ExpandEnvironment(ReadText(HKEY_LOCAL_MACHINE, kProfileList, name));
        if (!folder.empty()) profiles.push_back({L"", paths::WithoutFinalBackslash(folder)});
    }
    handles::UniqueKey list;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kProfileList, 0, KEY_READ | KEY_WOW64_64KEY, list.put()) != ERROR_SUCCESS)
        return profiles;
    for (DWORD index = 0;; ++index) {
        wchar_t sid[256];
        DWORD length = ARRAYSIZE(sid);
        LSTATUS status = RegEnumKeyExW(list.get(), index, sid, &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS) break;
        if (status != ERROR_SUCCESS) continue;
        std::wstring folder = win::ExpandEnvironment(ReadText(list.get(), sid, L"ProfileImagePath"));
        if (!folder.empty()) profiles.push_back({sid, paths::WithoutFinalBackslash(folder)});
    }
    return profiles;
}

// The folders a profile whose hive is loaded (a user signed in, or a
// service) has moved elsewhere.
std::vector<std::wstring> RedirectedFolders(const Profile& profile) {
    std::vector<std::wstring> found;
    handles::UniqueKey key;
    const std::wstring subkey = profile.sid + L"\\" + kUserShellFolders;
    if (profile.sid.empty() || RegOpenKeyExW(HKEY_USERS, subkey.c_str(), 0, KEY_READ, key.put()) != ERROR_SUCCESS)
        return found;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        DWORD length = ARRAYSIZE(name);
        LSTATUS status = RegEnumValueW(key.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS) break;
        if (status != ERROR_SUCCESS) continue;
        std::wstring value = ReadText(key.get(), nullptr, name);
        // %USERPROFILE% is that user's, not ours.
        if (value.rfind(L"%USERPROFILE%", 0) == 0) value = profile.folder + value.substr(13);
        value = win::ExpandEnvironment(value);
        if (!value.empty()) found.push_back(paths::WithoutFinalBackslash(value));
    }
    return found;
}

std::wstring TempFolder() {
    wchar_t temp[MAX_PATH + 1];
    DWORD length = GetTempPathW(ARRAYSIZE(temp), temp);
    return length > 0 && length < ARRAYSIZE(temp) ? paths::WithoutFinalBackslash(temp) : std::wstring();
}

std::wstring WindowsTemp() {
    wchar_t windows[MAX_PATH];
    UINT length = GetSystemWindowsDirectoryW(windows, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(windows) + L"\\Temp" : std::wstring();
}

}  // namespace

ShellFolders ShellFolders::Collect() {
    ShellFolders folders;
    std::wstring ownProfile, profilesFolder;
    const std::vector<std::wstring> known = KnownFolderPaths(&ownProfile);
    for (const std::wstring& path : known) folders.Add(path);
    const std::vector<Profile> profiles = Profiles(&profilesFolder);
    folders.Add(profilesFolder);
    for (const Profile& profile : profiles) {
        folders.Add(profile.folder);
        // Our own folders' places below our profile, below each other one.
        for (const std::wstring& path : known)
            if (!ownProfile.empty() && path.size() > ownProfile.size() + 1 &&
                paths::SamePathText(std::wstring_view(path).substr(0, ownProfile.size() + 1), ownProfile + L"\\"))
                folders.Add(profile.folder + path.substr(ownProfile.size()));
        for (const std::wstring& path : RedirectedFolders(profile)) folders.Add(path);
    }
    folders.Add(TempFolder());
    folders.Add(WindowsTemp());
    folders.Identify();
    return folders;
}

void ShellFolders::Add(const std::wstring& path) {
    if (path.empty()) return;
    for (const std::wstring& known : paths_)
        if (paths::SamePathText(known, path)) return;
    paths_.push_back(path);
}

void ShellFolders::Identify() {
    // Each drive is asked here, once, whether it is local; the threads then
    // only read the answers.
    std::vector<char> local(paths_.size());
    for (size_t i = 0; i < paths_.size(); ++i) local[i] = OnLocalDrive(paths_[i]);
    struct Asked {
        const std::vector<std::wstring>& paths;
        const std::vector<char>& local;
        std::vector<std::optional<win::FileId>> ids;
    } asked{paths_, local, std::vector<std::optional<win::FileId>>(paths_.size())};
    Spread spread;
    spread.count = static_cast<int>(paths_.size());
    spread.context = &asked;
    spread.share = [](Spread& spread) {
        auto& a = *static_cast<Asked*>(spread.context);
        for (int i; (i = spread.Take()) >= 0;)
            if (a.local[i]) a.ids[i] = win::IdOnLocalDrive(a.paths[i]);
    };
    InParallel(spread);
    // One that is on a server or cannot be opened counts by its spelling.
    for (const std::optional<win::FileId>& id : asked.ids)
        if (id) ids_.push_back(*id);
}

bool ShellFolders::OnLocalDrive(const std::wstring& path) const {
    const paths::PathKind kind = paths::ClassifyPath(path);
    if (kind != paths::PathKind::Local && kind != paths::PathKind::DriveRoot) return false;
    signed char& local = localDrives_[static_cast<size_t>((path[0] | 0x20) - L'a')];
    if (local == 0) local = win::IsLocalDrive(path[0]) ? 1 : -1;
    return local > 0;
}

std::optional<win::FileId> ShellFolders::IdOf(const std::wstring& path) const {
    return OnLocalDrive(path) ? win::IdOnLocalDrive(path) : std::nullopt;
}

bool ShellFolders::IsShellFolder(const std::wstring& path) const {
    std::optional<std::wstring> full = win::FullPathOf(path);
    if (!full) return false;
    const std::wstring spelled = paths::WithoutFinalBackslash(*full);
    for (const std::wstring& known : paths_)
        if (paths::SamePathText(known, spelled)) return true;
    std::optional<win::FileId> id = IdOf(spelled);
    if (!id) return false;
    for (const win::FileId& known : ids_)
        if (known == *id) return true;
    return false;
}

}  // namespace install
