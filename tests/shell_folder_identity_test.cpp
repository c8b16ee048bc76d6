// Shell folders told by what they are, whatever the spelling: "..", 8.3
// short names, a drive letter that stands for the profile, case, a final
// backslash; for this user and for another profile of the machine.
#include "removal/shell_folder_identity.h"
#include "win/file_identity.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/wide.h"

namespace {

using files::IsFolder;
using install::ShellFolders;

// KF_FLAG_DONT_VERIFY gives the path even when the folder is not on disk, so callers that need the
// folder itself check with IsFolder first. Empty when the lookup fails.
std::wstring KnownFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    std::wstring result;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, nullptr, &path))) result = path;
    // Freed after a failure too; CoTaskMemFree accepts null.
    CoTaskMemFree(path);
    return result;
}

std::wstring Upper(std::wstring text) {
    CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

// Asks the file system, so the path must exist; otherwise the result is empty.
std::wstring ShortName(const std::wstring& path) {
    wchar_t buffer[MAX_PATH];
    DWORD length = GetShortPathNameW(path.c_str(), buffer, MAX_PATH);
    // On success the length leaves out the terminator; when the buffer is too small it is the size
    // needed, which is MAX_PATH or more and gives an empty result here.
    return length > 0 && length < MAX_PATH ? std::wstring(buffer, length) : std::wstring();
}

// Without the final backslash: C:\Windows gives "C:", so callers put a backslash between this and
// whatever they append.
std::wstring Parent(const std::wstring& path) { return path.substr(0, path.rfind(L'\\')); }

std::wstring Name(const std::wstring& path) { return path.substr(path.rfind(L'\\') + 1); }

// Gathers the shell folders once for the whole suite, and its tests only read them. The set is
// therefore also a picture of the machine before FoldersOfAnotherProfile lists its extra profile.
class ShellFolderIdentity : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // S_FALSE, for a thread already initialised, counts as success and needs its own
        // CoUninitialize as well.
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        folders_ = new ShellFolders(ShellFolders::Collect());
    }
    static void TearDownTestSuite() {
        // Undone in the reverse order of the set-up, the folders released while COM is still
        // initialised.
        delete folders_;
        CoUninitialize();
    }
    static ShellFolders* folders_;
};
ShellFolders* ShellFolderIdentity::folders_ = nullptr;

const KNOWNFOLDERID* const kNamed[] = {
    &FOLDERID_Desktop,        &FOLDERID_Documents,    &FOLDERID_Downloads,        &FOLDERID_Music,
    &FOLDERID_Pictures,       &FOLDERID_Videos,       &FOLDERID_StartMenu,        &FOLDERID_Programs,
    &FOLDERID_Startup,        &FOLDERID_Favorites,    &FOLDERID_Templates,        &FOLDERID_Profile,
    &FOLDERID_RoamingAppData, &FOLDERID_LocalAppData, &FOLDERID_Public,           &FOLDERID_PublicDesktop,
    &FOLDERID_PublicDocuments, &FOLDERID_CommonStartMenu, &FOLDERID_CommonPrograms, &FOLDERID_ProgramData,
    &FOLDERID_Windows,        &FOLDERID_System,       &FOLDERID_ProgramFiles,     &FOLDERID_ProgramFilesX86,
    &FOLDERID_UserProfiles,   &FOLDERID_Fonts,
};

TEST_F(ShellFolderIdentity, EveryKnownFolderWhateverTheSpelling) {
    ASSERT_GT(folders_->Paths().size(), 40u) << "too few known folders gathered";
    int spellings = 0;
    for (const KNOWNFOLDERID* id : kNamed) {
        const std::wstring path = KnownFolder(*id);
        SCOPED_TRACE(Narrow(path));
        ASSERT_FALSE(path.empty());
        std::vector<std::wstring> spelled = {path, path + L"\\", Upper(path),
                                             Parent(path) + L"\\nothing\\..\\" + Name(path),
                                             Parent(path) + L"\\.\\" + Name(path) + L"\\.", path + L". "};
        // The next spellings open the folder: it must be there.
        if (IsFolder(path)) {
            const std::wstring shortName = ShortName(path);
            EXPECT_FALSE(shortName.empty());
            spelled.push_back(shortName);
            spelled.push_back(Upper(shortName));
        }
        for (const std::wstring& spelling : spelled) {
            SCOPED_TRACE(Narrow(spelling));
            EXPECT_TRUE(folders_->IsShellFolder(spelling));
            ++spellings;
        }
    }
    EXPECT_GT(spellings, 150);
}

// /D=X:\Documents where X: stands for the profile folder.
TEST_F(ShellFolderIdentity, ADriveLetterThatStandsForTheProfile) {
    const char* alias = std::getenv("HELAN_ALIAS_DRIVE");
    if (!alias || std::strlen(alias) != 2) GTEST_SKIP() << "no drive letter stands for the profile (HELAN_ALIAS_DRIVE)";
    const std::wstring drive(alias, alias + 2);
    const std::wstring profile = KnownFolder(FOLDERID_Profile);
    const KNOWNFOLDERID* const below[] = {&FOLDERID_Desktop,  &FOLDERID_Documents, &FOLDERID_Downloads,
                                          &FOLDERID_Music,    &FOLDERID_Pictures,  &FOLDERID_Videos,
                                          &FOLDERID_StartMenu, &FOLDERID_RoamingAppData};
    for (const KNOWNFOLDERID* id : below) {
        const std::wstring path = KnownFolder(*id);
        ASSERT_EQ(path.compare(0, profile.size() + 1, profile + L"\\"), 0) << Narrow(path);
        const std::wstring aliased = drive + path.substr(profile.size());
        SCOPED_TRACE(Narrow(aliased));
        ASSERT_TRUE(IsFolder(aliased)) << "the drive letter does not lead to the profile";
        EXPECT_TRUE(folders_->IsShellFolder(aliased));
        EXPECT_TRUE(folders_->IsShellFolder(Upper(drive) + L"\\x\\..\\" + path.substr(profile.size() + 1)));
        const std::wstring shortName = ShortName(aliased);
        EXPECT_TRUE(folders_->IsShellFolder(shortName)) << Narrow(shortName);
    }
    EXPECT_TRUE(folders_->IsShellFolder(drive + L"\\")) << "the profile itself";
}

// A folder that merely lives in a shell folder, or beside one, is none.
TEST_F(ShellFolderIdentity, OtherFoldersAreNot) {
    const std::wstring tag = std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount());
    const std::wstring made[] = {KnownFolder(FOLDERID_Desktop) + L"\\helan-inside-" + tag,
                                 KnownFolder(FOLDERID_Documents) + L"\\Documents",
                                 L"C:\\Tools-" + tag,
                                 KnownFolder(FOLDERID_Windows) + L"\\禾岚物流网-" + tag};
    for (const std::wstring& folder : made) {
        SCOPED_TRACE(Narrow(folder));
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS)
            << GetLastError();
        EXPECT_FALSE(folders_->IsShellFolder(folder));
        EXPECT_FALSE(folders_->IsShellFolder(folder + L"\\"));
        EXPECT_FALSE(folders_->IsShellFolder(ShortName(folder)));
        EXPECT_TRUE(RemoveDirectoryW(folder.c_str()));
    }
    const std::wstring others[] = {L"C:\\no-such-folder-" + tag, KnownFolder(FOLDERID_Windows) + L"\\win.ini",
                                   L"\\\\server\\share\\Desktop", L"\\\\?\\C:\\windows", L"\\\\.\\C:",
                                   L"Q:\\Desktop", L""};
    for (const std::wstring& path : others) {
        SCOPED_TRACE(Narrow(path));
        EXPECT_FALSE(folders_->IsShellFolder(path));
    }
}

// Another user's folders, known from the profile list only.
TEST_F(ShellFolderIdentity, FoldersOfAnotherProfile) {
    // Wine gives out the same process IDs run after run: the time too.
    const std::wstring tag = std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount());
    const std::wstring sid = L"S-1-5-21-1000-2000-3000-" + std::to_wstring(GetTickCount() % 100000);
    const std::wstring other = KnownFolder(FOLDERID_UserProfiles) + L"\\helan-other-" + tag;
    const std::wstring key = std::wstring(L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList\\") + sid;
    const std::wstring own = KnownFolder(FOLDERID_Profile);
    const std::wstring below[] = {L"\\Desktop", L"\\Documents", L"\\Downloads",
                                  KnownFolder(FOLDERID_Programs).substr(own.size())};
    struct Cleanup {
        std::wstring key, other;
        ~Cleanup() {
            RegDeleteKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), KEY_WOW64_64KEY, 0);
            files::RemoveTree(other);
        }
    } cleanup{key, other};
    const DWORD bytes = static_cast<DWORD>((other.size() + 1) * sizeof(wchar_t));
    ASSERT_EQ(RegSetKeyValueW(HKEY_LOCAL_MACHINE, key.c_str(), L"ProfileImagePath", REG_EXPAND_SZ, other.c_str(), bytes),
              ERROR_SUCCESS);
    auto make = [](const std::wstring& folder) {
        return SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr) == ERROR_SUCCESS;
    };
    ASSERT_TRUE(make(other));
    ASSERT_TRUE(make(other + L"\\Work"));
    for (const std::wstring& part : below) ASSERT_TRUE(make(other + part)) << Narrow(other + part);

    const ShellFolders withOther = ShellFolders::Collect();
    EXPECT_TRUE(withOther.IsShellFolder(other));
    for (const std::wstring& part : below) {
        SCOPED_TRACE(Narrow(part));
        EXPECT_TRUE(withOther.IsShellFolder(other + part));
        EXPECT_TRUE(withOther.IsShellFolder(ShortName(other + part)));
        EXPECT_FALSE(folders_->IsShellFolder(other + part)) << "gathered before the profile was listed";
    }
    EXPECT_FALSE(withOther.IsShellFolder(other + L"\\Work"));
}

TEST(FileIdentity, NetworkAndDevicePathsAreNotOpened) {
    for (const wchar_t* path : {L"\\\\server\\share\\x", L"//server/share/x", L"\\\\?\\UNC\\server\\share",
                                L"\\\\.\\C:", L"\\\\?\\C:\\windows", L"\\??\\C:\\windows", L"C:\\windows\\..",
                                L"C:windows", L"windows"}) {
        SCOPED_TRACE(Narrow(path));
        EXPECT_FALSE(win::LocalFileIdOf(path));
    }
    // The same folder through two spellings, and two folders, as the file
    // system tells them.
    std::optional<win::FileId> windows = win::LocalFileIdOf(KnownFolder(FOLDERID_Windows));
    std::optional<win::FileId> upper = win::LocalFileIdOf(Upper(KnownFolder(FOLDERID_Windows)));
    std::optional<win::FileId> system = win::LocalFileIdOf(KnownFolder(FOLDERID_System));
    ASSERT_TRUE(windows && upper && system);
    EXPECT_TRUE(*windows == *upper);
    EXPECT_FALSE(*windows == *system);
}

}  // namespace
