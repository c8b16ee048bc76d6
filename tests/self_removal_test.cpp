// Removal that takes the program's own copy: the first phase hands over to
// a copy of itself in a folder of its own, passes its exit code on, and is
// deleted with its folder once it has ended; the second copy (in the
// Windows folder's Temp) goes at the next start of Windows, which Wine's
// "wineboot -r" stands for here. And the installed copy and the record, with
// their folders, now or (running, held open) at the next start. Runs in a
// prefix of its own (HELAN_WINEPREFIX), since it restarts it.
#include "removal/self_removal.h"

#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "listing/copy_removal.h"
#include "listing/installer_copy.h"
#include "product/product.h"
#include "tests/support/files.h"
#include "tests/support/planted_files.h"
#include "tests/support/wide.h"
#include "win/handles.h"

namespace {

using files::Exists;

// Polls `done` until it holds or `milliseconds` pass; its last answer.
template <typename Done>
bool WaitFor(Done done, DWORD milliseconds) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > milliseconds) return done();
        Sleep(20);
    }
    return true;
}

std::wstring ReadText(const std::wstring& path) {
    handles::UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    std::wstring text(4096, L'\0');
    DWORD read = 0;
    if (!file || !ReadFile(file.get(), text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &read, nullptr))
        return {};
    text.resize(read / sizeof(wchar_t));
    return text;
}

std::vector<std::wstring> PendingDeletions() {
    std::vector<std::wstring> items;
    const wchar_t* key = L"System\\CurrentControlSet\\Control\\Session Manager";
    DWORD bytes = 0;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, key, L"PendingFileRenameOperations", RRF_RT_REG_MULTI_SZ, nullptr, nullptr,
                     &bytes) != ERROR_SUCCESS)
        return items;
    std::wstring list(bytes / sizeof(wchar_t) + 1, L'\0');
    if (RegGetValueW(HKEY_LOCAL_MACHINE, key, L"PendingFileRenameOperations", RRF_RT_REG_MULTI_SZ, nullptr, list.data(),
                     &bytes) != ERROR_SUCCESS)
        return items;
    for (size_t start = 0; start < bytes / sizeof(wchar_t) && list[start];) {
        items.emplace_back(list.c_str() + start);
        start += items.back().size() + 1;
        items.emplace_back(list.c_str() + start);  // the new name: empty for a deletion
        start += items.back().size() + 1;
    }
    return items;
}

// Whether a process of that file name runs (this prefix is the test's own).
bool IsRunning(const wchar_t* name) {
    handles::UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    if (!snapshot || snapshot.get() == INVALID_HANDLE_VALUE || !Process32FirstW(snapshot.get(), &entry)) return true;
    do {
        if (CompareStringOrdinal(entry.szExeFile, -1, name, -1, TRUE) == CSTR_EQUAL) return true;
    } while (Process32NextW(snapshot.get(), &entry));
    return false;
}

// Runs `line` and gives its exit code once it has ended (within a minute).
std::optional<DWORD> RunToEnd(const std::wstring& program, std::wstring line) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return std::nullopt;
    handles::UniqueHandle child(process.hProcess), thread(process.hThread);
    DWORD code = 0;
    if (WaitForSingleObject(child.get(), 60000) != WAIT_OBJECT_0 || !GetExitCodeProcess(child.get(), &code))
        return std::nullopt;
    return code;
}

std::wstring ProbeProgram() {
    const char* probeUnix = std::getenv("HELAN_SELF_REMOVAL_PROBE");
    if (!probeUnix) return {};
    std::wstring probe = L"Z:" + std::wstring(probeUnix, probeUnix + std::strlen(probeUnix));
    for (wchar_t& c : probe) c = c == L'/' ? L'\\' : c;
    return probe;
}

// The user's copy and record as an installation leaves them, in this
// test's own prefix; with the three folders the copy lives in, innermost
// first, all made now.
struct PlacedListing {
    std::wstring copy, record;
    std::vector<std::wstring> folders;
};

::testing::AssertionResult PlaceListing(PlacedListing* placed) {
    const std::wstring folder = install::CopyFolderFor(install::RecordScope::CurrentUser);
    const std::wstring uninstall = folder.substr(0, folder.rfind(L'\\', folder.size() - 2) + 1);
    const std::wstring product = uninstall.substr(0, uninstall.rfind(L'\\', uninstall.size() - 2) + 1);
    *placed = {folder + product::kInstallerCopy, folder + product::kRecordFile,
               {folder, uninstall, product}};
    // What an earlier run left (the prefix is this test's own).
    files::RemoveTree(product.substr(0, product.size() - 1));
    if (Exists(product)) return ::testing::AssertionFailure() << "cannot clear " << Narrow(product);
    install::PlacedCopy copy = install::PlaceInstallerCopy(install::RecordScope::CurrentUser, ProbeProgram());
    if (copy.result != S_OK || copy.copy != placed->copy)
        return ::testing::AssertionFailure() << "no copy placed: " << std::hex << copy.result;
    install::InstallRecord record;
    record.installerCopy = copy.copy;
    record.createdFolders = copy.createdFolders;
    if (HRESULT hr = install::WriteRecordFile(folder, record); hr != S_OK)
        return ::testing::AssertionFailure() << "no record written: " << std::hex << hr;
    return ::testing::AssertionSuccess();
}

std::vector<std::wstring> AsDeletions(const std::vector<std::wstring>& paths) {
    std::vector<std::wstring> items;
    for (const std::wstring& path : paths) {
        items.push_back(L"\\??\\" + path);
        items.push_back(L"");
    }
    return items;
}

// The copy and the record go, then the folders they leave empty; nothing
// else, and nothing waits for a restart. What stands at the record's name
// and is no plain file is left alone, and so is whatever a link leads to.
TEST(SelfRemoval, CopyAndRecordGoWithTheirFolders) {
    ASSERT_FALSE(ProbeProgram().empty()) << "HELAN_SELF_REMOVAL_PROBE is not set";
    const std::wstring victim = L"C:\\helan-victim-" + std::to_wstring(GetCurrentProcessId()) + L".txt";
    enum class Plant { Nothing, NoListing, NoRecord, FolderAtRecord, LinkAtRecord, HardLinkAtRecord };
    struct Case {
        const char* what;
        Plant plant;
        bool recordStays;  // and so the folders above it
    };
    const Case cases[] = {
        {"copy and record", Plant::Nothing, false},
        {"neither there", Plant::NoListing, false},
        {"the record gone already", Plant::NoRecord, false},
        {"a folder at the record's name", Plant::FolderAtRecord, true},
        {"a symbolic link at the record's name", Plant::LinkAtRecord, true},
        {"a hard link at the record's name", Plant::HardLinkAtRecord, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlacedListing placed;
        ASSERT_TRUE(PlaceListing(&placed));
        const std::wstring product = placed.folders.back().substr(0, placed.folders.back().size() - 1);
        struct Cleanup {
            std::wstring product, victim;
            ~Cleanup() {
                files::RemoveTree(product);
                DeleteFileW(victim.c_str());
            }
        } cleanup{product, victim};
        ASSERT_TRUE(files::WriteBytes(victim, "the victim's"));
        std::vector<std::wstring> removed = {placed.copy, placed.record};
        if (c.plant == Plant::NoListing) {
            ASSERT_TRUE(DeleteFileW(placed.copy.c_str()) && DeleteFileW(placed.record.c_str()));
            removed.clear();
        } else if (c.plant != Plant::Nothing) {
            ASSERT_TRUE(DeleteFileW(placed.record.c_str()));
            if (c.plant != Plant::HardLinkAtRecord) removed = {placed.copy};
        }
        if (c.plant == Plant::FolderAtRecord) {
            ASSERT_TRUE(CreateDirectoryW(placed.record.c_str(), nullptr));
        } else if (c.plant == Plant::LinkAtRecord && !planted::PlantSymlink(placed.record, victim)) {
            GTEST_SKIP() << "no symbolic link can be planted here";
        } else if (c.plant == Plant::HardLinkAtRecord) {
            ASSERT_TRUE(CreateHardLinkW(placed.record.c_str(), victim.c_str(), nullptr));
        }
        if (!c.recordStays) removed.insert(removed.end(), placed.folders.begin(), placed.folders.end());
        const std::vector<std::wstring> pendingBefore = PendingDeletions();

        const install::CopyRemoval gone = install::RemoveCopyAndRecord(install::RecordScope::CurrentUser);
        EXPECT_EQ(gone.removed, removed);
        EXPECT_TRUE(gone.scheduled.empty());
        EXPECT_EQ(gone.kept, c.recordStays ? std::vector<std::wstring>{placed.record} : std::vector<std::wstring>{});
        EXPECT_EQ(PendingDeletions(), pendingBefore) << "scheduled for the next start";
        EXPECT_FALSE(Exists(placed.copy));
        EXPECT_EQ(files::Names(placed.folders[0]),
                  c.recordStays ? std::vector<std::wstring>{product::kRecordFile} : std::vector<std::wstring>{});
        EXPECT_EQ(files::ReadBytes(victim), "the victim's");
    }
}

// The copy's own folder replaced by a link to another folder holding files
// of the same names: nothing is deleted through it, at once or later.
TEST(SelfRemoval, AFolderOfTheCopyThatIsALinkIsNeverFollowed) {
    ASSERT_FALSE(ProbeProgram().empty()) << "HELAN_SELF_REMOVAL_PROBE is not set";
    PlacedListing placed;
    ASSERT_TRUE(PlaceListing(&placed));
    const std::wstring product = placed.folders.back().substr(0, placed.folders.back().size() - 1);
    const std::wstring elsewhere = L"C:\\helan-elsewhere-" + std::to_wstring(GetCurrentProcessId());
    struct Cleanup {
        std::wstring product, elsewhere;
        ~Cleanup() {
            files::RemoveTree(product);
            files::RemoveTree(elsewhere);
        }
    } cleanup{product, elsewhere};
    const std::wstring own = placed.folders[0].substr(0, placed.folders[0].size() - 1);
    files::RemoveTree(own);
    ASSERT_TRUE(CreateDirectoryW(elsewhere.c_str(), nullptr));
    for (const wchar_t* name : {product::kInstallerCopy, product::kRecordFile})
        ASSERT_TRUE(files::WriteBytes(elsewhere + L"\\" + name, "someone else's"));
    if (!planted::PlantSymlink(own, elsewhere, true)) GTEST_SKIP() << "no symbolic link can be planted here";
    const std::vector<std::wstring> pendingBefore = PendingDeletions();

    const install::CopyRemoval gone = install::RemoveCopyAndRecord(install::RecordScope::CurrentUser);
    EXPECT_TRUE(gone.removed.empty());
    EXPECT_TRUE(gone.scheduled.empty());
    EXPECT_EQ(gone.kept, (std::vector<std::wstring>{placed.copy, placed.record}));
    EXPECT_EQ(PendingDeletions(), pendingBefore);
    for (const wchar_t* name : {product::kInstallerCopy, product::kRecordFile})
        EXPECT_EQ(files::ReadBytes(elsewhere + L"\\" + name), "someone else's");
}

// A copy that runs and a record held open go at the next start of Windows,
// and their folders after them, innermost first.
TEST(SelfRemoval, CopyAndRecordThatCannotGoYetGoAtTheNextStartWithTheirFolders) {
    ASSERT_FALSE(ProbeProgram().empty()) << "HELAN_SELF_REMOVAL_PROBE is not set";
    PlacedListing placed;
    ASSERT_TRUE(PlaceListing(&placed));
    handles::UniqueFile held(CreateFileW(placed.record.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held);
    const std::wstring marker = L"C:\\helan-go-on-" + std::to_wstring(GetCurrentProcessId());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::wstring line = L"\"" + placed.copy + L"\" wait \"" + marker + L"\"";
    ASSERT_TRUE(CreateProcessW(placed.copy.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &process));
    handles::UniqueHandle running(process.hProcess), thread(process.hThread);

    const install::CopyRemoval gone = install::RemoveCopyAndRecord(install::RecordScope::CurrentUser);
    held.reset();
    handles::UniqueFile go(CreateFileW(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    go.reset();
    ASSERT_EQ(WaitForSingleObject(running.get(), 30000), WAIT_OBJECT_0);
    DeleteFileW(marker.c_str());
    EXPECT_TRUE(gone.removed.empty());
    EXPECT_TRUE(gone.kept.empty());
    std::vector<std::wstring> waiting = {placed.copy, placed.record};
    waiting.insert(waiting.end(), placed.folders.begin(), placed.folders.end());
    EXPECT_EQ(gone.scheduled, waiting);
    const std::vector<std::wstring> pending = PendingDeletions(), expected = AsDeletions(waiting);
    EXPECT_NE(std::search(pending.begin(), pending.end(), expected.begin(), expected.end()), pending.end())
        << "not scheduled in this order";
    EXPECT_TRUE(Exists(placed.record));

    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    const std::wstring wineboot = std::wstring(system) + L"\\wineboot.exe";
    if (!Exists(wineboot)) GTEST_SKIP() << "no wineboot: Windows deletes them when it next starts";
    ASSERT_TRUE(RunToEnd(wineboot, L"wineboot.exe -r"));
    for (const std::wstring& each : waiting) EXPECT_FALSE(Exists(each)) << "left after a restart: " << Narrow(each);
    EXPECT_TRUE(PendingDeletions().empty());
}

TEST(SelfRemoval, SwitchValuesThatAreNotTheFirstPhasesAreRefused) {
    handles::UniqueHandle self, readEnd, writeEnd;
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), self.put(),
                                SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, 0));
    ASSERT_TRUE(CreatePipe(readEnd.put(), writeEnd.put(), nullptr, 0));
    handles::UniqueFile file(CreateFileW(install::RunningProgram().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                         OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(file);
    auto h = [](HANDLE handle) { return std::to_wstring(reinterpret_cast<std::uintptr_t>(handle)); };
    const std::wstring own = std::to_wstring(GetCurrentProcessId());
    const std::wstring other = std::to_wstring(GetCurrentProcessId() + 4);
    const std::wstring refused[] = {
        L"", L"1", L"1,2", L"a,b,c", L"-1,2,3", L"1,2,3,", L",,", L"99999999999999999999,1,1",
        other + L"," + h(self.get()) + L",0",                           // no pipe
        other + L"," + h(self.get()) + L"," + h(file.get()),            // a file is no pipe
        other + L"," + h(writeEnd.get()) + L"," + h(writeEnd.get()),    // a pipe is no process
        other + L"," + h(self.get()) + L"," + h(writeEnd.get()),        // the process is not that one
        own + L"," + h(self.get()) + L"," + h(writeEnd.get()),          // this process is no first phase of itself
        other + L",12345678," + h(writeEnd.get()),
    };
    for (const std::wstring& value : refused) {
        SCOPED_TRACE(Narrow(value));
        EXPECT_FALSE(install::FirstPhase::FromSwitchValue(value));
    }
    // Refused values closed nothing.
    EXPECT_NE(GetFileType(writeEnd.get()), static_cast<DWORD>(FILE_TYPE_UNKNOWN));
    EXPECT_NE(GetProcessId(self.get()), 0u);
}

TEST(SelfRemoval, TheCopyGoesAfterExitAndTheSecondCopyAtTheNextStart) {
    const char* probeUnix = std::getenv("HELAN_SELF_REMOVAL_PROBE");
    ASSERT_NE(probeUnix, nullptr) << "HELAN_SELF_REMOVAL_PROBE is not set";
    std::wstring probe = L"Z:" + std::wstring(probeUnix, probeUnix + std::strlen(probeUnix));
    for (wchar_t& c : probe) c = c == L'/' ? L'\\' : c;
    const std::wstring tag = std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount());
    const std::wstring installed = L"C:\\helan-installed-" + tag, marker = L"C:\\helan-marker-" + tag;
    const std::wstring copy = installed + L"\\" + product::kInstallerCopy;
    ASSERT_TRUE(CreateDirectoryW(installed.c_str(), nullptr) && CreateDirectoryW(marker.c_str(), nullptr));
    ASSERT_TRUE(CopyFileW(probe.c_str(), copy.c_str(), TRUE));

    std::optional<DWORD> code = RunToEnd(copy, L"\"" + copy + L"\" \"" + marker + L"\"");
    ASSERT_TRUE(code) << "the first phase did not end";
    EXPECT_EQ(*code, 4321u) << "the second phase's report is the exit code";
    EXPECT_TRUE(WaitFor([&] { return !Exists(copy) && !Exists(installed); }, 30000))
        << "the installed copy and its folder stayed";
    ASSERT_TRUE(WaitFor([&] { return Exists(marker + L"\\done.txt"); }, 30000));
    EXPECT_EQ(ReadText(marker + L"\\done.txt"), L"reported=1 ended=1 deleted=1 scheduled=1");

    // The second copy, in a folder of its own, waits for the
    // next start of Windows: first the file, then its folder.
    const std::wstring second = ReadText(marker + L"\\second.txt");
    wchar_t windows[MAX_PATH];
    GetSystemWindowsDirectoryW(windows, MAX_PATH);
    std::wstring expectedStart = std::wstring(windows) + L"\\TEMP\\" + product::kTemporaryCopyPrefix;
    std::wstring secondUpper = second;
    CharUpperBuffW(expectedStart.data(), static_cast<DWORD>(expectedStart.size()));
    CharUpperBuffW(secondUpper.data(), static_cast<DWORD>(secondUpper.size()));
    ASSERT_EQ(secondUpper.rfind(expectedStart, 0), 0u) << Narrow(second);
    const std::wstring secondFolder = second.substr(0, second.rfind(L'\\'));
    const std::vector<std::wstring> pending = PendingDeletions();
    const std::vector<std::wstring> expected = {L"\\??\\" + second, L"", L"\\??\\" + secondFolder, L""};
    EXPECT_NE(std::search(pending.begin(), pending.end(), expected.begin(), expected.end()), pending.end());

    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    const std::wstring wineboot = std::wstring(system) + L"\\wineboot.exe";
    DeleteFileW((marker + L"\\done.txt").c_str());
    DeleteFileW((marker + L"\\second.txt").c_str());
    RemoveDirectoryW(marker.c_str());
    if (!Exists(wineboot)) GTEST_SKIP() << "no wineboot: Windows deletes them when it next starts";
    // It wrote done.txt last; a restart waits for it to end.
    ASSERT_TRUE(WaitFor([] { return !IsRunning(product::kInstallerCopy); }, 30000))
        << "the second copy still runs";
    code = RunToEnd(wineboot, L"wineboot.exe -r");
    ASSERT_TRUE(code);
    EXPECT_FALSE(Exists(second)) << "left after a restart: " << Narrow(second);
    EXPECT_FALSE(Exists(secondFolder)) << "left after a restart: " << Narrow(secondFolder);
    EXPECT_TRUE(PendingDeletions().empty());
}

}  // namespace
