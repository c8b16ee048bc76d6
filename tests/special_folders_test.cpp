// Folder lookups under Wine, compared with where a Wine prefix keeps each
// folder: below the user's profile, application data and temporary folders
// as the environment names them (%USERPROFILE%, %APPDATA%, %LOCALAPPDATA%,
// %TEMP%) and below the Windows folder (%windir%). Every result must end in
// exactly the "\" the path needs.
#include "install/special_folders.h"

#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>

namespace {

std::wstring Env(const wchar_t* name) {
    const wchar_t* value = _wgetenv(name);
    return value ? value : L"";
}

bool EndsWith(const std::wstring& s, const std::wstring& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool IsFolder(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Windows paths compare without regard to case.
::testing::AssertionResult SamePath(const std::wstring& actual, const std::wstring& expected) {
    if (lstrcmpiW(actual.c_str(), expected.c_str()) == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "'" << actual << "', expected '" << expected << "'";
}

TEST(SpecialFolders, EachCodeNamesItsFolderInThePrefix) {
    const std::wstring profile = Env(L"USERPROFILE"), appData = Env(L"APPDATA"), local = Env(L"LOCALAPPDATA"),
                      temp = Env(L"TEMP"), windows = Env(L"windir");
    ASSERT_FALSE(profile.empty() || appData.empty() || local.empty() || temp.empty() || windows.empty());
    ASSERT_TRUE(SamePath(windows, L"C:\\windows"));
    const std::wstring startMenu = appData + L"\\Microsoft\\Windows\\Start Menu\\";
    struct Case {
        FolderCode code;
        std::wstring folder;
    };
    const Case cases[] = {
        {FolderCode::Documents, profile + L"\\Documents\\"},
        {FolderCode::Favourites, profile + L"\\Favorites\\"},
        {FolderCode::Desktop, profile + L"\\Desktop\\"},
        {FolderCode::Fonts, windows + L"\\Fonts\\"},
        {FolderCode::StartMenu, startMenu},
        {FolderCode::Programs, startMenu + L"Programs\\"},
        {FolderCode::Startup, startMenu + L"Programs\\StartUp\\"},
        {FolderCode::AppData, appData + L"\\"},
        {FolderCode::Windows, windows + L"\\"},
        {FolderCode::System, windows + L"\\system32\\"},
        {FolderCode::Temp, temp + L"\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(L"code " + std::to_wstring(static_cast<int>(c.code)));
        EXPECT_TRUE(SamePath(GetSpecialFolder(c.code), c.folder));
        EXPECT_TRUE(SamePath(GetShellFolder(c.code), c.folder));
        EXPECT_TRUE(SamePath(GetSpecialFolder(static_cast<int>(c.code)), c.folder));
        EXPECT_TRUE(IsFolder(c.folder)) << c.folder;
    }
    // The internet cache only through GetSpecialFolder, and only while it
    // exists: a fresh prefix may lack it.
    const std::wstring cache = local + L"\\Microsoft\\Windows\\INetCache\\";
    EXPECT_TRUE(SamePath(GetSpecialFolder(FolderCode::InternetCache), IsFolder(cache) ? cache : L""));
    EXPECT_EQ(GetShellFolder(FolderCode::InternetCache), L"");
}

// The folders of both scopes the installation writes shortcuts into.
TEST(SpecialFolders, DesktopAndProgramsOfEachScope) {
    struct Case { std::wstring folder; int csidl; };
    const Case cases[] = {
        {DesktopFolder(FolderScope::CurrentUser), CSIDL_DESKTOPDIRECTORY},
        {DesktopFolder(FolderScope::AllUsers), CSIDL_COMMON_DESKTOPDIRECTORY},
        {ProgramsFolder(FolderScope::CurrentUser), CSIDL_PROGRAMS},
        {ProgramsFolder(FolderScope::AllUsers), CSIDL_COMMON_PROGRAMS},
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

TEST(SpecialFolders, DesktopIsTheDefault) {
    std::wstring desktop = GetSpecialFolder(3);
    ASSERT_FALSE(desktop.empty());
    EXPECT_TRUE(EndsWith(desktop, L"\\Desktop\\")) << desktop;
    EXPECT_EQ(GetSpecialFolder(), desktop);
    EXPECT_EQ(GetSpecialFolder(0), desktop);
    EXPECT_EQ(GetShellFolder(3), desktop);
    EXPECT_EQ(GetShellFolder(0), L"");  // no default there
}

TEST(SpecialFolders, UnknownCodesGiveEmptyText) {
    for (int code : {-1, 13, 14, 100, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(L"code " + std::to_wstring(code));
        EXPECT_EQ(GetSpecialFolder(code), L"");
        EXPECT_EQ(GetShellFolder(code), L"");
    }
    EXPECT_EQ(GetShellFolder(12), L"");
}

// A lookup asks with creation off: a missing folder stays missing.
TEST(SpecialFolders, MissingFolderIsNotCreated) {
    const std::wstring favourites = GetSpecialFolder(2);
    ASSERT_TRUE(SamePath(favourites, Env(L"USERPROFILE") + L"\\Favorites\\"));
    const std::wstring folder = favourites.substr(0, favourites.size() - 1);
    const std::wstring away = folder + L".helan-away";
    ASSERT_TRUE(MoveFileW(folder.c_str(), away.c_str())) << GetLastError();
    struct PutBack {
        std::wstring folder, away;
        ~PutBack() {
            RemoveDirectoryW(folder.c_str());  // in case a lookup made it
            MoveFileW(away.c_str(), folder.c_str());
        }
    } putBack{folder, away};

    std::wstring special = GetSpecialFolder(2);
    std::wstring shell = GetShellFolder(2);
    EXPECT_FALSE(IsFolder(folder)) << "a lookup created " << folder;
    // Wine answers nothing for a missing folder; Windows names it all the same.
    EXPECT_TRUE(special.empty() || SamePath(special, favourites)) << special;
    EXPECT_EQ(shell, special);
}

}  // namespace
