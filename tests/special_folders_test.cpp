// Folder lookups under Wine, compared with where a Wine prefix keeps each
// folder: below the user's profile and application data folders as the
// environment names them (%USERPROFILE%, %APPDATA%) and the Windows folder
// (%windir%). Every result must end in
// exactly the "\" the path needs.
#include "win/special_folders.h"

#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/files.h"

namespace {

using files::IsFolder;
using win::FolderScope;
using win::SpecialFolder;
using win::GetShellFolder;

std::wstring Env(const wchar_t* name) {
    const wchar_t* value = _wgetenv(name);
    return value ? value : L"";
}

bool EndsWith(const std::wstring& s, const std::wstring& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Windows paths compare without regard to case.
::testing::AssertionResult SamePath(const std::wstring& actual, const std::wstring& expected) {
    if (lstrcmpiW(actual.c_str(), expected.c_str()) == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "'" << actual << "', expected '" << expected << "'";
}

TEST(SpecialFolders, EachNamesItsFolderInThePrefix) {
    const std::wstring profile = Env(L"USERPROFILE"), appData = Env(L"APPDATA"), windows = Env(L"windir");
    ASSERT_FALSE(profile.empty() || appData.empty() || windows.empty());
    ASSERT_TRUE(SamePath(windows, L"C:\\windows"));
    struct Case {
        SpecialFolder folder;
        const wchar_t* name;
        std::wstring path;
    };
    const Case cases[] = {
        {SpecialFolder::Windows, L"Windows", windows + L"\\"},
        {SpecialFolder::Desktop, L"Desktop", profile + L"\\Desktop\\"},
        {SpecialFolder::Programs, L"Programs", appData + L"\\Microsoft\\Windows\\Start Menu\\Programs\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(SamePath(GetShellFolder(c.folder), c.path));
        EXPECT_EQ(GetShellFolder(c.folder), GetShellFolder(c.folder, FolderScope::CurrentUser));
        EXPECT_TRUE(IsFolder(c.path)) << c.path;
    }
    // There is one Windows folder, whoever asks.
    EXPECT_EQ(GetShellFolder(SpecialFolder::Windows, FolderScope::AllUsers), GetShellFolder(SpecialFolder::Windows));
    EXPECT_TRUE(EndsWith(GetShellFolder(SpecialFolder::Desktop), L"\\Desktop\\"));
}

// The folders of both scopes the installation writes shortcuts into.
TEST(SpecialFolders, DesktopAndProgramsOfEachScope) {
    struct Case { std::wstring folder; int csidl; };
    const Case cases[] = {
        {GetShellFolder(SpecialFolder::Desktop, FolderScope::CurrentUser), CSIDL_DESKTOPDIRECTORY},
        {GetShellFolder(SpecialFolder::Desktop, FolderScope::AllUsers), CSIDL_COMMON_DESKTOPDIRECTORY},
        {GetShellFolder(SpecialFolder::Programs, FolderScope::CurrentUser), CSIDL_PROGRAMS},
        {GetShellFolder(SpecialFolder::Programs, FolderScope::AllUsers), CSIDL_COMMON_PROGRAMS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(L"CSIDL " + std::to_wstring(c.csidl));
        wchar_t buffer[MAX_PATH] = {};
        ASSERT_TRUE(SUCCEEDED(SHGetFolderPathW(nullptr, c.csidl, nullptr, SHGFP_TYPE_CURRENT, buffer)));
        EXPECT_EQ(c.folder, std::wstring(buffer) + L"\\");
        EXPECT_TRUE(IsFolder(c.folder)) << c.folder;
    }
    // Four different places: no scope answers for the other.
    EXPECT_NE(cases[0].folder, cases[1].folder);
    EXPECT_NE(cases[2].folder, cases[3].folder);
}

// A lookup asks with creation off: a missing folder stays missing.
TEST(SpecialFolders, MissingFolderIsNotCreated) {
    const std::wstring programs = GetShellFolder(SpecialFolder::Programs);
    ASSERT_TRUE(SamePath(programs, Env(L"APPDATA") + L"\\Microsoft\\Windows\\Start Menu\\Programs\\"));
    const std::wstring folder = programs.substr(0, programs.size() - 1);
    const std::wstring away = folder + L".helan-away";
    ASSERT_TRUE(MoveFileW(folder.c_str(), away.c_str())) << GetLastError();
    struct PutBack {
        std::wstring folder, away;
        ~PutBack() {
            RemoveDirectoryW(folder.c_str());  // in case a lookup made it
            MoveFileW(away.c_str(), folder.c_str());
        }
    } putBack{folder, away};

    const std::wstring found = GetShellFolder(SpecialFolder::Programs);
    EXPECT_FALSE(IsFolder(folder)) << "a lookup created " << folder;
    // Wine answers nothing for a missing folder; Windows names it all the same.
    EXPECT_TRUE(found.empty() || SamePath(found, programs)) << found;
}

}  // namespace
