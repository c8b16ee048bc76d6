// Folder lookups under Wine, compared with the answers of the Win32 calls
// they stand on. Every result must end in exactly the "\" the path needs.
#include "install/special_folders.h"

#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

enum class Source { Shell, Windows, System, Temp };

struct FolderCode {
    int code;
    Source source;
    int csidl;       // for Source::Shell
    bool shellKnows;  // GetShellFolder gives it too
};

const FolderCode kCodes[] = {
    {1, Source::Shell, CSIDL_PERSONAL, true},
    {2, Source::Shell, CSIDL_FAVORITES, true},
    {3, Source::Shell, CSIDL_DESKTOPDIRECTORY, true},
    {4, Source::Shell, CSIDL_FONTS, true},
    {5, Source::Shell, CSIDL_STARTMENU, true},
    {6, Source::Shell, CSIDL_PROGRAMS, true},
    {7, Source::Shell, CSIDL_STARTUP, true},
    {8, Source::Shell, CSIDL_APPDATA, true},
    {9, Source::Windows, 0, true},
    {10, Source::System, 0, true},
    {11, Source::Temp, 0, true},
    {12, Source::Shell, CSIDL_INTERNET_CACHE, false},
};

// What the system call itself answers, as it answers it ("" on failure).
std::string RawAnswer(const FolderCode& c) {
    char buffer[MAX_PATH] = {};
    switch (c.source) {
    case Source::Shell:
        if (!SHGetSpecialFolderPathA(nullptr, buffer, c.csidl, FALSE)) return {};
        break;
    case Source::Windows:
        if (GetWindowsDirectoryA(buffer, MAX_PATH) == 0) return {};
        break;
    case Source::System:
        if (GetSystemDirectoryA(buffer, MAX_PATH) == 0) return {};
        break;
    case Source::Temp:
        if (GetTempPathA(MAX_PATH, buffer) == 0) return {};
        break;
    }
    return buffer;
}

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool IsFolder(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

TEST(SpecialFolders, EveryCodeAgreesWithTheSystem) {
    for (const FolderCode& c : kCodes) {
        SCOPED_TRACE("code " + std::to_string(c.code));
        std::string raw = RawAnswer(c);
        // Code 12 may be missing in a fresh prefix; every other folder exists.
        if (c.code != 12) {
            ASSERT_FALSE(raw.empty()) << "the system gives no folder";
        }
        std::string want = raw.empty() || EndsWith(raw, "\\") ? raw : raw + "\\";

        std::string special = GetSpecialFolder(c.code);
        std::string shell = GetShellFolder(c.code);
        EXPECT_EQ(special, want);
        EXPECT_EQ(shell, c.shellKnows ? want : std::string());
        if (!special.empty()) {
            EXPECT_TRUE(EndsWith(special, "\\")) << special;
            EXPECT_FALSE(EndsWith(special, "\\\\")) << special;
            EXPECT_TRUE(IsFolder(special)) << special;
        }
    }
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

TEST(SpecialFolders, WindowsAndTemporaryFolders) {
    char windows[MAX_PATH] = {};
    ASSERT_GT(GetWindowsDirectoryA(windows, MAX_PATH), 0u);
    ASSERT_FALSE(EndsWith(windows, "\\"));
    EXPECT_EQ(GetShellFolder(9), std::string(windows) + "\\");
    EXPECT_EQ(lstrcmpiA(GetShellFolder(9).c_str(), "C:\\windows\\"), 0) << GetShellFolder(9);

    // The temporary folder's path ends in "\" already: no second one.
    char temp[MAX_PATH] = {};
    ASSERT_GT(GetTempPathA(MAX_PATH, temp), 0u);
    ASSERT_TRUE(EndsWith(temp, "\\"));
    EXPECT_EQ(GetShellFolder(11), temp);
    EXPECT_EQ(GetSpecialFolder(11), temp);
}

// A lookup asks with creation off: a missing folder stays missing.
TEST(SpecialFolders, MissingFolderIsNotCreated) {
    const std::string favourites = GetSpecialFolder(2);
    ASSERT_FALSE(favourites.empty());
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
    // The system's own answer with creation off, taken last so that it cannot
    // hide a folder made by the lookups.
    char buffer[MAX_PATH] = {};
    BOOL found = SHGetSpecialFolderPathA(nullptr, buffer, CSIDL_FAVORITES, FALSE);
    std::string want = found ? std::string(buffer) + "\\" : std::string();
    EXPECT_EQ(special, want);
    EXPECT_EQ(shell, want);
}

}  // namespace
