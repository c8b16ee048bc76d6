// The shortcut writer under Wine, against the real shell: shortcuts
// are written into the desktop folder of the test's Wine prefix and read
// back through IShellLinkW + IPersistFile (WshShortcut.Load is a stub in
// Wine). Every file a test writes starts with "HelanTest" (or is the bare
// ".lnk") and is deleted again.
#include "setup/shortcut.h"

#include <windows.h>
#include <objbase.h>
#include <ole2.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "win/handles.h"
#include "win/path_parts.h"

namespace {

using files::Exists;
using files::Hex;
using files::IsFolder;
using files::NameList;
using files::ReadBytes;
using files::WriteBytes;
using handles::ComPtr;
using std::nullopt;

// 𠨌 (U+20A0C), beyond the BMP, as its two units.
#define RARE L"\xD842\xDE0C"

// The file a test put inside a folder that stands at a shortcut's name.
constexpr wchar_t kKeptFile[] = L"\\HelanTest kept.txt";

// Takes away whatever a test left at `path`: a file, read-only or not, or a
// folder holding kKeptFile. Through the "\\?\" form, so that a path too long
// for MAX_PATH goes too.
void ClearAway(const std::wstring& path) {
    const std::wstring file = L"\\\\?\\" + path;
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(file.c_str());
    DeleteFileW((file + kKeptFile).c_str());
    RemoveDirectoryW(file.c_str());
}

// The show command and the hot key as the file holds them:
// ShellLinkHeader.ShowCommand at offset 0x3C and HotKey at 0x40 of a header
// of 0x4C bytes ([MS-SHLLINK] 2.1). Wine's IShellLink::Load does not read
// the show command back (GetShowCmd then gives 1), so the file is asked
// directly.
::testing::AssertionResult ReadHeader(const std::wstring& path, int* showCommand, WORD* hotkey) {
    handles::UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return ::testing::AssertionFailure() << "cannot open " << path << ": " << GetLastError();
    unsigned char header[0x4C] = {};
    DWORD read = 0;
    if (!ReadFile(file.get(), header, sizeof header, &read, nullptr) || read != sizeof header)
        return ::testing::AssertionFailure() << "short header: " << read << " bytes";
    auto dword = [&](size_t at) {
        return static_cast<DWORD>(header[at] | header[at + 1] << 8 | header[at + 2] << 16 | header[at + 3] << 24);
    };
    if (dword(0) != sizeof header) return ::testing::AssertionFailure() << "header size " << dword(0);
    *showCommand = static_cast<int>(dword(0x3C));
    *hotkey = static_cast<WORD>(header[0x40] | header[0x41] << 8);
    return ::testing::AssertionSuccess();
}

// Whether this Wine can give the file system a Chinese name at all. It
// cannot when its Unix side runs without a UTF-8 locale (LC_ALL names a
// locale this machine has not generated): every such name is "not found".
bool FileNamesCanHoldChinese(const std::wstring& folder) {
    const std::wstring probe = folder + L"HelanTest 禾岚 probe.tmp";
    handles::UniqueFile file(
        CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    file.reset();
    DeleteFileW(probe.c_str());
    return true;
}

// An "old" shortcut written straight through the shell, told apart by its
// description.
constexpr wchar_t kOldTarget[] = L"C:\\HelanTest old\\old.exe";
constexpr wchar_t kOldDescription[] = L"the shortcut that stood there";

// A shortcut class nobody registered: the object cannot be made.
constexpr CLSID kNoSuchClass = {0x5b0c6a8e, 0x0000, 0x4c1b, {0x9e, 0x5a, 0x2d, 0x84, 0xf1, 0xc7, 0xb3, 0x99}};

::testing::AssertionResult WriteOldLink(const std::wstring& path, const wchar_t* target = kOldTarget,
                                        const wchar_t* arguments = L"") {
    ComPtr<IShellLinkW> shellLink;
    HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  shellLink.put_void());
    if (FAILED(hr)) return ::testing::AssertionFailure() << "CoCreateInstance(ShellLink) " << Hex(hr);
    if (FAILED(hr = shellLink->SetPath(target))) return ::testing::AssertionFailure() << "SetPath " << Hex(hr);
    if (FAILED(hr = shellLink->SetArguments(arguments)))
        return ::testing::AssertionFailure() << "SetArguments " << Hex(hr);
    if (FAILED(hr = shellLink->SetDescription(kOldDescription)))
        return ::testing::AssertionFailure() << "SetDescription " << Hex(hr);
    ComPtr<IPersistFile> file;
    if (FAILED(hr = shellLink.As(&file))) return ::testing::AssertionFailure() << "IPersistFile " << Hex(hr);
    if (FAILED(hr = file->Save(path.c_str(), TRUE))) return ::testing::AssertionFailure() << "Save " << Hex(hr);
    return ::testing::AssertionSuccess();
}

struct NameCase {
    const wchar_t* name;
    const wchar_t* file;  // where the shortcut lands, in the desktop folder
};

class ShortcutTest : public ::testing::Test {
protected:
    void SetUp() override {
        HRESULT hr = OleInitialize(nullptr);
        ASSERT_TRUE(SUCCEEDED(hr)) << "OleInitialize " << Hex(hr);
        oleStarted_ = true;
        wchar_t buffer[MAX_PATH] = {};
        ASSERT_TRUE(SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_CURRENT, buffer)));
        desktop_ = std::wstring(buffer) + L"\\";
    }
    void TearDown() override {
        for (const std::wstring& path : written_) ClearAway(path);
        if (oleStarted_) OleUninitialize();
    }
    // A file on the desktop that this test may write; deleted afterwards.
    std::wstring OnDesktop(const std::wstring& file) {
        std::wstring path = desktop_ + file;
        written_.push_back(path);
        ClearAway(path);
        return path;
    }

    void CheckNamesLand(const std::vector<NameCase>& cases);

    std::wstring desktop_;
    std::vector<std::wstring> written_;
    bool oleStarted_ = false;
};

TEST(ShortcutPaths, FileTitleAndExtension) {
    struct Case { const wchar_t* path; const wchar_t* title; const wchar_t* titleWithExtension; const wchar_t* extension; };
    const Case cases[] = {
        {L"C:\\a\\b.c.d", L"b.c", L"b.c.d", L".d"},
        {L"C:\\dir.d\\file", L"file", L"file", L""},  // the dot lies in a folder name
        {L"C:\\Apps\\禾岚物流网.url", L"禾岚物流网", L"禾岚物流网.url", L".url"},
        {L"禾岚物流网.url", L"禾岚物流网", L"禾岚物流网.url", L".url"},
        {L"C:\\Links\\Tool.LNK", L"Tool", L"Tool.LNK", L".LNK"},
        {L"a.lnk.old", L"a.lnk", L"a.lnk.old", L".old"},
        {L"C:\\dir\\.lnk", L"", L".lnk", L".lnk"},
        {L"C:\\dir\\name.", L"name", L"name.", L"."},
        {L"", L"", L"", L""},
        {L"D:\\dir\\淺.txt", L"淺", L"淺.txt", L".txt"},
        {L"D:\\Jörg 䶮" RARE L"\\" RARE L".t" RARE, RARE, RARE L".t" RARE, L".t" RARE},
        {L"D:\\淺x\\y", L"y", L"y", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(win::FileTitle(c.path), c.title);
        EXPECT_EQ(win::FileTitle(c.path, 0), c.title);
        EXPECT_EQ(win::FileTitle(c.path, 1), c.titleWithExtension);
        EXPECT_EQ(win::FileTitle(c.path, -7), c.titleWithExtension);  // any nonzero value
        EXPECT_EQ(win::FileExtension(c.path), c.extension);
    }
}

// Writes a shortcut for each name and checks where it lands.
void ShortcutTest::CheckNamesLand(const std::vector<NameCase>& cases) {
    const std::wstring target = L"C:\\Program Files\\Browser\\browser.exe";
    for (const NameCase& c : cases) {
        SCOPED_TRACE(std::wstring(L"name '") + c.name + L"'");
        const std::wstring want = OnDesktop(c.file);
        std::wstring name = c.name;
        ASSERT_TRUE(CreateShortcutIn(desktop_, name, target));
        EXPECT_EQ(name, want);
        ASSERT_TRUE(Exists(want));
        files::Shortcut link;
        ASSERT_TRUE(files::ReadShortcut(want, &link));
        EXPECT_EQ(link.target, target);
        DeleteFileW(want.c_str());
    }
}

TEST_F(ShortcutTest, NameBecomesAFileOnTheDesktop) {
    CheckNamesLand({
        {L"C:\\Apps\\HelanTest Site.url", L"HelanTest Site.lnk"},  // folder and extension dropped
        {L"HelanTest Site.url", L"HelanTest Site.url.lnk"},          // no folder: extension kept
        {L"HelanTest Tool.LNK", L"HelanTest Tool.LNK"},              // no second suffix
        {L"HelanTest Tool.LnK", L"HelanTest Tool.LnK"},
        {L"HelanTest a.lnk.old", L"HelanTest a.lnk.old"},            // ".lnk" inside is enough
        {L"C:\\Links\\HelanTest Tool.lnk", L"HelanTest Tool.lnk"},   // suffix dropped and added again
        {L"HelanTest Site", L"HelanTest Site.lnk"},
        {L"", L".lnk"},
    });
}

TEST_F(ShortcutTest, ChineseAndRareNamesBecomeFilesOnTheDesktop) {
    if (!FileNamesCanHoldChinese(desktop_)) {
        GTEST_SKIP() << "this Wine cannot create Chinese file names: its Unix side has no UTF-8 locale "
                        "(generate zh_CN.UTF-8, or point LOCPATH at one)";
    }
    CheckNamesLand({
        {L"C:\\Apps\\HelanTest 禾岚物流网.url", L"HelanTest 禾岚物流网.lnk"},
        {L"HelanTest 禾岚物流网.url", L"HelanTest 禾岚物流网.url.lnk"},
        {L"HelanTest 禾岚物流网", L"HelanTest 禾岚物流网.lnk"},
        {L"D:\\淺\\HelanTest 淺.url", L"HelanTest 淺.lnk"},
        {L"HelanTest 淺.url", L"HelanTest 淺.url.lnk"},
        {L"HelanTest 乗.LNK", L"HelanTest 乗.LNK"},
        {L"D:\\Jörg 䶮" RARE L"\\HelanTest Jörg 䶮" RARE L".url", L"HelanTest Jörg 䶮" RARE L".lnk"},
    });
}

TEST_F(ShortcutTest, SameTitleReplacesTheEarlierShortcut) {
    const std::wstring want = OnDesktop(L"HelanTest Same.lnk");
    std::wstring first = L"C:\\Apps\\HelanTest Same.url";
    ASSERT_TRUE(CreateShortcutIn(desktop_, first, L"C:\\First\\first.exe", nullopt, nullopt, nullopt, L"first"));
    std::wstring second = L"D:\\Other\\HelanTest Same.url";
    ASSERT_TRUE(CreateShortcutIn(desktop_, second, L"C:\\Second\\second.exe", nullopt, nullopt, nullopt, L"second"));
    EXPECT_EQ(first, want);
    EXPECT_EQ(second, want);
    files::Shortcut link;
    ASSERT_TRUE(files::ReadShortcut(want, &link));
    EXPECT_EQ(link.target, L"C:\\Second\\second.exe");
    EXPECT_EQ(link.description, L"second");
}

TEST_F(ShortcutTest, FieldsAsTheShellReadsThem) {
    struct Case {
        const wchar_t* target;
        std::optional<std::wstring> arguments;
        std::optional<std::wstring> icon;
        std::optional<int> windowStyle;
        std::optional<std::wstring> description;
        std::optional<WORD> hotkey;
        // What the file holds:
        const wchar_t* storedTarget;  // the target as the shell resolves it: a full path
        const wchar_t* workingDirectory;
        const wchar_t* iconPath;
        int iconIndex;
        int showCommand;
        WORD storedHotkey;
    };
    constexpr WORD kCtrlAltH = 'H' | (HOTKEYF_CONTROL | HOTKEYF_ALT) << 8;
    constexpr WORD kShiftF5 = VK_F5 | HOTKEYF_SHIFT << 8;
    const Case cases[] = {
        {L"C:\\Program Files\\Browser\\browser.exe", L"http://www.helan.example/", nullopt, nullopt, nullopt, nullopt,
         L"C:\\Program Files\\Browser\\browser.exe", L"C:\\Program Files\\Browser\\",
         L"C:\\Program Files\\Browser\\browser.exe", 0, 0, 0},
        {L"C:\\browser.exe", L"http://cloud.helan.example/HelanUser/Login", nullopt, SW_SHOWMAXIMIZED, L"禾岚物流网",
         kCtrlAltH, L"C:\\browser.exe", L"C:\\", L"C:\\browser.exe", 0, SW_SHOWMAXIMIZED, kCtrlAltH},
        {L"C:\\Tools\\run", nullopt, nullopt, SW_SHOWNORMAL, nullopt, kShiftF5,
         L"C:\\Tools\\run", L"C:\\Tools\\", L"SHELL32.dll", 4, SW_SHOWNORMAL, kShiftF5},
        {L"C:\\Tools\\", nullopt, nullopt, SW_SHOWMINNOACTIVE, nullopt, nullopt,
         L"C:\\Tools", L"C:\\", L"SHELL32.dll", 4, SW_SHOWMINNOACTIVE, 0},
        {L"C:\\Tools\\\\sub\\x.exe", nullopt, nullopt, nullopt, nullopt, nullopt,
         L"C:\\Tools\\sub\\x.exe", L"C:\\Tools\\\\sub\\", L"C:\\Tools\\\\sub\\x.exe", 0, 0, 0},
        {L"D:\\淺x\\禾岚.exe", L"淺", nullopt, nullopt, L"淺 禾岚", nullopt,
         L"D:\\淺x\\禾岚.exe", L"D:\\淺x\\", L"D:\\淺x\\禾岚.exe", 0, 0, 0},
        {L"C:\\Program Files\\Browser\\browser.exe", L"", L"C:\\禾岚物流网\\icons.dll,2", 1, L"", nullopt,
         L"C:\\Program Files\\Browser\\browser.exe", L"C:\\Program Files\\Browser\\",
         L"C:\\禾岚物流网\\icons.dll", 2, 1, 0},
        // Outside every ANSI code page: each field as written.
        {L"C:\\Jörg 䶮" RARE L"\\b.exe", L"http://x.example/Jörg" RARE, L"D:\\Jörg 䶮" RARE L"\\i.ico,3", 1,
         L"Jörg 䶮" RARE, nullopt, L"C:\\Jörg 䶮" RARE L"\\b.exe", L"C:\\Jörg 䶮" RARE L"\\",
         L"D:\\Jörg 䶮" RARE L"\\i.ico", 3, 1, 0},
    };
    const std::wstring want = OnDesktop(L"HelanTest fields.lnk");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(L"target '") + c.target + L"'");
        std::wstring name = L"HelanTest fields";
        ASSERT_TRUE(
            CreateShortcutIn(desktop_, name, c.target, c.arguments, c.icon, c.windowStyle, c.description, c.hotkey));
        ASSERT_EQ(name, want);
        files::Shortcut link;
        ASSERT_TRUE(files::ReadShortcut(want, &link));
        EXPECT_EQ(link.target, c.storedTarget);
        EXPECT_EQ(link.arguments, c.arguments.value_or(L""));
        EXPECT_EQ(link.workingDirectory, c.workingDirectory);
        EXPECT_EQ(link.iconPath, c.iconPath);
        EXPECT_EQ(link.iconIndex, c.iconIndex);
        int showCommand = files::kUnreadNumber;
        WORD hotkey = 0xFFFF;
        ASSERT_TRUE(ReadHeader(want, &showCommand, &hotkey));
        EXPECT_EQ(showCommand, c.showCommand);
        EXPECT_EQ(hotkey, c.storedHotkey);
        EXPECT_EQ(link.hotkey, c.storedHotkey);
        EXPECT_EQ(link.description, c.description.value_or(L""));
        DeleteFileW(want.c_str());
    }
}

// A given icon is passed on as it stands, with no ",0" added; the shell
// stores it with index 0.
TEST_F(ShortcutTest, GivenIconWithoutIndex) {
    const std::wstring want = OnDesktop(L"HelanTest icon.lnk");
    const std::wstring icon = L"C:\\windows\\禾岚物流网\\禾岚物流网.ico";
    std::wstring name = L"HelanTest icon";
    ASSERT_TRUE(CreateShortcutIn(desktop_, name, L"C:\\Program Files\\Browser\\browser.exe", nullopt, icon));
    files::Shortcut link;
    ASSERT_TRUE(files::ReadShortcut(want, &link));
    EXPECT_EQ(link.iconPath, icon);
    EXPECT_EQ(link.iconIndex, 0);
}

TEST_F(ShortcutTest, ExistingShortcutIsReplaced) {
    const std::wstring want = OnDesktop(L"HelanTest replaced.lnk");
    ASSERT_TRUE(WriteOldLink(want));
    const std::wstring namesBefore = NameList(desktop_);
    std::wstring name = L"HelanTest replaced";
    ASSERT_TRUE(CreateShortcutIn(desktop_, name, L"C:\\New\\new.exe", L"--new", nullopt, nullopt, L"new"));
    EXPECT_EQ(NameList(desktop_), namesBefore);
    files::Shortcut link;
    ASSERT_TRUE(files::ReadShortcut(want, &link));
    EXPECT_EQ(link.target, L"C:\\New\\new.exe");
    EXPECT_EQ(link.arguments, L"--new");
    EXPECT_EQ(link.description, L"new");
}

// A refused target writes nothing and leaves the shortcut that stood at the
// path as it was.
TEST_F(ShortcutTest, TargetWithoutSeparatorIsRefused) {
    for (const wchar_t* target : {L"browser.exe", L"", L"淺.exe"}) {
        SCOPED_TRACE(std::wstring(L"target '") + target + L"'");
        const std::wstring want = OnDesktop(L"HelanTest refused.lnk");
        std::wstring name = L"C:\\Links\\HelanTest refused.url";
        EXPECT_FALSE(CreateShortcutIn(desktop_, name, target));
        EXPECT_EQ(name, want);  // the name is rewritten all the same
        EXPECT_FALSE(Exists(want));

        ASSERT_TRUE(WriteOldLink(want));
        name = L"HelanTest refused";
        EXPECT_FALSE(CreateShortcutIn(desktop_, name, target, L"--new", nullopt, nullopt, L"new"));
        files::Shortcut link;
        ASSERT_TRUE(files::ReadShortcut(want, &link));
        EXPECT_EQ(link.target, kOldTarget);
        EXPECT_EQ(link.description, kOldDescription);
        DeleteFileW(want.c_str());
    }
}

TEST_F(ShortcutTest, FailingShellObjectKeepsTheOldShortcut) {
    const std::wstring want = OnDesktop(L"HelanTest no shell.lnk");
    for (bool old : {false, true}) {
        SCOPED_TRACE(old ? L"with an old shortcut" : L"without one");
        if (old) {
            ASSERT_TRUE(WriteOldLink(want));
        }
        std::wstring name = L"HelanTest no shell";
        EXPECT_FALSE(CreateShortcutInWith(kNoSuchClass, desktop_, name, L"C:\\New\\new.exe", nullopt, nullopt, nullopt,
                                          L"new", nullopt));
        EXPECT_EQ(name, want);
        if (!old) {
            EXPECT_FALSE(Exists(want));
            continue;
        }
        files::Shortcut link;
        ASSERT_TRUE(files::ReadShortcut(want, &link));
        EXPECT_EQ(link.description, kOldDescription);
    }
}

// Something at the shortcut's name that the writer cannot or may not replace.
// The old shortcut there already starts the new target with the new
// arguments, so only its description tells it from a file written by this
// call: true must mean this call's shortcut stands there.
TEST_F(ShortcutTest, BlockedNameIsReportedAndWhatStoodThereStays) {
    enum class Obstacle { Folder, OpenWithoutSharing, OpenWithAllSharing, ReadOnly };
    struct Case {
        const wchar_t* what;
        Obstacle obstacle;
        bool mayReplace;  // systems differ here (Wine lets root replace a read-only file)
    };
    const Case cases[] = {
        {L"a folder of that name", Obstacle::Folder, false},
        {L"the old shortcut open without sharing", Obstacle::OpenWithoutSharing, false},
        {L"the old shortcut open with read, write and delete sharing", Obstacle::OpenWithAllSharing, true},
        {L"the old shortcut read-only", Obstacle::ReadOnly, true},
    };
    const wchar_t* target = L"C:\\HelanTest new\\new.exe";
    const wchar_t* arguments = L"http://www.helan.example/";
    const std::wstring want = OnDesktop(L"HelanTest blocked.lnk");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearAway(want);
        std::string oldBytes;
        if (c.obstacle == Obstacle::Folder) {
            ASSERT_TRUE(CreateDirectoryW(want.c_str(), nullptr)) << GetLastError();
            ASSERT_TRUE(WriteBytes(want + kKeptFile, "kept"));
        } else {
            ASSERT_TRUE(WriteOldLink(want, target, arguments));
            oldBytes = ReadBytes(want);
            if (c.obstacle == Obstacle::ReadOnly) {
                ASSERT_TRUE(SetFileAttributesW(want.c_str(), FILE_ATTRIBUTE_READONLY)) << GetLastError();
            }
        }
        handles::UniqueFile held;
        if (c.obstacle == Obstacle::OpenWithoutSharing || c.obstacle == Obstacle::OpenWithAllSharing) {
            DWORD sharing = c.obstacle == Obstacle::OpenWithoutSharing
                                ? 0
                                : FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
            held.reset(CreateFileW(want.c_str(), GENERIC_READ, sharing, nullptr, OPEN_EXISTING, 0, nullptr));
            ASSERT_TRUE(held) << "cannot hold the old shortcut open: " << GetLastError();
        }
        const std::wstring namesBefore = NameList(desktop_);

        std::wstring name = L"HelanTest blocked";
        bool written = CreateShortcutIn(desktop_, name, target, arguments, nullopt, nullopt, L"new");
        EXPECT_EQ(name, want);
        EXPECT_EQ(NameList(desktop_), namesBefore);  // nothing left beside it
        // The other program lets go: a deletion left pending happens now.
        held.reset();

        if (!c.mayReplace) {
            EXPECT_FALSE(written);
        }
        if (written) {
            files::Shortcut link;
            ::testing::AssertionResult read = files::ReadShortcut(want, &link);
            EXPECT_TRUE(read);
            if (read) {
                EXPECT_EQ(link.target, target);
                EXPECT_EQ(link.arguments, arguments);
                EXPECT_EQ(link.description, L"new");
            }
        } else if (c.obstacle == Obstacle::Folder) {
            EXPECT_TRUE(IsFolder(want));
            EXPECT_EQ(ReadBytes(want + kKeptFile), "kept");
        } else {
            EXPECT_EQ(ReadBytes(want), oldBytes);
        }
        EXPECT_EQ(NameList(desktop_), namesBefore);
    }
}

// Names at the length limit of a path: one that fits is written; a longer
// one may be refused, but is never reported written when it is not, nor left
// written behind a refusal.
TEST_F(ShortcutTest, LongNamesAreWrittenOrRefusedTruthfully) {
    struct Case {
        int pathLength;  // characters of the shortcut's full path
        bool fits;
    };
    const Case cases[] = {{MAX_PATH - 1, true}, {MAX_PATH, false}, {MAX_PATH + 4, false}, {MAX_PATH + 20, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(L"path of " + std::to_wstring(c.pathLength) + L" characters");
        std::wstring title = L"HelanTest ";
        title.resize(static_cast<size_t>(c.pathLength) - desktop_.size() - 4, L'x');
        const std::wstring want = OnDesktop(title + L".lnk");
        ASSERT_EQ(want.size(), static_cast<size_t>(c.pathLength));
        const std::wstring namesBefore = NameList(desktop_);

        std::wstring name = title;
        bool written = CreateShortcutIn(desktop_, name, L"C:\\New\\new.exe", L"--new");
        EXPECT_EQ(name, want);
        if (c.fits) {
            EXPECT_TRUE(written);
        }
        if (written) {
            files::Shortcut link;
            ::testing::AssertionResult read = files::ReadShortcut(want, &link);
            EXPECT_TRUE(read);
            EXPECT_EQ(link.target, L"C:\\New\\new.exe");
        } else {
            EXPECT_EQ(NameList(desktop_), namesBefore);
        }
        ClearAway(want);
    }
}

// The writer with a folder of its own: the shortcut lands in that folder,
// whether or not it ends in "\\", and nowhere else; a folder that is not
// there or not absolute gets nothing.
TEST_F(ShortcutTest, WritesIntoTheGivenFolder) {
    if (!FileNamesCanHoldChinese(desktop_)) GTEST_SKIP() << "this Wine cannot create Chinese file names (no UTF-8 locale)";
    const files::TempFolder temp(L"HelanTest folders");
    const std::wstring parent = temp.path();
    const std::wstring folder = parent + L"\\HelanTest 淺 Jörg 䶮" RARE;
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr)) << GetLastError();
    const std::wstring fileAsFolder = parent + L"\\HelanTest file";
    ASSERT_TRUE(WriteBytes(fileAsFolder, "a file"));
    const std::wstring want = folder + L"\\HelanTest in.lnk";
    const std::wstring target = L"C:\\Program Files\\Browser\\browser.exe";
    const std::wstring desktopBefore = NameList(desktop_);

    for (const std::wstring& given : {folder, folder + L"\\"}) {
        SCOPED_TRACE(L"folder '" + given + L"'");
        std::wstring name = L"C:\\Links\\HelanTest in.url";
        ASSERT_TRUE(CreateShortcutIn(given, name, target, L"http://www.helan.example/", L"C:\\禾岚物流网\\i.ico,0", 1));
        EXPECT_EQ(name, want);
        EXPECT_EQ(NameList(folder + L"\\"), L"HelanTest in.lnk|");
        files::Shortcut link;
        ASSERT_TRUE(files::ReadShortcut(want, &link));
        EXPECT_EQ(link.target, target);
        EXPECT_EQ(link.arguments, L"http://www.helan.example/");
        EXPECT_EQ(link.workingDirectory, L"C:\\Program Files\\Browser\\");
        EXPECT_EQ(link.iconPath, L"C:\\禾岚物流网\\i.ico");
        ClearAway(want);
    }

    const std::wstring parentBefore = NameList(parent + L"\\");
    for (const std::wstring& refused :
         {std::wstring(), std::wstring(L"HelanTest relative"), parent + L"\\HelanTest missing", fileAsFolder,
          std::wstring(L"\\HelanTest rooted")}) {
        SCOPED_TRACE(L"folder '" + refused + L"'");
        std::wstring name = L"HelanTest refused";
        EXPECT_FALSE(CreateShortcutIn(refused, name, target, L"--new"));
        EXPECT_FALSE(Exists(name)) << name;
        EXPECT_EQ(NameList(parent + L"\\"), parentBefore);
    }
    EXPECT_EQ(NameList(desktop_), desktopBefore);
}

// Into a folder of the caller's, such as a Start-menu folder: the shortcut
// lands there and nowhere else; a folder that is not absolute is refused
// before anything is written.
TEST_F(ShortcutTest, IntoAGivenFolder) {
    const files::TempFolder temp(L"HelanTest 开始菜单");
    const std::wstring folder = temp.withBackslash();
    const std::wstring desktopBefore = NameList(desktop_);

    std::wstring name = L"C:\\Apps\\HelanTest Site.url";
    ASSERT_TRUE(CreateShortcutIn(folder, name, L"C:\\Program Files\\Browser\\browser.exe", L"--site"));
    EXPECT_EQ(name, folder + L"HelanTest Site.lnk");
    files::Shortcut link;
    ASSERT_TRUE(files::ReadShortcut(name, &link));
    EXPECT_EQ(link.target, L"C:\\Program Files\\Browser\\browser.exe");
    EXPECT_EQ(link.arguments, L"--site");
    EXPECT_EQ(NameList(folder), L"HelanTest Site.lnk|");  // no temporary file left beside it
    EXPECT_EQ(NameList(desktop_), desktopBefore);

    for (const std::wstring& refused : {std::wstring(L"HelanTest relative\\"), std::wstring(L"\\HelanTest rooted\\"),
                                       std::wstring()}) {
        SCOPED_TRACE(L"folder '" + refused + L"'");
        std::wstring other = L"HelanTest Refused";
        EXPECT_FALSE(CreateShortcutIn(refused, other, L"C:\\Program Files\\Browser\\browser.exe"));
    }
    EXPECT_EQ(NameList(folder), L"HelanTest Site.lnk|");
    EXPECT_EQ(NameList(desktop_), desktopBefore);
}

}  // namespace
