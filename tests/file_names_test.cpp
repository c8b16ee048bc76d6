// Which paths the checked writer takes, the forms it compares and renames
// with, and the names of its temporary files.
#include "win/file_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace win;
using std::nullopt;
using std::wstring;

std::string Narrow(std::wstring_view w) {
    std::string out;
    for (wchar_t c : w) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char buffer[12];
            snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(c));
            out += buffer;
        }
    }
    return out;
}

TEST(FileNames, PlainFilePathTakesFilesOnDrivesAndShares) {
    struct Case {
        const wchar_t* path;
        const wchar_t* want;
    };
    const Case cases[] = {
        {L"C:\\禾岚物流网\\禾岚物流网.ico", L"C:\\禾岚物流网\\禾岚物流网.ico"},
        {L"c:\\a.txt", L"c:\\a.txt"},
        {L"C:/Apps/x/HelanSetup.log", L"C:\\Apps\\x\\HelanSetup.log"},   // "/" separates too
        {L"C:\\fw/sl\\x.ico", L"C:\\fw\\sl\\x.ico"},
        {L"\\\\server\\share\\logs\\a.log", L"\\\\server\\share\\logs\\a.log"},
        {L"//server/share/a.log", L"\\\\server\\share\\a.log"},
        {L"\\\\?\\C:\\a\\b.lnk", L"C:\\a\\b.lnk"},                       // the long form, made plain
        {L"\\\\?\\unc\\server\\share\\b.lnk", L"\\\\server\\share\\b.lnk"},
        {L" lead.txt", nullptr},                                           // relative
        {L"C:\\ lead.txt", L"C:\\ lead.txt"},                              // a leading space is kept by Windows
        {L"C:\\cond\\console.txt", L"C:\\cond\\console.txt"},              // no devices
        {L"C:\\COM10.txt", L"C:\\COM10.txt"},
        {L"C:\\a.b.c", L"C:\\a.b.c"},
        {L"C:\\\xD83D\xDE00.txt", L"C:\\\xD83D\xDE00.txt"},                // a surrogate pair is a character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.path));
        std::optional<wstring> got = PlainFilePath(c.path);
        if (c.want) {
            ASSERT_TRUE(got.has_value());
            EXPECT_EQ(*got, c.want) << Narrow(*got);
        } else {
            EXPECT_FALSE(got.has_value()) << Narrow(*got);
        }
    }
}

TEST(FileNames, PlainFilePathRefusesWhatWindowsWouldOpenAsSomethingElse) {
    const wstring longName(256, L'n');
    // Pieces of a legal length, more of them than a path may hold.
    wstring longPath = L"C:";
    while (longPath.size() <= kMaxWrittenPath) longPath += L"\\" + wstring(200, L'p');
    const wstring cases[] = {
        L"", L"a.txt", L"C:a.txt", L"\\a.txt", L"C:\\", L"C:", L"C:\\a\\", L"C:\\a\\\\b.txt", L"1:\\a.txt",
        // devices, in any case, with any extension, in any folder
        L"\\\\.\\C:", L"\\\\.\\PhysicalDrive0", L"C:\\NUL", L"C:\\nul.log", L"C:\\NUL .log", L"C:\\logs\\con",
        L"C:\\aux.txt", L"C:\\prn", L"C:\\com1.lnk", L"C:\\LPT9", L"C:\\COM\x00B9.txt", L"C:\\conin$",
        L"C:\\CONOUT$.log", L"C:\\NUL\\a.txt",
        // objects and volumes
        L"\\\\?\\GLOBALROOT\\Device\\HarddiskVolume1\\a.txt", L"\\??\\C:\\a.txt",
        L"\\\\?\\Volume{12345678-1234-1234-1234-123456789012}\\a.txt", L"\\\\?\\C:", L"\\\\?\\C:\\a/b.txt",
        // shares need a server, a share and a name
        L"\\\\server", L"\\\\server\\share", L"\\\\server\\share\\", L"\\\\\\share\\a.txt", L"\\\\.\\share\\a",
        L"\\\\?\\UNC\\server\\share",
        // names Windows would change or refuse
        L"C:\\a\\.\\b.txt", L"C:\\a\\..\\b.txt", L"C:\\a.txt.", L"C:\\a.txt ", L"C:\\dir.\\a.txt", L"C:\\a:s.txt",
        L"C:\\a.txt:stream", L"C:\\a*.txt", L"C:\\a?.txt", L"C:\\a<b.txt", L"C:\\a|b", L"C:\\a\"b",
        L"C:\\a\x0001.txt", wstring(L"C:\\a\0b.txt", 10), L"C:\\" + longName, longPath,
    };
    for (const wstring& path : cases) {
        SCOPED_TRACE(Narrow(path));
        std::optional<wstring> got = PlainFilePath(path);
        EXPECT_FALSE(got.has_value()) << Narrow(*got);
    }
    // The limits themselves pass.
    EXPECT_TRUE(PlainFilePath(L"C:\\" + wstring(255, L'n')).has_value());
    wstring atLimit = L"C:";
    while (atLimit.size() + 201 <= kMaxWrittenPath) atLimit += L"\\" + wstring(200, L'p');
    atLimit += L"\\" + wstring(kMaxWrittenPath - atLimit.size() - 1, L'q');
    ASSERT_EQ(atLimit.size(), kMaxWrittenPath);
    EXPECT_TRUE(PlainFilePath(atLimit).has_value());
}

TEST(FileNames, FolderNameAndExtension) {
    EXPECT_EQ(FolderOf(L"C:\\a\\b.txt"), L"C:\\a\\");
    EXPECT_EQ(FolderOf(L"C:\\b.txt"), L"C:\\");
    EXPECT_EQ(FolderOf(L"\\\\s\\h\\b.txt"), L"\\\\s\\h\\");
    EXPECT_EQ(NameOf(L"C:\\a\\b.txt"), L"b.txt");
    EXPECT_EQ(NameOf(L"C:\\a\\禾岚物流网.lnk"), L"禾岚物流网.lnk");
    EXPECT_EQ(ExtensionOf(L"禾岚物流网.lnk"), L".lnk");
    EXPECT_EQ(ExtensionOf(L"a.tar.gz"), L".gz");
    EXPECT_EQ(ExtensionOf(L"HelanSetup"), L"");
}

TEST(FileNames, FinalPathsAndNtPaths) {
    struct Case {
        const wchar_t* final;
        const wchar_t* plain;
    };
    const Case cases[] = {
        {L"\\\\?\\C:\\a\\b.txt", L"C:\\a\\b.txt"},
        {L"\\\\?\\C:\\", L"C:\\"},
        {L"\\\\?\\UNC\\server\\share\\b.txt", L"\\\\server\\share\\b.txt"},
        {L"\\\\?\\unc\\server\\share\\b.txt", L"\\\\server\\share\\b.txt"},
        // Not a drive or a share: left as it is, so it equals no plain path.
        {L"\\\\?\\Volume{1}\\b.txt", L"\\\\?\\Volume{1}\\b.txt"},
        {L"\\\\?\\unix\\tmp\\b.txt", L"\\\\?\\unix\\tmp\\b.txt"},
        {L"C:\\b.txt", L"C:\\b.txt"},
        {L"\\\\?\\", L"\\\\?\\"},
        {L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.final));
        EXPECT_EQ(PlainFromFinalPath(c.final), c.plain);
    }
    EXPECT_EQ(NtPathOf(L"C:\\a\\b.txt"), L"\\??\\C:\\a\\b.txt");
    EXPECT_EQ(NtPathOf(L"\\\\server\\share\\b.txt"), L"\\??\\UNC\\server\\share\\b.txt");
    EXPECT_EQ(LongPathOf(L"C:\\a\\b.txt"), L"\\\\?\\C:\\a\\b.txt");
    EXPECT_EQ(LongPathOf(L"\\\\server\\share\\b.txt"), L"\\\\?\\UNC\\server\\share\\b.txt");
    // Each form of a path comes back to the plain one.
    for (const wchar_t* plain : {L"C:\\a\\b.txt", L"\\\\server\\share\\b.txt"})
        EXPECT_EQ(PlainFromFinalPath(LongPathOf(plain)), plain);
}

TEST(FileNames, TemporaryNamesCarryTheProcessAndAreRecognised) {
    EXPECT_EQ(TemporaryName(1234, 1, L".lnk"), L"~HelanSetup-1234-1.lnk");
    EXPECT_EQ(TemporaryName(4294967295u, 100, L".ico"), L"~HelanSetup-4294967295-100.ico");
    EXPECT_EQ(TemporaryNamePid(TemporaryName(77, 3, L".lnk"), L".lnk"), 77u);

    struct Case {
        const wchar_t* name;
        std::optional<unsigned long> pid;
    };
    const Case cases[] = {
        {L"~HelanSetup-1234-1.lnk", 1234u},
        {L"~helansetup-1234-12.LNK", 1234u},  // Windows matches names in any case
        {L"~HelanSetup-0-0.lnk", 0u},
        {L"~HelanSetup-4294967295-1.lnk", 4294967295u},
        {L"~HelanSetup-4294967296-1.lnk", nullopt},  // past 32 bits
        {L"~HelanSetup-99999999999-1.lnk", nullopt},
        {L"~HelanSetup-1234-1.ico", nullopt},         // another extension
        {L"~HelanSetup-1234-1.lnk.txt", nullopt},
        {L"~HelanSetup-1234.lnk", nullopt},
        {L"~HelanSetup--1.lnk", nullopt},
        {L"~HelanSetup-12a4-1.lnk", nullopt},
        {L"~HelanSetup-1234-.lnk", nullopt},
        {L"~HelanSetup-1234-1x.lnk", nullopt},
        {L"HelanSetup-1234-1.lnk", nullopt},
        {L"~HelanSetup-", nullopt},
        {L"", nullopt},
        {L"禾岚物流网.lnk", nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.name));
        EXPECT_EQ(TemporaryNamePid(c.name, L".lnk"), c.pid);
    }
}

TEST(FileNames, FreshNamesStayBesideTheNameAndDifferByAttempt) {
    EXPECT_EQ(FreshName(L"HelanSetup.log", 4321, 1), L"HelanSetup-4321.log");
    EXPECT_EQ(FreshName(L"HelanSetup.log", 4321, 2), L"HelanSetup-4321-2.log");
    EXPECT_EQ(FreshName(L"install.2024.log", 7, 1), L"install.2024-7.log");
    EXPECT_EQ(FreshName(L"HelanSetup", 7, 3), L"HelanSetup-7-3");
}

// "淺" and "乗", whose GBK trail byte once passed for "\", stay as rows.
TEST(FileNames, WithFinalBackslashAndEndsWithBackslash) {
    struct Case { const wchar_t* path; const wchar_t* want; };
    const Case cases[] = {
        {L"C:\\windows", L"C:\\windows\\"},
        {L"C:\\users\\root\\Temp\\", L"C:\\users\\root\\Temp\\"},  // no second one
        {L"C:", L"C:\\"},
        {L"C:\\禾岚物流网", L"C:\\禾岚物流网\\"},
        {L"C:\\淺", L"C:\\淺\\"},
        {L"C:\\乗", L"C:\\乗\\"},
        {L"C:\\Jörg 䶮\xD842\xDE0C", L"C:\\Jörg 䶮\xD842\xDE0C\\"},
        {L"C:\\x\xD842", L"C:\\x\xD842\\"},
        {L"C:\\淺a", L"C:\\淺a\\"},
        {L"\\", L"\\"},
        {L"", L""},  // no folder known stays unknown, never the current drive's root
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.path));
        EXPECT_EQ(WithFinalBackslash(c.path), c.want);
        // The two agree: what ends in "\\" is left as it is, and the answer
        // ends in one unless there was no path.
        EXPECT_EQ(EndsWithBackslash(c.path), *c.path != L'\0' && wstring(c.path) == c.want);
        EXPECT_EQ(EndsWithBackslash(c.want), *c.want != L'\0');
    }
}

}  // namespace
