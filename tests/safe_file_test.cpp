// The checked writer under Wine, against links planted where the elevated
// program writes: Unix symbolic links (which Wine follows whatever the
// flags) and hard links, at the final name, at the temporary names and in
// place of the folder; a destination held open; a writer killed half-way;
// a full disk (a 16 KiB tmpfs mounted as a drive). After each, the files
// outside the product's own are exactly as they were, and the result says
// what could not be written and why.
#include "win/safe_file.h"
#include "win/shortcut_file.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <iterator>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/files.h"
#include "tests/support/planted_files.h"
#include "tests/support/wide.h"

namespace {

using files::Names;
using files::ReadBytes;
using win::FileRefusal;
using win::FileResult;

constexpr char kVictimText[] = "a file of someone else's: never to change\n";

// Fills a file with bytes that show a lost or misplaced part. (i >> 8) shifts the pattern after
// 256 bytes: i * 7 alone repeats there, but byte 256 is seed + 1, not seed. Another seed gives
// other contents, so an earlier case's file cannot pass.
std::string Payload(size_t size, char seed) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(seed + i * 7 + (i >> 8));
    return bytes;
}

// Compares bytes without printing thousands of them.
::testing::AssertionResult SameBytes(const std::string& got, const std::string& want) {
    if (got == want) return ::testing::AssertionSuccess();
    size_t at = 0;
    while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
    // Contents beginning with "(cannot open" are taken for a message in place of the file's bytes,
    // and are printed whole.
    return ::testing::AssertionFailure() << got.size() << " bytes where " << want.size() << " were written; first "
                                         << "difference at " << at
                                         << (got.rfind("(cannot open", 0) == 0 ? " " + got : std::string());
}

std::string Describe(const FileResult& r) { return Narrow(win::DescribeFileResult(r)); }

class ComEnvironment : public ::testing::Environment {
public:
    // googletest runs this once before the tests, on the thread that runs them. The shortcut test
    // needs COM there; S_FALSE, for COM already initialised, passes too.
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
    void TearDown() override { CoUninitialize(); }
};
// The initialiser registers the environment before main runs; googletest then owns and deletes it,
// so nothing here does.
[[maybe_unused]] ::testing::Environment* const g_com = ::testing::AddGlobalTestEnvironment(new ComEnvironment);

class SafeFileTest : public ::testing::Test {
protected:
    // The tests write in `folder`; `victims` holds what a planted link leads to. They are separate
    // folders, and new for each test.
    files::TempFolder folder{L"safe-file-test", L"C:\\"};
    files::TempFolder victims{L"safe-file-victims", L"C:\\"};
    std::wstring victim;

    void SetUp() override {
        victim = victims / L"victim.txt";
        ASSERT_TRUE(files::WriteBytes(victim, kVictimText));
        ASSERT_TRUE(CreateDirectoryW((victims / L"dir").c_str(), nullptr));
    }

    // Everything outside the product's own files is as it was (a hard link
    // that was refused is still there: `links`).
    void ExpectVictimsUntouched(DWORD links = 1) {
        // Each check catches another harm: a write through a link changes the text, a link made or
        // removed changes the count, and a dangling link that was followed adds a name. None is
        // fatal, so one run reports them all.
        EXPECT_EQ(ReadBytes(victim), kVictimText);
        EXPECT_EQ(planted::LinkCount(victim), links);
        EXPECT_EQ(Names(victims.path()), (std::vector<std::wstring>{L"dir", L"victim.txt"}));
        EXPECT_TRUE(Names(victims / L"dir").empty());
    }
};

// The next temporary name's number, learnt from a file made and discarded.
unsigned long NextTemporaryNumber(const std::wstring& finalPath) {
    win::PendingFile probe;
    if (!probe.Create(finalPath)) return 0;
    std::wstring name = probe.temporaryPath();
    // A name ending in "-1234-7.lnk" gives 7, as wcstoul stops at the dot, and the function
    // returns 8. The caller relies on the writer counting up by one within the process.
    unsigned long n = std::wcstoul(name.substr(name.rfind(L'-') + 1).c_str(), nullptr, 10);
    return n + 1;
}

TEST_F(SafeFileTest, WritesWholeFilesOverWhatWasThereAndLeavesNoTemporaryFile) {
    struct Case {
        const char* name;
        std::wstring path;  // as asked
        std::wstring file;  // the file it names
        const char* before; // what stood there, or null
        size_t size;
    };
    const std::wstring icon = folder / L"禾岚物流网.ico";
    // The first three cases share one name and build on each other: the third finds the 100000
    // bytes of the second, so its single byte shows that no old tail stays. `path` and `file`
    // differ where the same file is asked for in another spelling.
    const Case cases[] = {
        {"a new icon", icon, icon, nullptr, 26622},
        {"a larger file over it", icon, icon, "old", 100000},
        {"a smaller file over it", icon, icon, nullptr, 1},
        {"an empty file", folder / L"empty.bin", folder / L"empty.bin", "something", 0},
        {"several MiB in chunks", folder / L"big.bin", folder / L"big.bin", nullptr, (3 << 20) + 5},
        {"\"/\" as separator", folder.path() + L"/slash.lnk", folder / L"slash.lnk", nullptr, 500},
        {"the long form", L"\\\\?\\" + folder.path() + L"\\long.lnk", folder / L"long.lnk", nullptr, 500},
        {"names in another case", L"c:" + folder.path().substr(2) + L"\\Case.TXT", folder / L"Case.TXT", nullptr, 9},
    };
    // A folder named by its short (8.3) name, as %TEMP% often is
    // ("C:\Users\ADMINI~1\..."), is no link.
    wchar_t shortName[MAX_PATH] = L"";
    // With a buffer too small the call returns the length it needs, so a result of MAX_PATH or
    // more is no success.
    DWORD shortLength = GetShortPathNameW(folder.path().c_str(), shortName, MAX_PATH);
    ASSERT_TRUE(shortLength > 0 && shortLength < MAX_PATH);
    std::vector<Case> all(std::begin(cases), std::end(cases));
    all.push_back({"the folder by its short name", std::wstring(shortName) + L"\\short.txt", folder / L"short.txt",
                   nullptr, 10});
    std::printf("the folder's short name: %s\n", Narrow(shortName).c_str());
    std::vector<std::wstring> expected;
    char seed = 'a';
    for (const Case& c : all) {
        SCOPED_TRACE(c.name);
        if (c.before) {
            ASSERT_TRUE(files::WriteBytes(c.file, c.before));
        }
        std::string bytes = Payload(c.size, seed++);
        FileResult result = win::WriteWholeFile(c.path, bytes.data(), bytes.size());
        EXPECT_TRUE(result) << Describe(result);
        EXPECT_TRUE(SameBytes(ReadBytes(c.file), bytes));
        EXPECT_EQ(planted::LinkCount(c.file), 1u);
        std::wstring name = c.file.substr(folder.path().size() + 1);
        // Several cases write the same name, which may stand in the list just once; it is sorted
        // because the listing is compared in order.
        if (std::find(expected.begin(), expected.end(), name) == expected.end()) expected.push_back(name);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Names(folder.path()), expected) << "a temporary file was left";
    }
    ExpectVictimsUntouched();
}

// Past MAX_PATH, whole; or, where the system cannot name a file that long
// by its handle (Wine 8), refused: never written unchecked.
TEST_F(SafeFileTest, APathPastMaxPathIsWrittenWholeOrRefusedWithNothingLeft) {
    // Both names are short enough for one path component, 200 and 104 characters; only together do
    // they pass MAX_PATH, which is 260.
    const std::wstring deepFolder = folder / std::wstring(200, L'd');
    const std::wstring deep = deepFolder + L"\\" + std::wstring(100, L'e') + L".bin";
    ASSERT_TRUE(CreateDirectoryW(files::AnyLength(deepFolder).c_str(), nullptr));
    ASSERT_GT(deep.size(), static_cast<size_t>(MAX_PATH));
    // Finds out whether this system can name such a long file by its handle, with a file that
    // deletes itself on CloseHandle. The folder is thus empty again for the check of what is left.
    HANDLE probe = CreateFileW(files::AnyLength(deepFolder + L"\\" + std::wstring(100, L'p')).c_str(),
                               GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    ASSERT_NE(probe, INVALID_HANDLE_VALUE);
    // Static, because 40000 wide characters take 80 KB, a lot for the stack.
    static wchar_t name[40000];
    const bool nameable = GetFinalPathNameByHandleW(probe, name, 40000, VOLUME_NAME_DOS) != 0;
    CloseHandle(probe);

    const std::string bytes = Payload(4000, 'l');
    FileResult result = win::WriteWholeFile(deep, bytes.data(), bytes.size());
    if (nameable) {
        EXPECT_TRUE(result) << Describe(result);
        EXPECT_TRUE(SameBytes(ReadBytes(deep), bytes));
    } else {
        std::printf("this system cannot name a file past MAX_PATH by its handle: refused\n");
        EXPECT_EQ(result.refusal, FileRefusal::NotVerifiable) << Describe(result);
        EXPECT_TRUE(Names(files::AnyLength(deepFolder)).empty()) << "a temporary file was left";
    }
    ExpectVictimsUntouched();
}

TEST_F(SafeFileTest, ALinkPlantedAtTheNameIsReplacedNeverFollowed) {
    struct Case {
        const char* name;
        std::function<bool(const std::wstring& at)> plant;
    };
    const Case cases[] = {
        {"a symbolic link to a file", [&](const std::wstring& at) { return planted::PlantSymlink(at, victim); }},
        {"a hard link to a file",
         [&](const std::wstring& at) { return CreateHardLinkW(at.c_str(), victim.c_str(), nullptr) != 0; }},
        // Followed, it would make a file where the attacker chose.
        {"a symbolic link to nothing",
         [&](const std::wstring& at) { return planted::PlantSymlink(at, victims / L"made-by-us.txt"); }},
    };
    const std::string bytes = Payload(26622, 'i');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring icon = folder / L"禾岚物流网.ico";
        ASSERT_TRUE(c.plant(icon));
        FileResult result = win::WriteWholeFile(icon, bytes.data(), bytes.size());
        EXPECT_TRUE(result) << Describe(result);
        // One link is right after the hard link case as well: planting made two, and replacing the
        // name takes that one away again.
        ExpectVictimsUntouched();
        // The name is our own plain file now: checked through a fresh handle.
        EXPECT_TRUE(SameBytes(ReadBytes(icon), bytes));
        HANDLE file = CreateFileW(icon.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        FileResult check = win::CheckHeldFile(file, icon);
        EXPECT_TRUE(check) << Describe(check);
        CloseHandle(file);
        EXPECT_EQ(Names(folder.path()), std::vector<std::wstring>{L"禾岚物流网.ico"});
        // The next case plants at the same name, so the folder is emptied and made again; the
        // handle above is closed first, as it would keep the file in place.
        files::RemoveTree(folder.path());
        CreateDirectoryW(folder.path().c_str(), nullptr);
    }
}

TEST_F(SafeFileTest, TemporaryNamesPlantedAheadAreSkippedAndLeftAlone) {
    const std::wstring shortcut = folder / L"禾岚物流网.lnk";
    unsigned long next = NextTemporaryNumber(shortcut);
    ASSERT_GT(next, 0u);
    // The names the writer tries next, each taken in another way.
    std::vector<std::wstring> plantedNames;
    // Eight numbers in a row take each of the four ways twice, whatever number comes first.
    for (unsigned long n = next; n < next + 8; ++n) {
        // Has to follow the writer's own naming: process id, number, then the extension of the
        // final name. Otherwise nothing would be in its way.
        std::wstring name = L"~HelanSetup-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(n) + L".lnk";
        std::wstring path = folder / name;
        switch (n % 4) {
            case 0: ASSERT_TRUE(planted::PlantSymlink(path, victim)); break;
            case 1: ASSERT_TRUE(CreateHardLinkW(path.c_str(), victim.c_str(), nullptr)); break;
            case 2: ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr)); break;
            case 3: ASSERT_TRUE(files::WriteBytes(path, "planted")); break;
        }
        plantedNames.push_back(name);
    }
    win::PendingFile file;
    // Create has to pass all eight taken names without opening what is behind them, and settle on
    // the ninth.
    FileResult result = file.Create(shortcut);
    ASSERT_TRUE(result) << Describe(result);
    std::wstring used = file.temporaryPath();
    EXPECT_EQ(used, folder / (L"~HelanSetup-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(next + 8) + L".lnk"));
    const std::string bytes = Payload(1200, 's');
    result = file.Write(bytes.data(), bytes.size());
    EXPECT_TRUE(result) << Describe(result);
    result = file.Commit();
    EXPECT_TRUE(result) << Describe(result);
    EXPECT_TRUE(SameBytes(ReadBytes(shortcut), bytes));
    // ExpectVictimsUntouched does not fit here with its default: the two planted hard links stay,
    // so the file has three.
    EXPECT_EQ(ReadBytes(victim), kVictimText);
    for (const std::wstring& name : plantedNames) {
        SCOPED_TRACE(Narrow(name));
        DWORD attributes = GetFileAttributesW((folder / name).c_str());
        EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES);
        if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            EXPECT_TRUE(ReadBytes(folder / name) == "planted" || ReadBytes(folder / name) == kVictimText);
        }
    }
    EXPECT_EQ(Names(victims.path()), (std::vector<std::wstring>{L"dir", L"victim.txt"}));
}

TEST_F(SafeFileTest, RefusalsChangeNothingAndNameTheError) {
    struct Case {
        const char* name;
        std::wstring path;
        // Returns void because the ASSERT macros inside it do. A failed one leaves just this
        // function.
        std::function<void()> plant;
        FileRefusal refusal;
        // Which error comes back for the same refusal can depend on the system, so one of several
        // will do.
        std::vector<DWORD> errors;  // any of these
    };
    HANDLE holder = INVALID_HANDLE_VALUE;
    // Stands in the folder through all the cases, though only one writes to it, and has to keep
    // its text in each.
    const std::wstring held = folder / L"held.lnk";
    ASSERT_TRUE(files::WriteBytes(held, "in use"));
    const Case cases[] = {
        {"the folder is a link to elsewhere", folder / L"linked\\禾岚物流网.ico",
         [&] { ASSERT_TRUE(planted::PlantSymlink(folder / L"linked", victims / L"dir", true)); },
         FileRefusal::Redirected, {win::kErrorRedirected}},
        // A link to a folder is replaced no more than a folder is.
        {"a symbolic link to a folder at the name", folder / L"to-a-folder.ico",
         [&] { ASSERT_TRUE(planted::PlantSymlink(folder / L"to-a-folder.ico", victims / L"dir", true)); },
         FileRefusal::RenameFailed, {ERROR_ACCESS_DENIED, ERROR_ALREADY_EXISTS}},
        {"a folder at the name", folder / L"禾岚物流网.ico",
         [&] { ASSERT_TRUE(CreateDirectoryW((folder / L"禾岚物流网.ico").c_str(), nullptr)); }, FileRefusal::RenameFailed,
         {ERROR_ACCESS_DENIED, ERROR_ALREADY_EXISTS, ERROR_DIRECTORY}},
        {"the file held open without sharing", held,
         [&] {
             holder = CreateFileW(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
             ASSERT_NE(holder, INVALID_HANDLE_VALUE);
         },
         FileRefusal::RenameFailed, {ERROR_ACCESS_DENIED, ERROR_SHARING_VIOLATION}},
        {"no such folder", folder / L"missing\\a.ico", [] {}, FileRefusal::OpenFailed, {ERROR_PATH_NOT_FOUND}},
        {"a volume", L"\\\\.\\C:", [] {}, FileRefusal::NotPlainPath, {ERROR_BAD_PATHNAME}},
        {"a device name", folder / L"NUL.ico", [] {}, FileRefusal::NotPlainPath, {ERROR_BAD_PATHNAME}},
        {"a stream", folder / L"a.ico:hidden", [] {}, FileRefusal::NotPlainPath, {ERROR_BAD_PATHNAME}},
    };
    const std::string bytes = Payload(26622, 'r');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.plant();
        // Listed after planting, so what was planted counts as there before; plants of earlier
        // cases stay in the folder too.
        std::vector<std::wstring> before = Names(folder.path());
        FileResult result = win::WriteWholeFile(c.path, bytes.data(), bytes.size());
        // Closed before the contents are checked, since the open handle would keep ReadBytes out
        // as well.
        if (holder != INVALID_HANDLE_VALUE) {
            CloseHandle(holder);
            holder = INVALID_HANDLE_VALUE;
        }
        EXPECT_EQ(result.refusal, c.refusal) << Describe(result);
        EXPECT_NE(std::find(c.errors.begin(), c.errors.end(), result.error), c.errors.end()) << Describe(result);
        EXPECT_EQ(Names(folder.path()), before) << "a temporary file was left";
        EXPECT_EQ(ReadBytes(held), "in use");
        if (c.refusal == FileRefusal::Redirected) {
            // The place found has to begin with the other folder's path: find gives 0 only for a
            // match at the start.
            EXPECT_EQ(result.foundPath.find(victims.path()), 0u) << Describe(result);
        }
        ExpectVictimsUntouched();
    }
}

TEST_F(SafeFileTest, AWriterKilledHalfWayLeavesNothingBehind) {
    const std::wstring shortcut = folder / L"禾岚物流网.lnk";
    child::Process writer;
    ASSERT_TRUE(writer.Start(child::BesideThisProgram(L"safety_probe.exe"), L"pending \"" + shortcut + L"\""));
    // The child's first line of output is its temporary path, so once it has been read the file is
    // there and the child can be killed at a known point. Waits at most 20 seconds.
    std::wstring temporary = writer.FirstLine(20000);
    ASSERT_FALSE(temporary.empty()) << "the writer did not start";
    // rfind with position 0 tests for a prefix. The number in the name is the child's process id,
    // not this one's.
    EXPECT_EQ(temporary.rfind(folder / L"~HelanSetup-" + std::to_wstring(writer.id()) + L"-", 0), 0u)
        << Narrow(temporary);
    // Without this the test would pass for a writer that had made no file at all.
    EXPECT_TRUE(files::Exists(temporary));
    writer.Kill();
    // The system deletes it as the process's handles close.
    const ULONGLONG deadline = GetTickCount64() + 10000;
    while (files::Exists(temporary) && GetTickCount64() < deadline) Sleep(20);
    EXPECT_FALSE(files::Exists(temporary));
    EXPECT_TRUE(Names(folder.path()).empty());
}

TEST_F(SafeFileTest, TheLogIsNeverWrittenThroughALinkAndFallsBackToAFreshName) {
    struct Case {
        const char* name;
        std::function<void(const std::wstring& log)> plant;
        FileRefusal refusal;
    };
    HANDLE otherRun = INVALID_HANDLE_VALUE;
    const Case cases[] = {
        {"a symbolic link to a file", [&](const std::wstring& log) { ASSERT_TRUE(planted::PlantSymlink(log, victim)); },
         FileRefusal::Redirected},
        {"a hard link to a file",
         [&](const std::wstring& log) { ASSERT_TRUE(CreateHardLinkW(log.c_str(), victim.c_str(), nullptr)); },
         FileRefusal::HardLinked},
        {"a symbolic link to nothing",
         [&](const std::wstring& log) { ASSERT_TRUE(planted::PlantSymlink(log, victims / L"made-by-us.txt")); },
         FileRefusal::OpenFailed},
        {"a folder", [&](const std::wstring& log) { ASSERT_TRUE(CreateDirectoryW(log.c_str(), nullptr)); },
         FileRefusal::OpenFailed},
        // Another run writes it, and lets others read it as this one does.
        {"the log of a run still going",
         [&](const std::wstring& log) {
             // Leaves reading shared but not writing, as a log in use does, so a second open for
             // writing fails.
             otherRun = CreateFileW(log.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW, 0, nullptr);
             ASSERT_NE(otherRun, INVALID_HANDLE_VALUE);
         },
         FileRefusal::OpenFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring log = folder / L"HelanSetup.log";
        const std::wstring fresh = folder / (L"HelanSetup-" + std::to_wstring(GetCurrentProcessId()) + L".log");
        c.plant(log);
        // A refusal at the asked name does not end in no log: `file` and `path` are of the log
        // opened instead, and `asked` keeps why the first name was refused.
        win::OpenedLog opened = win::OpenLogFile(log, folder / L"default.log");
        ASSERT_TRUE(opened.file) << Describe(opened.asked);
        EXPECT_EQ(opened.path, fresh);
        EXPECT_EQ(opened.asked.refusal, c.refusal) << Describe(opened.asked);
        EXPECT_NE(opened.asked.error, 0u);
        DWORD written = 0;
        EXPECT_TRUE(WriteFile(opened.file.get(), "line\r\n", 6, &written, nullptr));
        opened.file.reset();
        EXPECT_EQ(ReadBytes(fresh), "line\r\n");
        // The refused hard link still stands at the log's name, so the victim has two links there;
        // in the other cases it has one.
        ExpectVictimsUntouched(c.refusal == FileRefusal::HardLinked ? 2 : 1);
        if (otherRun != INVALID_HANDLE_VALUE) CloseHandle(otherRun);
        otherRun = INVALID_HANDLE_VALUE;
        files::RemoveTree(folder.path());
        CreateDirectoryW(folder.path().c_str(), nullptr);
    }
    // A folder given as the log, by a name without an extension: the fresh
    // log beside it is still a .log.
    const std::wstring logs = folder / L"Logs";
    ASSERT_TRUE(CreateDirectoryW(logs.c_str(), nullptr));
    win::OpenedLog opened = win::OpenLogFile(logs, folder / L"default.log");
    EXPECT_EQ(opened.path, folder / (L"Logs-" + std::to_wstring(GetCurrentProcessId()) + L".log"));
    ExpectVictimsUntouched();
}

TEST_F(SafeFileTest, ALogThatCannotBeWrittenAnywhereNearGoesToTheDefaultLog) {
    struct Case {
        const char* name;
        std::wstring path;
        FileRefusal refusal;
    };
    const Case cases[] = {
        {"a volume", L"\\\\.\\C:", FileRefusal::NotPlainPath},
        {"a device", L"NUL", FileRefusal::NotPlainPath},
        {"a folder that is not there", folder / L"missing\\HelanSetup.log", FileRefusal::OpenFailed},
        {"empty", L"", FileRefusal::NotPlainPath},
    };
    // Unlike in the test above, these names are not given a fresh log beside them: the default log
    // itself is opened.
    const std::wstring fallback = folder / L"default.log";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Goes out of scope at the end of each round and so closes the default log, which the next
        // case opens again.
        win::OpenedLog opened = win::OpenLogFile(c.path, fallback);
        ASSERT_TRUE(opened.file) << Describe(opened.asked);
        EXPECT_EQ(opened.path, fallback);
        EXPECT_EQ(opened.asked.refusal, c.refusal) << Describe(opened.asked);
    }
    // A default log held by a run still going gives a fresh name beside it.
    HANDLE otherRun = CreateFileW(fallback.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(otherRun, INVALID_HANDLE_VALUE);
    win::OpenedLog opened = win::OpenLogFile(L"\\\\.\\C:", fallback);
    // The fresh name is built from the default log's own name, "default", and not from that of the
    // refused path.
    EXPECT_EQ(opened.path, folder / (L"default-" + std::to_wstring(GetCurrentProcessId()) + L".log"));
    CloseHandle(otherRun);
    ExpectVictimsUntouched();
}

TEST_F(SafeFileTest, AnExistingPlainLogMovesAsideOnceChecked) {
    const std::wstring log = folder / L"HelanSetup.log";
    ASSERT_TRUE(files::WriteBytes(log, "the log of an earlier run\r\n"));
    win::OpenedLog opened = win::OpenLogFile(log, folder / L"default.log");
    ASSERT_TRUE(opened.file);
    EXPECT_EQ(opened.path, log);
    EXPECT_TRUE(opened.asked) << Describe(opened.asked);
    // The new log starts empty; the old text went to the name with ".1" before the extension.
    EXPECT_EQ(ReadBytes(log), "");
    EXPECT_EQ(ReadBytes(folder / L"HelanSetup.1.log"), "the log of an earlier run\r\n");
    DWORD written = 0;
    // The file is still open for writing while it is read below, which shows that it shares
    // reading.
    EXPECT_TRUE(WriteFile(opened.file.get(), "new\r\n", 5, &written, nullptr));
    // Others may read it meanwhile, and a second run goes elsewhere.
    EXPECT_EQ(ReadBytes(log), "new\r\n");
    // `opened` still holds the log, so this call plays a second run, though with the same process
    // id in the fresh name.
    win::OpenedLog second = win::OpenLogFile(log, folder / L"default.log");
    EXPECT_EQ(second.path, folder / (L"HelanSetup-" + std::to_wstring(GetCurrentProcessId()) + L".log"));
    EXPECT_EQ(ReadBytes(log), "new\r\n");
}

TEST_F(SafeFileTest, AShortcutIsSavedFromMemoryAndWrittenThroughTheCheckedWriter) {
    handles::ComPtr<IShellLinkW> link;
    ASSERT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.put_void()), S_OK);
    const std::wstring icon = folder / L"禾岚物流网.ico";
    const std::wstring address = L"http://www.helan.example/";
    ASSERT_EQ(link->SetPath(L"C:\\windows\\system32\\winebrowser.exe"), S_OK);
    ASSERT_EQ(link->SetArguments(address.c_str()), S_OK);
    ASSERT_EQ(link->SetIconLocation(icon.c_str(), 0), S_OK);
    ASSERT_EQ(link->SetDescription(L"禾岚物流网"), S_OK);

    const std::wstring shortcut = folder / L"禾岚物流网.lnk";
    // Planted before the save, so a write that followed the name would reach the victim.
    ASSERT_TRUE(planted::PlantSymlink(shortcut, victim));
    std::string saved;
    // The shell object saves into memory and does not get the file's name; the disk is reached
    // through WriteWholeFile alone, which replaces the planted link.
    ASSERT_EQ(win::SaveToBytes(link.get(), &saved), S_OK);
    FileResult result = win::WriteWholeFile(shortcut, saved.data(), saved.size());
    ASSERT_TRUE(result) << Describe(result);
    ExpectVictimsUntouched();
    EXPECT_EQ(Names(folder.path()), std::vector<std::wstring>{L"禾岚物流网.lnk"});

    // Read back by the shell, and from the file's bytes.
    handles::ComPtr<IShellLinkW> loaded;
    ASSERT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, loaded.put_void()), S_OK);
    handles::ComPtr<IPersistFile> file;
    ASSERT_EQ(loaded.As(&file), S_OK);
    ASSERT_EQ(file->Load(shortcut.c_str(), STGM_READ), S_OK);
    // The sentinel shows that GetArguments really wrote the buffer; -1 does the same for the icon
    // index below, as 0 is the value expected.
    wchar_t text[MAX_PATH] = L"sentinel";
    ASSERT_EQ(loaded->GetArguments(text, MAX_PATH), S_OK);
    EXPECT_EQ(std::wstring(text), address);
    int index = -1;
    ASSERT_EQ(loaded->GetIconLocation(text, MAX_PATH, &index), S_OK);
    EXPECT_EQ(std::wstring(text), icon);
    EXPECT_EQ(index, 0);

    handles::ComPtr<IShellLinkW> fromBytes;
    ASSERT_EQ(win::LoadShortcutFromBytes(ReadBytes(shortcut), &fromBytes), S_OK);
    ASSERT_EQ(fromBytes->GetArguments(text, MAX_PATH), S_OK);
    EXPECT_EQ(std::wstring(text), address);
    EXPECT_NE(win::LoadShortcutFromBytes("not a shortcut", &fromBytes), S_OK);
    EXPECT_NE(win::LoadShortcutFromBytes("", &fromBytes), S_OK);

    // Something that cannot save itself into a stream gives no bytes.
    handles::ComPtr<IStream> notALink;
    // A memory stream cannot itself be persisted, so it has no interface to save through. TRUE
    // frees its memory with the stream.
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, notALink.put()), S_OK);
    std::string none = "sentinel";
    EXPECT_EQ(win::SaveToBytes(notALink.get(), &none), E_NOINTERFACE);
    // A failed save leaves the caller's string as it was.
    EXPECT_EQ(none, "sentinel");
}

// A full disk: a 16 KiB tmpfs mounted as a drive of the prefix. Needs root
// (mount); skipped otherwise. Run as its own ctest entry, which reports the
// skip.
class FullDiskTest : public ::testing::Test {
protected:
    // These stay empty until SetUp has worked them out. TearDown runs after a skip or a failed
    // ASSERT as well, and undoes only what has a name.
    std::string mountPoint;
    std::string driveLink;
    std::wstring drive;

    void SetUp() override {
        if (!files::UnderWine()) GTEST_SKIP() << "mounts a tmpfs through Wine";
        std::string c = files::UnixName(L"C:\\");  // <prefix>/dosdevices/c:/
        ASSERT_FALSE(c.empty());
        // Cuts at the last "/c:", leaving the prefix's folder of drive links, in which Wine keeps
        // a link for each drive.
        std::string dosdevices = c.substr(0, c.rfind("/c:"));
        // Bit 0 is A:, bit 1 B: and so on. The search goes down from T: and gives up at D:.
        DWORD used = GetLogicalDrives();
        wchar_t letter = L'T';
        while (letter > L'D' && (used & (1u << (letter - L'A')))) --letter;
        ASSERT_GT(letter, L'D') << "no free drive letter";
        drive = std::wstring(1, letter) + L":\\";
        mountPoint = dosdevices.substr(0, dosdevices.rfind('/')) + "/helan-tiny-drive";  // in the prefix
        driveLink = dosdevices + "/" + static_cast<char>(letter + 'a' - 'A') + ":";
        // Has to come before the mount, or a second tmpfs would be laid over the first.
        Unmount();  // left by a run that was killed
        files::RunUnix({"/bin/mkdir", "-p", mountPoint});
        if (!files::RunUnix({"/bin/mount", "-t", "tmpfs", "-o", "size=16k,mode=0777", "helan-tiny", mountPoint}))
            GTEST_SKIP() << "cannot mount a tmpfs here (not root?)";
        // -n makes ln replace a link that is already there; without it the new link would be made
        // inside the folder the old one leads to.
        ASSERT_TRUE(files::RunUnix({"/bin/ln", "-sfn", mountPoint, driveLink}));
        // Wine looks at its drives again a second later at most: until then
        // the drive's files are named through Z:, and refused as elsewhere.
        const ULONGLONG deadline = GetTickCount64() + 5000;
        while (!NamedByItsLetter() && GetTickCount64() < deadline) Sleep(50);
        ASSERT_TRUE(NamedByItsLetter()) << "Wine does not name the new drive by its letter";
        // Makes sure that the test fills the small drive and not a real disk behind a wrong link.
        ULARGE_INTEGER total = {};
        ASSERT_TRUE(GetDiskFreeSpaceExW(drive.c_str(), nullptr, &total, nullptr)) << GetLastError();
        ASSERT_LE(total.QuadPart, 16384u) << "the drive is not the tiny tmpfs";
    }
    bool NamedByItsLetter() const {
        HANDLE root = CreateFileW(drive.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (root == INVALID_HANDLE_VALUE) return false;
        wchar_t name[MAX_PATH] = L"";
        DWORD length = GetFinalPathNameByHandleW(root, name, MAX_PATH, VOLUME_NAME_DOS);
        CloseHandle(root);
        // A length of MAX_PATH or more would mean the name did not fit. For T: the name has to be
        // "\\?\T:\".
        return length > 0 && length < MAX_PATH && std::wstring(name) == L"\\\\?\\" + drive;
    }
    void TearDown() override {
        // The order matters: the drive link goes first, then the mount, then the folder, which
        // rmdir removes only when nothing is mounted on it.
        if (!driveLink.empty()) files::RunUnix({"/bin/rm", "-f", driveLink});
        if (!mountPoint.empty()) {
            Unmount();
            files::RunUnix({"/bin/rmdir", mountPoint});
        }
    }
    // The mount point is passed as $0, so the shell does not parse it as script. When nothing is
    // mounted the first part succeeds and umount is not run.
    void Unmount() const { files::RunUnix({"/bin/sh", "-c", "! mountpoint -q \"$0\" || umount \"$0\"", mountPoint}); }
};

TEST_F(FullDiskTest, AFileThatDoesNotFitLeavesTheOldOneAndNoPartOfTheNew) {
    const std::wstring icon = drive + L"禾岚物流网.ico";
    const std::string small = Payload(1000, 'f');
    FileResult result = win::WriteWholeFile(icon, small.data(), small.size());
    ASSERT_TRUE(result) << Describe(result);
    // The product's icon is 26,622 bytes: more than the drive holds.
    const std::string icon26k = Payload(26622, 'g');
    result = win::WriteWholeFile(icon, icon26k.data(), icon26k.size());
    EXPECT_EQ(result.refusal, FileRefusal::WriteFailed) << Describe(result);
    EXPECT_TRUE(result.error == ERROR_DISK_FULL || result.error == ERROR_HANDLE_DISK_FULL) << Describe(result);
    EXPECT_TRUE(SameBytes(ReadBytes(icon), small));
    EXPECT_EQ(Names(drive.substr(0, 2)), std::vector<std::wstring>{L"禾岚物流网.ico"});
    // And the space is back: a file that fits is written.
    const std::string fits = Payload(8000, 'h');
    // Old and new stand side by side until the exchange. In pages of 4096 bytes, 8000 bytes take
    // two and the old 1000 one, so it fits in the drive's four pages only if those of the failed
    // file are free again.
    result = win::WriteWholeFile(icon, fits.data(), fits.size());
    EXPECT_TRUE(result) << Describe(result);
    EXPECT_TRUE(SameBytes(ReadBytes(icon), fits));
}

}  // namespace
