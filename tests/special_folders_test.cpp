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

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool IsFolder(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Windows paths compare without regard to case.
::testing::AssertionResult SamePath(const std::string& actual, const std::string& expected) {
    if (lstrcmpiA(actual.c_str(), expected.c_str()) == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "'" << actual << "', expected '" << expected << "'";
}

TEST(SpecialFolders, EachCodeNamesItsFolderInThePrefix) {
    const std::string profile = Env("USERPROFILE"), appData = Env("APPDATA"), local = Env("LOCALAPPDATA"),
                      temp = Env("TEMP"), windows = Env("windir");
    ASSERT_FALSE(profile.empty() || appData.empty() || local.empty() || temp.empty() || windows.empty());
    ASSERT_TRUE(SamePath(windows, "C:\\windows"));
    const std::string startMenu = appData + "\\Microsoft\\Windows\\Start Menu\\";
    struct Case {
        FolderCode code;
        std::string folder;
    };
    const Case cases[] = {
        {FolderCode::Documents, profile + "\\Documents\\"},
        {FolderCode::Favourites, profile + "\\Favorites\\"},
        {FolderCode::Desktop, profile + "\\Desktop\\"},
        {FolderCode::Fonts, windows + "\\Fonts\\"},
        {FolderCode::StartMenu, startMenu},
        {FolderCode::Programs, startMenu + "Programs\\"},
        {FolderCode::Startup, startMenu + "Programs\\StartUp\\"},
        {FolderCode::AppData, appData + "\\"},
        {FolderCode::Windows, windows + "\\"},
        {FolderCode::System, windows + "\\system32\\"},
        {FolderCode::Temp, temp + "\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("code " + std::to_string(static_cast<int>(c.code)));
        EXPECT_TRUE(SamePath(GetSpecialFolder(c.code), c.folder));
        EXPECT_TRUE(SamePath(GetShellFolder(c.code), c.folder));
        EXPECT_TRUE(SamePath(GetSpecialFolder(static_cast<int>(c.code)), c.folder));
        EXPECT_TRUE(IsFolder(c.folder)) << c.folder;
    }
    // The internet cache only through GetSpecialFolder, and only while it
    // exists: a fresh prefix may lack it.
    const std::string cache = local + "\\Microsoft\\Windows\\INetCache\\";
    EXPECT_TRUE(SamePath(GetSpecialFolder(FolderCode::InternetCache), IsFolder(cache) ? cache : ""));
    EXPECT_EQ(GetShellFolder(FolderCode::InternetCache), "");
}

// The folders of both scopes the installation writes shortcuts into.
TEST(SpecialFolders, DesktopAndProgramsOfEachScope) {
    struct Case { std::string folder; int csidl; };
    const Case cases[] = {
        {DesktopFolder(FolderScope::CurrentUser), CSIDL_DESKTOPDIRECTORY},
        {DesktopFolder(FolderScope::AllUsers), CSIDL_COMMON_DESKTOPDIRECTORY},
        {ProgramsFolder(FolderScope::CurrentUser), CSIDL_PROGRAMS},
        {ProgramsFolder(FolderScope::AllUsers), CSIDL_COMMON_PROGRAMS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("CSIDL " + std::to_string(c.csidl));
        char buffer[MAX_PATH] = {};
        ASSERT_TRUE(SHGetSpecialFolderPathA(nullptr, buffer, c.csidl, FALSE));
        EXPECT_EQ(c.folder, std::string(buffer) + "\\");
        EXPECT_TRUE(IsFolder(c.folder)) << c.folder;
    }
    // Four different places: no scope answers for the other.
    EXPECT_NE(cases[0].folder, cases[1].folder);
    EXPECT_NE(cases[2].folder, cases[3].folder);
}

TEST(SpecialFolders, DesktopIsTheDefault) {
    std::string desktop = GetSpecialFolder(3);
    ASSERT_FALSE(desktop.empty());
    EXPECT_TRUE(EndsWith(desktop, "\\Desktop\\")) << desktop;
    EXPECT_EQ(GetSpecialFolder(), desktop);
    EXPECT_EQ(GetSpecialFolder(0), desktop);
    EXPECT_EQ(GetShellFolder(3), desktop);
    EXPECT_EQ(GetShellFolder(0), "");  // no default there
}

TEST(SpecialFolders, UnknownCodesGiveEmptyText) {
    for (int code : {-1, 13, 14, 100, INT_MIN, INT_MAX}) {
        SCOPED_TRACE("code " + std::to_string(code));
        EXPECT_EQ(GetSpecialFolder(code), "");
        EXPECT_EQ(GetShellFolder(code), "");
    }
    EXPECT_EQ(GetShellFolder(12), "");
}

// A lookup asks with creation off: a missing folder stays missing.
TEST(SpecialFolders, MissingFolderIsNotCreated) {
    const std::string favourites = GetSpecialFolder(2);
    ASSERT_TRUE(SamePath(favourites, Env("USERPROFILE") + "\\Favorites\\"));
    const std::string folder = favourites.substr(0, favourites.size() - 1);
    const std::string away = folder + ".helan-away";
    ASSERT_TRUE(MoveFileA(folder.c_str(), away.c_str())) << GetLastError();
    struct PutBack {
        std::string folder, away;
        ~PutBack() {
            RemoveDirectoryA(folder.c_str());  // in case a lookup made it
            MoveFileA(away.c_str(), folder.c_str());
        }
    } putBack{folder, away};

    std::string special = GetSpecialFolder(2);
    std::string shell = GetShellFolder(2);
    EXPECT_FALSE(IsFolder(folder)) << "a lookup created " << folder;
    // Wine answers nothing for a missing folder; Windows names it all the same.
    EXPECT_TRUE(special.empty() || SamePath(special, favourites)) << special;
    EXPECT_EQ(shell, special);
}

}  // namespace
