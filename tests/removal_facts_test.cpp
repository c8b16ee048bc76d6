// Removal's facts read from real shortcuts, icon files and folders under
// Wine, and the decisions they lead to: our shortcuts and a foreign one of
// the same name, an icon of our name that is not ours, links, a folder that
// existed before the installation, shell folders under another spelling.
#include "removal/removal_facts.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "product/product.h"
#include "listing/app_icon.h"
#include "tests/support/files.h"
#include "win/handles.h"
#include "tests/support/verdict_names.h"

namespace {

using files::WriteBytes;
using install::Presence;
using install::Verdict;

const std::wstring kSite = L"http://www.helan.example/";
const std::wstring kPortal = L"http://cloud.helan.example/HelanUser/Login";
const install::OurAddresses kAddresses{kSite, kPortal};

// A shortcut as any program writes one, through the shell.
HRESULT WriteShortcut(const std::wstring& path, const std::wstring& target, const std::wstring& arguments,
                      const std::wstring& icon) {
    handles::ComPtr<IShellLinkW> link;
    handles::ComPtr<IPersistFile> file;
    HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.put_void());
    if (SUCCEEDED(hr)) hr = link->SetPath(target.c_str());
    if (SUCCEEDED(hr)) hr = link->SetArguments(arguments.c_str());
    if (SUCCEEDED(hr)) hr = link->SetIconLocation(icon.c_str(), 0);
    if (SUCCEEDED(hr)) hr = link.As(&file);
    if (SUCCEEDED(hr)) hr = file->Save(path.c_str(), TRUE);
    return hr;
}

std::wstring SystemFile(const wchar_t* name) {
    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    return std::wstring(system) + L"\\" + name;
}

class RemovalFacts : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        icon_ = AppIconFile();
        ASSERT_EQ(icon_.size(), kAppIconSize);
        ASSERT_TRUE(SHCreateDirectoryExW(nullptr, (root_ + L"Install").c_str(), nullptr) == ERROR_SUCCESS);
        ASSERT_TRUE(CreateDirectoryW((root_ + L"Other").c_str(), nullptr));
        ASSERT_TRUE(WriteBytes(ourIcon(), icon_));
        ASSERT_TRUE(WriteBytes(otherIcon(), icon_.substr(0, 1000) + "not the product icon"));
    }
    void TearDown() override { CoUninitialize(); }
    std::wstring ourIcon() const { return root_ + L"Install\\" + product::kIconFile; }
    std::wstring otherIcon() const { return root_ + L"Other\\" + product::kIconFile; }
    // A folder of its own for one shortcut of our name.
    std::wstring Place(const std::wstring& folder, const wchar_t* name = product::kSiteShortcut) {
        CreateDirectoryW((root_ + folder).c_str(), nullptr);
        return root_ + folder + L"\\" + name;
    }

    const files::TempFolder temp_{L"helan-facts"};
    const std::wstring root_ = temp_.withBackslash();
    std::string icon_;
};

TEST_F(RemovalFacts, ShortcutsReadBackDecideWhatIsOurs) {
    const std::wstring browser = SystemFile(L"winebrowser.exe"), notepad = SystemFile(L"notepad.exe");
    struct Case {
        const char* what;
        std::wstring path;
        std::wstring recordedArguments;
        Verdict found, recorded;  // without a record, and with one naming the browser and the address
    };
    const std::wstring ours = Place(L"ours"), portal = Place(L"portal", product::kPortalShortcut);
    ASSERT_EQ(WriteShortcut(ours, browser, kSite, ourIcon()), S_OK);
    ASSERT_EQ(WriteShortcut(portal, browser, kPortal, ourIcon()), S_OK);
    // Notepad with C:\notes.txt, its icon a file of our name that is not ours.
    const std::wstring foreign = Place(L"foreign");
    ASSERT_EQ(WriteShortcut(foreign, notepad, L"C:\\notes.txt", otherIcon()), S_OK);
    const std::wstring foreignIcon = Place(L"foreign-icon");
    ASSERT_EQ(WriteShortcut(foreignIcon, browser, kSite, otherIcon()), S_OK);
    const std::wstring serverIcon = Place(L"server-icon");
    ASSERT_EQ(WriteShortcut(serverIcon, browser, kSite, L"\\\\helan-no-server\\share\\禾岚物流网.ico"), S_OK);
    const std::wstring text = Place(L"text");
    ASSERT_TRUE(WriteBytes(text, "not a shortcut"));
    const std::wstring folder = Place(L"folder");
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    // One of ours with a second name elsewhere (the other name could be
    // anyone's file).
    const std::wstring linked = Place(L"linked"), hardLink = Place(L"hard-link");
    ASSERT_EQ(WriteShortcut(linked, browser, kSite, ourIcon()), S_OK);
    ASSERT_TRUE(CreateHardLinkW(hardLink.c_str(), linked.c_str(), nullptr));
    // One of ours that another program holds open without sharing.
    const std::wstring held = Place(L"held");
    ASSERT_EQ(WriteShortcut(held, browser, kSite, ourIcon()), S_OK);
    HANDLE holder = CreateFileW(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    const Case cases[] = {
        {"ours", ours, kSite, Verdict::Remove, Verdict::Remove},
        {"ours, the portal", portal, kPortal, Verdict::Remove, Verdict::Remove},
        {"ours, recorded with other arguments", ours, kPortal, Verdict::Remove, Verdict::NotOurs},
        {"notepad with C:\\notes.txt", foreign, L"C:\\notes.txt", Verdict::NotOurs, Verdict::NotOurs},
        {"our address, a foreign icon", foreignIcon, kSite, Verdict::NotOurs, Verdict::Remove},
        {"our address, an icon on a server", serverIcon, kSite, Verdict::NotOurs, Verdict::Remove},
        {"not a shortcut", text, kSite, Verdict::NotOurs, Verdict::NotOurs},
        {"a folder by that name", folder, kSite, Verdict::NotOurs, Verdict::NotOurs},
        // Its other name, and its data, stay whatever this one becomes.
        {"a second name of ours", hardLink, kSite, Verdict::Remove, Verdict::Remove},
        {"gone", Place(L"gone"), kSite, Verdict::Absent, Verdict::Absent},
        {"ours, held open without sharing", held, kSite, Verdict::Unreadable, Verdict::Unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The recorded target as another spelling of the same browser path.
        std::wstring recordedTarget = browser;
        CharUpperBuffW(recordedTarget.data(), static_cast<DWORD>(recordedTarget.size()));
        const install::ShortcutReading reading = install::ReadShortcut(c.path, recordedTarget, icon_);
        EXPECT_STREQ(Name(install::JudgeFoundShortcut(c.path, reading, kAddresses)), Name(c.found));
        EXPECT_STREQ(Name(install::JudgeRecordedShortcut({c.path, recordedTarget, c.recordedArguments}, reading)),
                     Name(c.recorded));
    }
    CloseHandle(holder);
    // Recorded with another browser: not ours any more.
    const install::ShortcutReading reading = install::ReadShortcut(ours, notepad, icon_);
    EXPECT_TRUE(reading.loaded);
    EXPECT_EQ(reading.arguments, kSite);
    EXPECT_EQ(reading.iconFile, ourIcon());
    EXPECT_TRUE(reading.iconIsProductIcon);
    EXPECT_FALSE(reading.targetIsRecorded);
    EXPECT_STREQ(Name(install::JudgeRecordedShortcut({ours, notepad, kSite}, reading)), "NotOurs");
}

// C:\Tools existed before "/S /D=C:\Tools": the record names only what the
// installation made, so the folder stays even when empty.
TEST_F(RemovalFacts, FoldersAndIconsDecideWhatMayGo) {
    const install::ShellFolders shell = install::ShellFolders::Collect();
    const files::TempFolder existing(L"Tools", L"C:\\");
    const std::wstring tools = existing.withBackslash();
    const std::wstring made = tools + L"禾岚物流网\\";
    ASSERT_TRUE(CreateDirectoryW(made.c_str(), nullptr));
    EXPECT_STREQ(Name(install::JudgeFolder(made, true, true, install::ReadFolder(made, shell))), "Remove");
    EXPECT_STREQ(Name(install::JudgeFolder(tools, true, false, install::ReadFolder(tools, shell))), "NotOurs");
    ASSERT_TRUE(WriteBytes(made + L"notes.txt", "the user's"));
    EXPECT_STREQ(Name(install::JudgeFolder(made, true, true, install::ReadFolder(made, shell))), "NotEmpty");

    // Without a record: the folder goes only if our icon was all it held.
    const std::vector<std::wstring> icon = {product::kIconFile};
    const std::wstring install = root_ + L"Install\\";
    EXPECT_TRUE(install::HoldsOnly(install, icon));
    EXPECT_FALSE(install::HoldsOnly(made, icon)) << "holds the user's notes";
    EXPECT_FALSE(install::HoldsOnly(tools, icon)) << "holds a folder";
    ASSERT_TRUE(CreateDirectoryW((root_ + L"Empty").c_str(), nullptr));
    EXPECT_FALSE(install::HoldsOnly(root_ + L"Empty", icon)) << "held nothing of ours";

    EXPECT_STREQ(Name(install::JudgeIconFile(ourIcon(), install::ReadIconFile(ourIcon(), icon_))), "Remove");
    EXPECT_STREQ(Name(install::JudgeIconFile(otherIcon(), install::ReadIconFile(otherIcon(), icon_))), "NotOurs");
    // A second name of our icon is ours too: deleting it leaves the other.
    const std::wstring linked = root_ + L"Empty\\" + product::kIconFile;
    ASSERT_TRUE(CreateHardLinkW(linked.c_str(), ourIcon().c_str(), nullptr));
    EXPECT_STREQ(Name(install::JudgeIconFile(linked, install::ReadIconFile(linked, icon_))), "Remove");
    // Held open without sharing, it cannot be read: a failure to retry,
    // never "not ours".
    {
        handles::UniqueFile holder(CreateFileW(ourIcon().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(holder) << GetLastError();
        EXPECT_STREQ(Name(install::JudgeIconFile(ourIcon(), install::ReadIconFile(ourIcon(), icon_))), "Unreadable");
    }

    // The user's desktop, however it is spelled, even recorded as made.
    PWSTR desktop = nullptr;
    ASSERT_TRUE(SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Desktop, 0, nullptr, &desktop)));
    const std::wstring spelled = std::wstring(desktop) + L"\\nothing\\..\\";
    CoTaskMemFree(desktop);
    std::optional<std::wstring> whole = win::FullPathOf(spelled);
    ASSERT_TRUE(whole);
    EXPECT_STREQ(Name(install::JudgeFolder(*whole, true, true, install::ReadFolder(*whole, shell))), "ShellFolder");
}

}  // namespace
