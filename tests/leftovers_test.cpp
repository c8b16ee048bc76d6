// The sweep of temporary shortcut files left by copies that were ended
// while they wrote: only ours, only when no running copy can be writing
// them, never through a link, never one held open.
#include "win/leftovers.h"
#include "win/shortcut_file.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <map>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/files.h"
#include "tests/support/planted_files.h"

namespace {

using files::ReadBytes;
using win::LeftoverFate;

constexpr wchar_t kOurAddress[] = L"http://www.helan.example/";

class ComEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
    void TearDown() override { CoUninitialize(); }
};
[[maybe_unused]] ::testing::Environment* const g_com = ::testing::AddGlobalTestEnvironment(new ComEnvironment);

// The bytes of a shortcut that opens `address` in a browser.
std::string ShortcutTo(const wchar_t* address) {
    handles::ComPtr<IShellLinkW> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.put_void())))
        return {};
    link->SetPath(L"C:\\windows\\system32\\winebrowser.exe");
    link->SetArguments(address);
    std::string bytes;
    return SUCCEEDED(win::SaveToBytes(link.get(), &bytes)) ? bytes : std::string();
}

// Ours: a shortcut whose argument is one of our addresses.
bool IsOurs(std::string_view bytes) {
    handles::ComPtr<IShellLinkW> link;
    if (FAILED(win::LoadShortcutFromBytes(bytes, &link))) return false;
    wchar_t arguments[1024] = L"";
    return SUCCEEDED(link->GetArguments(arguments, 1024)) && std::wstring(arguments) == kOurAddress;
}

// The id of a process that has ended (and, for the moment, of no other).
DWORD EndedProcessId() {
    child::Process ended;
    if (!ended.Start(child::BesideThisProgram(L"safety_probe.exe"), L"unknown-mode x")) return 0;
    ended.Wait(20000);
    return ended.id();
}

std::wstring TemporaryName(DWORD pid, int n) {
    return L"~HelanSetup-" + std::to_wstring(pid) + L"-" + std::to_wstring(n) + L".lnk";
}

TEST(Leftovers, OnlyOurShortcutsThatNoRunningCopyCanBeWritingAreDeleted) {
    files::TempFolder desktop(L"leftovers-desktop", L"C:\\");
    files::TempFolder elsewhere(L"leftovers-elsewhere", L"C:\\");
    const std::string ours = ShortcutTo(kOurAddress);
    const std::string theirs = ShortcutTo(L"http://other.example/");
    ASSERT_FALSE(ours.empty());
    ASSERT_TRUE(IsOurs(ours));
    ASSERT_FALSE(IsOurs(theirs));

    const DWORD ended = EndedProcessId();
    ASSERT_NE(ended, 0u);
    // A file made before the process below started, named after it later
    // (a rename keeps the time a file was made).
    const std::wstring madeBefore = desktop / L"made-before.tmp";
    ASSERT_TRUE(files::WriteBytes(madeBefore, ours));
    // A copy still running, started before its file was made.
    child::Process running;
    ASSERT_TRUE(running.Start(child::BesideThisProgram(L"safety_probe.exe"), L"instance Global\\HelanLeftoversTest." + std::to_wstring(GetCurrentProcessId())));
    ASSERT_EQ(running.FirstLine(20000), L"acquired");

    // A shortcut of ours that someone else's file stands behind.
    const std::wstring victim = elsewhere / L"ours-elsewhere.lnk";
    ASSERT_TRUE(files::WriteBytes(victim, ours));

    struct Case {
        const char* name;
        std::wstring file;
        std::function<void(const std::wstring& path)> plant;
        LeftoverFate fate;
    };
    HANDLE holder = INVALID_HANDLE_VALUE;
    const Case cases[] = {
        {"ours, its copy ended", TemporaryName(ended, 1), [&](auto& p) { files::WriteBytes(p, ours); },
         LeftoverFate::Deleted},
        {"in any case", L"~helansetup-" + std::to_wstring(ended) + L"-2.LNK", [&](auto& p) { files::WriteBytes(p, ours); },
         LeftoverFate::Deleted},
        {"someone else's shortcut", TemporaryName(ended, 3), [&](auto& p) { files::WriteBytes(p, theirs); },
         LeftoverFate::NotOurs},
        {"empty", TemporaryName(ended, 4), [&](auto& p) { files::WriteBytes(p, ""); }, LeftoverFate::NotOurs},
        {"not a shortcut", TemporaryName(ended, 5), [&](auto& p) { files::WriteBytes(p, "text"); },
         LeftoverFate::NotOurs},
        {"its copy runs", TemporaryName(running.id(), 1), [&](auto& p) { files::WriteBytes(p, ours); },
         LeftoverFate::Running},
        {"this copy's own", TemporaryName(GetCurrentProcessId(), 1), [&](auto& p) { files::WriteBytes(p, ours); },
         LeftoverFate::Running},
        // The id came back to a process started after the file was made.
        {"its id reused since", TemporaryName(running.id(), 2),
         [&](auto& p) { ASSERT_TRUE(MoveFileW(madeBefore.c_str(), p.c_str())); }, LeftoverFate::Deleted},
        {"held open", TemporaryName(ended, 6),
         [&](auto& p) {
             files::WriteBytes(p, ours);
             holder = CreateFileW(p.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
         },
         LeftoverFate::Held},
        {"a symbolic link to our shortcut elsewhere", TemporaryName(ended, 7),
         [&](auto& p) { ASSERT_TRUE(planted::PlantSymlink(p, victim)); }, LeftoverFate::Refused},
        {"a hard link to it", TemporaryName(ended, 8),
         [&](auto& p) { ASSERT_TRUE(CreateHardLinkW(p.c_str(), victim.c_str(), nullptr)); }, LeftoverFate::Refused},
        {"a folder", TemporaryName(ended, 9), [&](auto& p) { ASSERT_TRUE(CreateDirectoryW(p.c_str(), nullptr)); },
         LeftoverFate::Refused},
    };
    for (const Case& c : cases) c.plant(desktop / c.file);
    // Names that are not of that form are not looked at.
    ASSERT_TRUE(files::WriteBytes(desktop / (L"~HelanSetup-" + std::to_wstring(ended) + L"-1.ico"), ours));
    ASSERT_TRUE(files::WriteBytes(desktop / L"禾岚物流网.lnk", ours));
    ASSERT_TRUE(files::WriteBytes(desktop / (L"~HelanSetup-" + std::to_wstring(ended) + L".lnk"), ours));

    std::vector<win::Leftover> found = win::RemoveLeftoverShortcuts(desktop.path(), IsOurs);
    if (holder != INVALID_HANDLE_VALUE) CloseHandle(holder);

    std::map<std::wstring, LeftoverFate> fates;
    for (const win::Leftover& l : found) fates[l.path] = l.fate;
    EXPECT_EQ(found.size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto it = fates.find(desktop / c.file);
        ASSERT_NE(it, fates.end()) << "not reported";
        EXPECT_EQ(static_cast<int>(it->second), static_cast<int>(c.fate));
        EXPECT_EQ(files::Exists(desktop / c.file), c.fate != LeftoverFate::Deleted);
    }
    EXPECT_TRUE(files::Exists(desktop / L"禾岚物流网.lnk"));
    EXPECT_TRUE(files::Exists(desktop / (L"~HelanSetup-" + std::to_wstring(ended) + L"-1.ico")));
    // What the links lead to is as it was.
    EXPECT_EQ(ReadBytes(victim), ours);
    EXPECT_EQ(planted::LinkCount(victim), 2u);
    EXPECT_EQ(files::Names(elsewhere.path()), std::vector<std::wstring>{L"ours-elsewhere.lnk"});
}

TEST(Leftovers, AFolderThatIsNotThereOrNotPlainGivesNothing) {
    EXPECT_TRUE(win::RemoveLeftoverShortcuts(L"C:\\no-such-folder-here", IsOurs).empty());
    EXPECT_TRUE(win::RemoveLeftoverShortcuts(L"\\\\.\\C:", IsOurs).empty());
    EXPECT_TRUE(win::RemoveLeftoverShortcuts(L"relative", IsOurs).empty());
}

}  // namespace
