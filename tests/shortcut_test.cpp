// The desktop shortcut writer under Wine, against the real shell: shortcuts
// are written into the desktop folder of the test's Wine prefix and read
// back through IShellLinkA + IPersistFile (WshShortcut.Load is a stub in
// Wine). Every file a test writes starts with "HelanTest" (or is the bare
// ".lnk") and is deleted again.
#include "install/shortcut.h"

#include <windows.h>
#include <objbase.h>
#include <ole2.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "win/handles.h"
#include "install/automation.h"

namespace {

using handles::ComPtr;
using std::nullopt;

constexpr char kSentinel[] = "#sentinel#";
constexpr int kSentinelNumber = -12345;

std::string Hex(HRESULT hr) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%08lX", static_cast<unsigned long>(hr));
    return buffer;
}

std::wstring Wide(const std::string& s) {
    int n = MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, nullptr, 0);
    std::wstring w(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, w.data(), n);
    w.resize(static_cast<size_t>(n > 0 ? n - 1 : 0));
    return w;
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool IsFolder(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Every byte of a file, read with all sharing; what went wrong otherwise.
std::string ReadBytes(const std::string& path) {
    handles::UniqueFile file(CreateFileA(path.c_str(), GENERIC_READ,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return "(cannot open " + path + ": error " + std::to_string(GetLastError()) + ")";
    std::string content;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr) && read > 0) content.append(buffer, read);
    return content;
}

bool WriteBytes(const std::string& path, const std::string& content) {
    handles::UniqueFile file(
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    return file && WriteFile(file.get(), content.data(), static_cast<DWORD>(content.size()), &written, nullptr) &&
           written == content.size();
}

// The names in `folder` (ending in "\\"), sorted, each followed by "|".
std::string NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    handles::UniqueFind find(FindFirstFileA((folder + "*").c_str(), &data));
    if (!find) return "(none)";
    do {
        std::string name = data.cFileName;
        if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileA(find.get(), &data));
    std::sort(names.begin(), names.end());
    std::string joined;
    for (const std::string& n : names) joined += n + "|";
    return joined;
}

// The file a test put inside a folder that stands at a shortcut's name.
constexpr char kKeptFile[] = "\\HelanTest kept.txt";

// Takes away whatever a test left at `path`: a file, read-only or not, or a
// folder holding kKeptFile. Through the "\\?\" form, so that a path too long
// for the ANSI functions goes too.
void ClearAway(const std::string& path) {
    const std::wstring file = L"\\\\?\\" + Wide(path);
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(file.c_str());
    DeleteFileW((file + Wide(kKeptFile)).c_str());
    RemoveDirectoryW(file.c_str());
}

// A shortcut's fields as the shell reads them from the file.
struct Link {
    std::string target = kSentinel;
    std::string arguments = kSentinel;
    std::string workingDirectory = kSentinel;
    std::string iconPath = kSentinel;
    int iconIndex = kSentinelNumber;
    std::string description = kSentinel;
};

::testing::AssertionResult ReadLink(const std::string& path, Link* link) {
    ComPtr<IShellLinkA> shellLink;
    HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                  shellLink.put_void());
    if (FAILED(hr)) return ::testing::AssertionFailure() << "CoCreateInstance(ShellLink) " << Hex(hr);
    ComPtr<IPersistFile> file;
    hr = shellLink.As(&file);
    if (FAILED(hr)) return ::testing::AssertionFailure() << "QueryInterface(IPersistFile) " << Hex(hr);
    hr = file->Load(Wide(path).c_str(), STGM_READ);
    if (FAILED(hr)) return ::testing::AssertionFailure() << "IPersistFile::Load(" << path << ") " << Hex(hr);

    // Each field is read into a buffer pre-filled with a sentinel, so that a
    // call that leaves it alone shows.
    char buffer[INFOTIPSIZE];
    auto read = [&](const char* what, auto call, std::string* out) -> ::testing::AssertionResult {
        std::snprintf(buffer, sizeof buffer, "%s", kSentinel);
        HRESULT result = call();
        if (FAILED(result)) return ::testing::AssertionFailure() << what << " " << Hex(result);
        *out = buffer;
        return ::testing::AssertionSuccess();
    };
    ::testing::AssertionResult ok = ::testing::AssertionSuccess();
    if (!(ok = read("GetPath", [&] { return shellLink->GetPath(buffer, MAX_PATH, nullptr, SLGP_RAWPATH); },
                    &link->target)))
        return ok;
    if (!(ok = read("GetArguments", [&] { return shellLink->GetArguments(buffer, INFOTIPSIZE); }, &link->arguments)))
        return ok;
    if (!(ok = read("GetWorkingDirectory", [&] { return shellLink->GetWorkingDirectory(buffer, MAX_PATH); },
                    &link->workingDirectory)))
        return ok;
    if (!(ok = read("GetIconLocation",
                    [&] { return shellLink->GetIconLocation(buffer, MAX_PATH, &link->iconIndex); }, &link->iconPath)))
        return ok;
    if (!(ok = read("GetDescription", [&] { return shellLink->GetDescription(buffer, INFOTIPSIZE); },
                    &link->description)))
        return ok;
    return ::testing::AssertionSuccess();
}

// The show command as the file holds it: ShellLinkHeader.ShowCommand at
// offset 0x3C of a header of 0x4C bytes ([MS-SHLLINK] 2.1). Wine's
// IShellLink::Load does not read it back (GetShowCmd then gives 1), so the
// file is asked directly.
::testing::AssertionResult ReadShowCommand(const std::string& path, int* showCommand) {
    handles::UniqueFile file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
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
    return ::testing::AssertionSuccess();
}

// Whether this Wine can name a file in GBK at all. It cannot when its Unix
// side runs without a UTF-8 locale (LC_ALL names a locale this machine has
// not generated): every such file name is then "not found".
bool FileNamesCanHoldGbk(const std::string& folder) {
    const std::string probe = folder + "HelanTest 禾岚 probe.tmp";
    handles::UniqueFile file(
        CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    file.reset();
    DeleteFileA(probe.c_str());
    return true;
}

// An "old" shortcut written straight through the shell, told apart by its
// description.
constexpr char kOldTarget[] = "C:\\HelanTest old\\old.exe";
constexpr char kOldDescription[] = "the shortcut that stood there";

::testing::AssertionResult WriteOldLink(const std::string& path, const char* target = kOldTarget,
                                        const char* arguments = "") {
    ComPtr<IShellLinkA> shellLink;
    HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                  shellLink.put_void());
    if (FAILED(hr)) return ::testing::AssertionFailure() << "CoCreateInstance(ShellLink) " << Hex(hr);
    if (FAILED(hr = shellLink->SetPath(target))) return ::testing::AssertionFailure() << "SetPath " << Hex(hr);
    if (FAILED(hr = shellLink->SetArguments(arguments)))
        return ::testing::AssertionFailure() << "SetArguments " << Hex(hr);
    if (FAILED(hr = shellLink->SetDescription(kOldDescription)))
        return ::testing::AssertionFailure() << "SetDescription " << Hex(hr);
    ComPtr<IPersistFile> file;
    if (FAILED(hr = shellLink.As(&file))) return ::testing::AssertionFailure() << "IPersistFile " << Hex(hr);
    if (FAILED(hr = file->Save(Wide(path).c_str(), TRUE))) return ::testing::AssertionFailure() << "Save " << Hex(hr);
    return ::testing::AssertionSuccess();
}

struct NameCase {
    const char* name;
    const char* file;  // where the shortcut lands, in the desktop folder
};

class ShortcutTest : public ::testing::Test {
protected:
    void SetUp() override {
        HRESULT hr = OleInitialize(nullptr);
        ASSERT_TRUE(SUCCEEDED(hr)) << "OleInitialize " << Hex(hr);
        oleStarted_ = true;
        char buffer[MAX_PATH] = {};
        ASSERT_TRUE(SHGetSpecialFolderPathA(nullptr, buffer, CSIDL_DESKTOPDIRECTORY, FALSE));
        desktop_ = std::string(buffer) + "\\";
    }
    void TearDown() override {
        for (const std::string& path : written_) ClearAway(path);
        if (oleStarted_) OleUninitialize();
    }
    // A file on the desktop that this test may write; deleted afterwards.
    std::string OnDesktop(const std::string& file) {
        std::string path = desktop_ + file;
        written_.push_back(path);
        ClearAway(path);
        return path;
    }

    void CheckNamesLand(const std::vector<NameCase>& cases);

    std::string desktop_;
    std::vector<std::string> written_;
    bool oleStarted_ = false;
};

TEST(ShortcutPaths, FileTitleAndExtension) {
    struct Case { const char* path; const char* title; const char* titleWithExtension; const char* extension; };
    const Case cases[] = {
        {"C:\\a\\b.c.d", "b.c", "b.c.d", ".d"},
        {"C:\\dir.d\\file", "file", "file", ""},  // the dot lies in a folder name
        {"C:\\Apps\\禾岚物流网.url", "禾岚物流网", "禾岚物流网.url", ".url"},
        {"禾岚物流网.url", "禾岚物流网", "禾岚物流网.url", ".url"},
        {"C:\\Links\\Tool.LNK", "Tool", "Tool.LNK", ".LNK"},
        {"a.lnk.old", "a.lnk", "a.lnk.old", ".old"},
        {"C:\\dir\\.lnk", "", ".lnk", ".lnk"},
        {"C:\\dir\\name.", "name", "name.", "."},
        {"", "", "", ""},
        // Trail byte 0x5C is no separator: the file name is all of "淺.txt".
        {"D:\\dir\\淺.txt", "淺", "淺.txt", ".txt"},
        {"D:\\淺x\\y", "y", "y", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileTitle(c.path), c.title);
        EXPECT_EQ(FileTitle(c.path, 0), c.title);
        EXPECT_EQ(FileTitle(c.path, 1), c.titleWithExtension);
        EXPECT_EQ(FileTitle(c.path, -7), c.titleWithExtension);  // any nonzero value
        EXPECT_EQ(FileExtension(c.path), c.extension);
    }
}

// Writes a shortcut for each name and checks where it lands.
void ShortcutTest::CheckNamesLand(const std::vector<NameCase>& cases) {
    const std::string target = "C:\\Program Files\\Browser\\browser.exe";
    for (const NameCase& c : cases) {
        SCOPED_TRACE(std::string("name '") + c.name + "'");
        const std::string want = OnDesktop(c.file);
        std::string name = c.name;
        ASSERT_TRUE(CreateDesktopShortcut(name, target));
        EXPECT_EQ(name, want);
        ASSERT_TRUE(Exists(want));
        Link link;
        ASSERT_TRUE(ReadLink(want, &link));
        EXPECT_EQ(link.target, target);
        DeleteFileA(want.c_str());
    }
}

TEST_F(ShortcutTest, NameBecomesAFileOnTheDesktop) {
    CheckNamesLand({
        {"C:\\Apps\\HelanTest Site.url", "HelanTest Site.lnk"},  // folder and extension dropped
        {"HelanTest Site.url", "HelanTest Site.url.lnk"},          // no folder: extension kept
        {"HelanTest Tool.LNK", "HelanTest Tool.LNK"},              // no second suffix
        {"HelanTest Tool.LnK", "HelanTest Tool.LnK"},
        {"HelanTest a.lnk.old", "HelanTest a.lnk.old"},            // ".lnk" inside is enough
        {"C:\\Links\\HelanTest Tool.lnk", "HelanTest Tool.lnk"},   // suffix dropped and added again
        {"HelanTest Site", "HelanTest Site.lnk"},
        {"", ".lnk"},
    });
}

TEST_F(ShortcutTest, GbkNameBecomesAFileOnTheDesktop) {
    if (!FileNamesCanHoldGbk(desktop_)) {
        GTEST_SKIP() << "this Wine cannot create GBK file names: its Unix side has no UTF-8 locale "
                        "(generate zh_CN.UTF-8, or point LOCPATH at one)";
    }
    CheckNamesLand({
        {"C:\\Apps\\HelanTest 禾岚物流网.url", "HelanTest 禾岚物流网.lnk"},
        {"HelanTest 禾岚物流网.url", "HelanTest 禾岚物流网.url.lnk"},
        {"HelanTest 禾岚物流网", "HelanTest 禾岚物流网.lnk"},
        {"D:\\淺\\HelanTest 淺.url", "HelanTest 淺.lnk"},
        // Only a trail byte 0x5C, no folder: the name stays whole.
        {"HelanTest 淺.url", "HelanTest 淺.url.lnk"},
        {"HelanTest 乗.LNK", "HelanTest 乗.LNK"},
    });
}

TEST_F(ShortcutTest, SameTitleReplacesTheEarlierShortcut) {
    const std::string want = OnDesktop("HelanTest Same.lnk");
    std::string first = "C:\\Apps\\HelanTest Same.url";
    ASSERT_TRUE(CreateDesktopShortcut(first, "C:\\First\\first.exe", nullopt, nullopt, nullopt, "first"));
    std::string second = "D:\\Other\\HelanTest Same.url";
    ASSERT_TRUE(CreateDesktopShortcut(second, "C:\\Second\\second.exe", nullopt, nullopt, nullopt, "second"));
    EXPECT_EQ(first, want);
    EXPECT_EQ(second, want);
    Link link;
    ASSERT_TRUE(ReadLink(want, &link));
    EXPECT_EQ(link.target, "C:\\Second\\second.exe");
    EXPECT_EQ(link.description, "second");
}

TEST_F(ShortcutTest, FieldsAsTheShellReadsThem) {
    struct Case {
        const char* target;
        std::optional<std::string> arguments;
        std::optional<std::string> icon;
        std::optional<int> windowStyle;
        std::optional<std::string> description;
        // What the file holds:
        const char* storedTarget;  // the shell keeps the target as a full path
        const char* workingDirectory;
        const char* iconPath;
        int iconIndex;
        int showCommand;
    };
    const Case cases[] = {
        {"C:\\Program Files\\Browser\\browser.exe", "http://www.helan.example/", nullopt, nullopt, nullopt,
         "C:\\Program Files\\Browser\\browser.exe", "C:\\Program Files\\Browser\\",
         "C:\\Program Files\\Browser\\browser.exe", 0, 0},
        {"C:\\browser.exe", "http://cloud.helan.example/HelanUser/Login", nullopt, SW_SHOWMAXIMIZED, "禾岚物流网",
         "C:\\browser.exe", "C:\\", "C:\\browser.exe", 0, SW_SHOWMAXIMIZED},
        {"C:\\Tools\\run", nullopt, nullopt, SW_SHOWNORMAL, nullopt,
         "C:\\Tools\\run", "C:\\Tools\\", "SHELL32.dll", 4, SW_SHOWNORMAL},
        {"C:\\Tools\\", nullopt, nullopt, SW_SHOWMINNOACTIVE, nullopt,
         "C:\\Tools\\", "C:\\", "SHELL32.dll", 4, SW_SHOWMINNOACTIVE},
        {"C:\\Tools\\\\sub\\x.exe", nullopt, nullopt, nullopt, nullopt,
         "C:\\Tools\\sub\\x.exe", "C:\\Tools\\\\sub\\", "C:\\Tools\\\\sub\\x.exe", 0, 0},
        {"D:\\淺x\\禾岚.exe", "淺", nullopt, nullopt, "淺 禾岚",
         "D:\\淺x\\禾岚.exe", "D:\\淺x\\", "D:\\淺x\\禾岚.exe", 0, 0},
        {"C:\\Program Files\\Browser\\browser.exe", "", "C:\\禾岚物流网\\icons.dll,2", 1, "",
         "C:\\Program Files\\Browser\\browser.exe", "C:\\Program Files\\Browser\\",
         "C:\\禾岚物流网\\icons.dll", 2, 1},
    };
    const std::string want = OnDesktop("HelanTest fields.lnk");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("target '") + c.target + "'");
        std::string name = "HelanTest fields";
        ASSERT_TRUE(CreateDesktopShortcut(name, c.target, c.arguments, c.icon, c.windowStyle, c.description));
        ASSERT_EQ(name, want);
        Link link;
        ASSERT_TRUE(ReadLink(want, &link));
        EXPECT_EQ(link.target, c.storedTarget);
        EXPECT_EQ(link.arguments, c.arguments.value_or(""));
        EXPECT_EQ(link.workingDirectory, c.workingDirectory);
        EXPECT_EQ(link.iconPath, c.iconPath);
        EXPECT_EQ(link.iconIndex, c.iconIndex);
        int showCommand = kSentinelNumber;
        ASSERT_TRUE(ReadShowCommand(want, &showCommand));
        EXPECT_EQ(showCommand, c.showCommand);
        EXPECT_EQ(link.description, c.description.value_or(""));
        DeleteFileA(want.c_str());
    }
}

// A given icon is passed on as it stands, with no ",0" added; Windows
// stores it with index 0. Wine's WshShortcut refuses an icon location
// without ",index" (E_FAIL): there this is an expected failure, which fails
// the day Wine takes a bare path.
TEST_F(ShortcutTest, GivenIconWithoutIndex) {
    const std::string want = OnDesktop("HelanTest icon.lnk");
    const std::string icon = "C:\\windows\\禾岚物流网\\禾岚物流网.ico";
    std::string name = "HelanTest icon";
    ASSERT_TRUE(CreateDesktopShortcut(name, "C:\\Program Files\\Browser\\browser.exe", nullopt, icon));
    Link link;
    ASSERT_TRUE(ReadLink(want, &link));
    EXPECT_NE(link.iconPath, "C:\\Program Files\\Browser\\browser.exe");
    const bool stored = link.iconPath == icon && link.iconIndex == 0;
    if (GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version")) {
        EXPECT_FALSE(stored) << "Wine now accepts a bare icon path: this test no longer fails as expected, "
                                "make it an ordinary test";
    } else {
        EXPECT_TRUE(stored) << "icon '" << link.iconPath << "', index " << link.iconIndex;
    }
}

TEST_F(ShortcutTest, ExistingShortcutIsReplaced) {
    const std::string want = OnDesktop("HelanTest replaced.lnk");
    ASSERT_TRUE(WriteOldLink(want));
    const std::string namesBefore = NamesIn(desktop_);
    std::string name = "HelanTest replaced";
    ASSERT_TRUE(CreateDesktopShortcut(name, "C:\\New\\new.exe", "--new", nullopt, nullopt, "new"));
    EXPECT_EQ(NamesIn(desktop_), namesBefore);
    Link link;
    ASSERT_TRUE(ReadLink(want, &link));
    EXPECT_EQ(link.target, "C:\\New\\new.exe");
    EXPECT_EQ(link.arguments, "--new");
    EXPECT_EQ(link.description, "new");
}

// A refused target writes nothing and leaves the shortcut that stood at the
// path as it was.
TEST_F(ShortcutTest, TargetWithoutSeparatorIsRefused) {
    for (const char* target : {"browser.exe", "", "淺.exe"}) {
        SCOPED_TRACE(std::string("target '") + target + "'");
        const std::string want = OnDesktop("HelanTest refused.lnk");
        std::string name = "C:\\Links\\HelanTest refused.url";
        EXPECT_FALSE(CreateDesktopShortcut(name, target));
        EXPECT_EQ(name, want);  // the name is rewritten all the same
        EXPECT_FALSE(Exists(want));

        ASSERT_TRUE(WriteOldLink(want));
        name = "HelanTest refused";
        EXPECT_FALSE(CreateDesktopShortcut(name, target, "--new", nullopt, nullopt, "new"));
        Link link;
        ASSERT_TRUE(ReadLink(want, &link));
        EXPECT_EQ(link.target, kOldTarget);
        EXPECT_EQ(link.description, kOldDescription);
        DeleteFileA(want.c_str());
    }
}

TEST_F(ShortcutTest, FailingShellObjectKeepsTheOldShortcut) {
    const std::string want = OnDesktop("HelanTest no shell.lnk");
    for (bool old : {false, true}) {
        SCOPED_TRACE(old ? "with an old shortcut" : "without one");
        if (old) {
            ASSERT_TRUE(WriteOldLink(want));
        }
        std::string name = "HelanTest no shell";
        EXPECT_FALSE(CreateDesktopShortcutWith({"HelanNoSuchShellClass", "wshom.ocx"}, name,
                                               "C:\\New\\new.exe", nullopt, nullopt, nullopt, "new", nullopt));
        EXPECT_EQ(name, want);
        if (!old) {
            EXPECT_FALSE(Exists(want));
            continue;
        }
        Link link;
        ASSERT_TRUE(ReadLink(want, &link));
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
        const char* what;
        Obstacle obstacle;
        bool mayReplace;  // systems differ here (Wine lets root replace a read-only file)
    };
    const Case cases[] = {
        {"a folder of that name", Obstacle::Folder, false},
        {"the old shortcut open without sharing", Obstacle::OpenWithoutSharing, false},
        {"the old shortcut open with read, write and delete sharing", Obstacle::OpenWithAllSharing, true},
        {"the old shortcut read-only", Obstacle::ReadOnly, true},
    };
    const char* target = "C:\\HelanTest new\\new.exe";
    const char* arguments = "http://www.helan.example/";
    const std::string want = OnDesktop("HelanTest blocked.lnk");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearAway(want);
        std::string oldBytes;
        if (c.obstacle == Obstacle::Folder) {
            ASSERT_TRUE(CreateDirectoryA(want.c_str(), nullptr)) << GetLastError();
            ASSERT_TRUE(WriteBytes(want + kKeptFile, "kept"));
        } else {
            ASSERT_TRUE(WriteOldLink(want, target, arguments));
            oldBytes = ReadBytes(want);
            if (c.obstacle == Obstacle::ReadOnly) {
                ASSERT_TRUE(SetFileAttributesA(want.c_str(), FILE_ATTRIBUTE_READONLY)) << GetLastError();
            }
        }
        handles::UniqueFile held;
        if (c.obstacle == Obstacle::OpenWithoutSharing || c.obstacle == Obstacle::OpenWithAllSharing) {
            DWORD sharing = c.obstacle == Obstacle::OpenWithoutSharing
                                ? 0
                                : FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
            held.reset(CreateFileA(want.c_str(), GENERIC_READ, sharing, nullptr, OPEN_EXISTING, 0, nullptr));
            ASSERT_TRUE(held) << "cannot hold the old shortcut open: " << GetLastError();
        }
        const std::string namesBefore = NamesIn(desktop_);

        std::string name = "HelanTest blocked";
        bool written = CreateDesktopShortcut(name, target, arguments, nullopt, nullopt, "new");
        EXPECT_EQ(name, want);
        EXPECT_EQ(NamesIn(desktop_), namesBefore);  // nothing left beside it
        // The other program lets go: a deletion left pending happens now.
        held.reset();

        if (!c.mayReplace) {
            EXPECT_FALSE(written);
        }
        if (written) {
            Link link;
            ::testing::AssertionResult read = ReadLink(want, &link);
            EXPECT_TRUE(read);
            if (read) {
                EXPECT_EQ(link.target, target);
                EXPECT_EQ(link.arguments, arguments);
                EXPECT_EQ(link.description, "new");
            }
        } else if (c.obstacle == Obstacle::Folder) {
            EXPECT_TRUE(IsFolder(want));
            EXPECT_EQ(ReadBytes(want + kKeptFile), "kept");
        } else {
            EXPECT_EQ(ReadBytes(want), oldBytes);
        }
        EXPECT_EQ(NamesIn(desktop_), namesBefore);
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
        SCOPED_TRACE("path of " + std::to_string(c.pathLength) + " characters");
        std::string title = "HelanTest ";
        title.resize(static_cast<size_t>(c.pathLength) - desktop_.size() - 4, 'x');
        const std::string want = OnDesktop(title + ".lnk");
        ASSERT_EQ(want.size(), static_cast<size_t>(c.pathLength));
        const std::string namesBefore = NamesIn(desktop_);

        std::string name = title;
        bool written = CreateDesktopShortcut(name, "C:\\New\\new.exe", "--new");
        EXPECT_EQ(name, want);
        if (c.fits) {
            EXPECT_TRUE(written);
        }
        if (written) {
            Link link;
            ::testing::AssertionResult read = ReadLink(want, &link);
            EXPECT_TRUE(read);
            EXPECT_EQ(link.target, "C:\\New\\new.exe");
        } else {
            EXPECT_EQ(NamesIn(desktop_), namesBefore);
        }
        ClearAway(want);
    }
}

// The writer with a folder of its own: the shortcut lands in that folder,
// whether or not it ends in "\\", and nowhere else; a folder that is not
// there or not absolute gets nothing.
TEST_F(ShortcutTest, WritesIntoTheGivenFolder) {
    if (!FileNamesCanHoldGbk(desktop_)) GTEST_SKIP() << "this Wine cannot create GBK file names (no UTF-8 locale)";
    char temp[MAX_PATH] = {};
    ASSERT_GT(GetTempPathA(MAX_PATH, temp), 0u);
    // 淺 (9C 5C) at the end: the folder does not end in a separator.
    const std::string parent = std::string(temp) + "HelanTest folders " + std::to_string(GetCurrentProcessId());
    const std::string folder = parent + "\\HelanTest 淺";
    ASSERT_TRUE(CreateDirectoryA(parent.c_str(), nullptr)) << GetLastError();
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr)) << GetLastError();
    const std::string fileAsFolder = parent + "\\HelanTest file";
    ASSERT_TRUE(WriteBytes(fileAsFolder, "a file"));
    const std::string want = folder + "\\HelanTest in.lnk";
    struct Cleanup {
        std::string parent, folder, want, file;
        ~Cleanup() {
            ClearAway(want);
            RemoveDirectoryA(folder.c_str());
            DeleteFileA(file.c_str());
            RemoveDirectoryA(parent.c_str());
        }
    } cleanup{parent, folder, want, fileAsFolder};
    const std::string target = "C:\\Program Files\\Browser\\browser.exe";
    const std::string desktopBefore = NamesIn(desktop_);

    for (const std::string& given : {folder, folder + "\\"}) {
        SCOPED_TRACE("folder '" + given + "'");
        std::string name = "C:\\Links\\HelanTest in.url";
        ASSERT_TRUE(CreateShortcutIn(given, name, target, "http://www.helan.example/", "C:\\禾岚物流网\\i.ico,0", 1));
        EXPECT_EQ(name, want);
        EXPECT_EQ(NamesIn(folder + "\\"), "HelanTest in.lnk|");
        Link link;
        ASSERT_TRUE(ReadLink(want, &link));
        EXPECT_EQ(link.target, target);
        EXPECT_EQ(link.arguments, "http://www.helan.example/");
        EXPECT_EQ(link.workingDirectory, "C:\\Program Files\\Browser\\");
        EXPECT_EQ(link.iconPath, "C:\\禾岚物流网\\i.ico");
        ClearAway(want);
    }

    const std::string parentBefore = NamesIn(parent + "\\");
    for (const std::string& refused :
         {std::string(), std::string("HelanTest relative"), parent + "\\HelanTest missing", fileAsFolder,
          std::string("\\HelanTest rooted")}) {
        SCOPED_TRACE("folder '" + refused + "'");
        std::string name = "HelanTest refused";
        EXPECT_FALSE(CreateShortcutIn(refused, name, target, "--new"));
        EXPECT_FALSE(Exists(name)) << name;
        EXPECT_EQ(NamesIn(parent + "\\"), parentBefore);
    }
    EXPECT_EQ(NamesIn(desktop_), desktopBefore);
}

// Into a folder of the caller's, such as a Start-menu folder: the shortcut
// lands there and nowhere else; a folder that is not absolute is refused
// before anything is written.
TEST_F(ShortcutTest, IntoAGivenFolder) {
    char temp[MAX_PATH] = {};
    ASSERT_GT(GetTempPathA(MAX_PATH, temp), 0u);
    const std::string folder = std::string(temp) + "HelanTest 开始菜单\\";
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr) || IsFolder(folder));
    // Cleared in this order: the shortcut, then its folder.
    written_.push_back(folder + "HelanTest Site.lnk");
    written_.push_back(folder.substr(0, folder.size() - 1));
    const std::string desktopBefore = NamesIn(desktop_);

    std::string name = "C:\\Apps\\HelanTest Site.url";
    ASSERT_TRUE(CreateShortcutIn(folder, name, "C:\\Program Files\\Browser\\browser.exe", "--site"));
    EXPECT_EQ(name, folder + "HelanTest Site.lnk");
    Link link;
    ASSERT_TRUE(ReadLink(name, &link));
    EXPECT_EQ(link.target, "C:\\Program Files\\Browser\\browser.exe");
    EXPECT_EQ(link.arguments, "--site");
    EXPECT_EQ(NamesIn(folder), "HelanTest Site.lnk|");  // no temporary file left beside it
    EXPECT_EQ(NamesIn(desktop_), desktopBefore);

    for (const std::string& refused : {std::string("HelanTest relative\\"), std::string("\\HelanTest rooted\\"),
                                       std::string()}) {
        SCOPED_TRACE("folder '" + refused + "'");
        std::string other = "HelanTest Refused";
        EXPECT_FALSE(CreateShortcutIn(refused, other, "C:\\Program Files\\Browser\\browser.exe"));
    }
    EXPECT_EQ(NamesIn(folder), "HelanTest Site.lnk|");
    EXPECT_EQ(NamesIn(desktop_), desktopBefore);
}

class AutomationTest : public ShortcutTest {};

std::string SystemFolderFile(const char* file) {
    char buffer[MAX_PATH] = {};
    GetSystemDirectoryA(buffer, MAX_PATH);
    return std::string(buffer) + "\\" + file;
}

TEST_F(AutomationTest, CreateObject) {
    struct Case { std::string className; std::string library; bool created; };
    const Case cases[] = {
        {"WshShell", "wshom.ocx", true},                               // by the type library
        {"WshShell", SystemFolderFile("wshom.ocx"), true},             // the library named by its path
        {"WScript.Shell", "helan-missing.tlb", true},                  // by the program id
        {"{72C24DD5-D70A-438B-8A42-98424B88AFB8}", "helan-missing.tlb", true},  // by class id
        {"WshShell", "", false},  // no library, and no program id of that name
        {"WshShell", "helan-missing.tlb", false},
        {"HelanNoSuchShellClass", "wshom.ocx", false},
        {"CreateShortcut", "wshom.ocx", false},  // a member of the library, no class
        {"{00000000-0000-0000-0000-00000000ABCD}", "wshom.ocx", false},
        {"{not a class id}", "wshom.ocx", false},
        {"", "wshom.ocx", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className + " | " + c.library);
        ComPtr<IDispatch> slot;
        HRESULT hr = automation::CreateObject(c.className, c.library, &slot);
        SCOPED_TRACE(Hex(hr));
        EXPECT_EQ(SUCCEEDED(hr), c.created);
        EXPECT_EQ(static_cast<bool>(slot), c.created);
        if (!slot) continue;
        // It is the shell: it makes shortcut objects.
        handles::UniqueVariant path;
        automation::SetText(path, desktop_ + "HelanTest unsaved.lnk");
        ComPtr<IDispatch> shortcut = automation::CallForObject(slot.get(), "CreateShortcut", path.get(), 1);
        EXPECT_TRUE(shortcut);
    }
}

TEST_F(AutomationTest, SlotKeepsItsObjectOnFailureAndTakesTheNewOneOnSuccess) {
    ComPtr<IDispatch> slot;
    ASSERT_TRUE(SUCCEEDED(automation::CreateObject("WshShell", "wshom.ocx", &slot)));
    IDispatch* first = slot.get();
    EXPECT_TRUE(FAILED(automation::CreateObject("HelanNoSuchShellClass", "wshom.ocx", &slot)));
    EXPECT_EQ(slot.get(), first);
    ASSERT_TRUE(SUCCEEDED(automation::CreateObject("WScript.Shell", "", &slot)));
    EXPECT_TRUE(slot);
}

// The program runs elevated from a download folder: a library named without
// a folder must come from the system folder, never from the current folder.
TEST_F(AutomationTest, LibraryIsNotSearchedInTheCurrentFolder) {
    char temp[MAX_PATH] = {};
    ASSERT_GT(GetTempPathA(MAX_PATH, temp), 0u);
    const std::string folder = std::string(temp) + "HelanTest planted";
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string planted = folder + "\\helan-planted.ocx";
    ASSERT_TRUE(CopyFileA(SystemFolderFile("wshom.ocx").c_str(), planted.c_str(), FALSE)) << GetLastError();
    char previous[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryA(folder.c_str()));
    struct Restore {
        std::string previous, planted, folder;
        ~Restore() {
            SetCurrentDirectoryA(previous.c_str());
            DeleteFileA(planted.c_str());
            RemoveDirectoryA(folder.c_str());
        }
    } restore{previous, planted, folder};

    // A plain search by name would find the planted copy...
    {
        ComPtr<ITypeLib> library;
        HRESULT hr = LoadTypeLibEx(L"helan-planted.ocx", REGKIND_NONE, library.put());
        if (FAILED(hr)) GTEST_SKIP() << "LoadTypeLibEx does not search the current folder here " << Hex(hr);
    }
    // ...the creation does not.
    ComPtr<IDispatch> slot;
    HRESULT hr = automation::CreateObject("WshShell", "helan-planted.ocx", &slot);
    EXPECT_TRUE(FAILED(hr)) << Hex(hr);
    EXPECT_FALSE(slot);
    hr = automation::CreateObject("WshShell", "wshom.ocx", &slot);
    EXPECT_TRUE(SUCCEEDED(hr)) << Hex(hr);
}

TEST_F(AutomationTest, TextsCrossAsAnsiCodePageStrings) {
    EXPECT_EQ(automation::ToBstr("").get(), nullptr);
    handles::UniqueBstr bstr = automation::ToBstr("淺禾岚 a\\b");
    ASSERT_TRUE(bstr);
    EXPECT_EQ(std::wstring(bstr.get(), SysStringLen(bstr.get())), L"\u6dfa\u79be\u5c9a a\\b");
}

}  // namespace
