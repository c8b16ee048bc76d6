// The product's shortcuts written at the finish page, under Wine: a Start
// menu's folder of their own, and desktop shortcuts written again when they
// have gone. Every folder is a fresh one under the temporary folder (the
// functions take the folder), so the prefix's real Start menu and desktop
// stay untouched. Shortcuts are read back through IShellLinkW.
#include "setup/product_shortcuts.h"

#include <windows.h>
#include <ole2.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "listing/app_icon.h"
#include "listing/recognition.h"
#include "setup/default_browser.h"
#include "setup/shortcut.h"
#include "product/product.h"
#include "tests/support/files.h"
#include "win/handles.h"
#include "win/log.h"

namespace {

using files::Exists;
using files::IsFolder;
using files::NameList;
using files::ReadBytes;
using files::WriteBytes;
using install::ShortcutResult;

constexpr wchar_t kBrowser[] = L"C:\\Fake Browser\\browser.exe";
constexpr wchar_t kSite[] = L"禾岚物流网.lnk";
constexpr wchar_t kPortal[] = L"禾岚物流云管理.lnk";

const char* Name(ShortcutResult r) {
    switch (r) {
        case ShortcutResult::Written: return "Written";
        case ShortcutResult::AlreadyThere: return "AlreadyThere";
        case ShortcutResult::NotWritten: return "NotWritten";
    }
    return "?";
}

// The product's shortcut `file` in `folder`, as the installation writes it.
void ExpectProductShortcut(const std::wstring& folder, const wchar_t* file, const std::wstring& installFolder) {
    SCOPED_TRACE(folder + file);
    files::Shortcut link;
    ASSERT_TRUE(files::ReadShortcut(folder + file, &link));
    EXPECT_EQ(link.target, kBrowser);
    EXPECT_EQ(link.arguments, std::wstring(file) == kSite ? product::PublicSiteAddress() : product::PortalLoginAddress());
    EXPECT_EQ(link.workingDirectory, L"C:\\Fake Browser\\");
    EXPECT_EQ(link.iconPath, installFolder + product::kIconFile);
    EXPECT_EQ(link.iconIndex, 0);
}

// The record's rows a writer gave, one "path|target|arguments" each.
std::vector<std::wstring> Rows(const std::vector<install::RecordedShortcut>& rows) {
    std::vector<std::wstring> out;
    for (const install::RecordedShortcut& row : rows) out.push_back(row.path + L"|" + row.target + L"|" + row.arguments);
    return out;
}

std::wstring RowOf(const std::wstring& folder, const wchar_t* file) {
    return folder + file + L"|" + kBrowser + L"|" +
           (std::wstring(file) == kSite ? product::PublicSiteAddress() : product::PortalLoginAddress());
}

// How often the log says a shortcut named `file` was tried with `fate`
// ("已写入" or "未写入").
int Tries(const std::string& log, const wchar_t* file, const char* fate) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, file, -1, nullptr, 0, nullptr, nullptr);
    std::string name(static_cast<size_t>(length > 0 ? length - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, file, -1, name.data(), length, nullptr, nullptr);
    int count = 0;
    for (size_t at = log.find("\\" + name + " -> "); at != std::string::npos; at = log.find("\\" + name + " -> ", at + 1)) {
        const size_t end = log.find("\r\n", at);
        if (log.substr(at, end - at).find(std::string("：") + fate) != std::string::npos) ++count;
    }
    return count;
}

// A fresh folder tree for one test: an install folder holding the icon
// file, and a folder standing for a Start menu's programs or the desktop.
class ProductShortcuts : public ::testing::Test {
protected:
    void SetUp() override {
        HRESULT hr = OleInitialize(nullptr);
        ASSERT_TRUE(SUCCEEDED(hr)) << std::hex << hr;
        oleStarted_ = true;
        root_ = temp_.path();
        installFolder_ = root_ + L"\\淺 Jörg 䶮\xD842\xDE0C install\\";
        ASSERT_TRUE(CreateDirectoryW(installFolder_.c_str(), nullptr)) << GetLastError();
        const std::string icon = AppIconFile();
        ASSERT_FALSE(icon.empty());
        ASSERT_TRUE(WriteBytes(installFolder_ + product::kIconFile, icon));
        // What a full disk left behind in an earlier version: the icon cut
        // short, and one of the same size with other bytes.
        cutIconFolder_ = root_ + L"\\cut\\";
        ASSERT_TRUE(CreateDirectoryW(cutIconFolder_.c_str(), nullptr)) << GetLastError();
        ASSERT_TRUE(WriteBytes(cutIconFolder_ + product::kIconFile, icon.substr(0, icon.size() / 2)));
        otherIconFolder_ = root_ + L"\\other\\";
        ASSERT_TRUE(CreateDirectoryW(otherIconFolder_.c_str(), nullptr)) << GetLastError();
        ASSERT_TRUE(WriteBytes(otherIconFolder_ + product::kIconFile, std::string(icon.size(), 'x')));
        folder_ = root_ + L"\\Programs\\";
        ASSERT_TRUE(CreateDirectoryW(folder_.c_str(), nullptr)) << GetLastError();
    }
    void TearDown() override {
        if (oleStarted_) OleUninitialize();
    }
    // Empties the folder again between the cases of a table.
    void ResetFolder() {
        files::RemoveTree(folder_);
        ASSERT_TRUE(CreateDirectoryW(folder_.c_str(), nullptr)) << GetLastError();
    }

    bool oleStarted_ = false;
    const files::TempFolder temp_{L"HelanTest product"};
    std::wstring root_, installFolder_, folder_, cutIconFolder_, otherIconFolder_;
};

TEST_F(ProductShortcuts, StartMenuFolderHoldsBothShortcuts) {
    const std::wstring menu = folder_ + L"禾岚物流网\\";
    // Written into a new folder, and again over what an earlier run left;
    // the programs folder given with or without its final "\".
    bool first = true;
    for (const std::wstring& programs : {folder_, folder_.substr(0, folder_.size() - 1), folder_}) {
        SCOPED_TRACE(L"programs folder " + programs);
        install::StartMenuResult result = install::CreateStartMenuShortcuts(programs, installFolder_, Browser{kBrowser});
        EXPECT_EQ(result.folder, menu);
        EXPECT_TRUE(result.folderReady);
        // Only the run that made the folder names it for the record.
        EXPECT_EQ(result.createdFolders, first ? std::vector<std::wstring>{menu} : std::vector<std::wstring>{});
        first = false;
        EXPECT_STREQ(Name(result.shortcuts.site), "Written");
        EXPECT_STREQ(Name(result.shortcuts.portal), "Written");
        EXPECT_EQ(Rows(result.shortcuts.written), (std::vector<std::wstring>{RowOf(menu, kSite), RowOf(menu, kPortal)}));
        EXPECT_EQ(NameList(menu), std::wstring(kPortal) + L"|" + kSite + L"|");
        ExpectProductShortcut(menu, kSite, installFolder_);
        ExpectProductShortcut(menu, kPortal, installFolder_);
        // An old file at a shortcut's name is replaced.
        ASSERT_TRUE(WriteBytes(menu + kPortal, "old"));
    }
}

// Whatever stands in the way, nothing is reported written that is not, and
// nothing of the user's is replaced or written into.
TEST_F(ProductShortcuts, StartMenuRefusalsLeaveEverythingAsItWas) {
    const std::wstring menu = folder_ + L"禾岚物流网";
    struct Case {
        const wchar_t* what;
        std::wstring programs;
        std::wstring installFolder;
        std::wstring browser;
        bool fileAtFolderName;
    };
    const Case cases[] = {
        {L"a file named like the folder", folder_, installFolder_, kBrowser, true},
        {L"no browser", folder_, installFolder_, L"exe", false},
        {L"no icon file", folder_, root_ + L"\\elsewhere\\", kBrowser, false},
        {L"the icon file cut short", folder_, cutIconFolder_, kBrowser, false},
        {L"an icon file that is not ours", folder_, otherIconFolder_, kBrowser, false},
        {L"no install folder yet", folder_, L"", kBrowser, false},
        {L"no programs folder", L"", installFolder_, kBrowser, false},
        {L"a relative programs folder", L"Programs\\", installFolder_, kBrowser, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetFolder();
        if (c.fileAtFolderName) {
            ASSERT_TRUE(WriteBytes(menu, "the user's file"));
        }
        const std::wstring before = NameList(folder_);
        install::StartMenuResult result = install::CreateStartMenuShortcuts(c.programs, c.installFolder, Browser{c.browser});
        EXPECT_FALSE(result.folderReady);
        EXPECT_TRUE(result.createdFolders.empty());
        EXPECT_STREQ(Name(result.shortcuts.site), "NotWritten");
        EXPECT_STREQ(Name(result.shortcuts.portal), "NotWritten");
        EXPECT_TRUE(result.shortcuts.written.empty());
        EXPECT_EQ(NameList(folder_), before);
        if (c.fileAtFolderName) {
            EXPECT_EQ(ReadBytes(menu), "the user's file");
        }
    }
}

// A shortcut held open by another program keeps its old content; the other
// one is still written, and the answer says which is which.
TEST_F(ProductShortcuts, StartMenuShortcutHeldOpen) {
    const std::wstring menu = folder_ + L"禾岚物流网\\";
    ASSERT_TRUE(CreateDirectoryW(menu.c_str(), nullptr));
    ASSERT_TRUE(WriteBytes(menu + kSite, "held"));
    handles::UniqueFile held(
        CreateFileW((menu + kSite).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held) << GetLastError();
    install::StartMenuResult result = install::CreateStartMenuShortcuts(folder_, installFolder_, Browser{kBrowser});
    held.reset();
    EXPECT_TRUE(result.folderReady);
    EXPECT_STREQ(Name(result.shortcuts.site), "NotWritten");
    EXPECT_STREQ(Name(result.shortcuts.portal), "Written");
    EXPECT_EQ(Rows(result.shortcuts.written), std::vector<std::wstring>{RowOf(menu, kPortal)});
    EXPECT_EQ(ReadBytes(menu + kSite), "held");
    ExpectProductShortcut(menu, kPortal, installFolder_);
    EXPECT_EQ(NameList(menu), std::wstring(kPortal) + L"|" + kSite + L"|");
}

TEST_F(ProductShortcuts, MissingShortcutsAreWrittenAgainAndNothingElse) {
    enum class Before { Missing, OldFile, Folder };
    struct Case {
        Before site, portal;
        std::wstring browser;
        const char* siteWant;
        const char* portalWant;
    };
    const Case cases[] = {
        {Before::Missing, Before::Missing, kBrowser, "Written", "Written"},
        {Before::Missing, Before::OldFile, kBrowser, "Written", "AlreadyThere"},
        {Before::OldFile, Before::Missing, kBrowser, "AlreadyThere", "Written"},
        {Before::OldFile, Before::OldFile, kBrowser, "AlreadyThere", "AlreadyThere"},
        // A folder at the name is the user's, not a missing shortcut.
        {Before::Folder, Before::Missing, kBrowser, "AlreadyThere", "Written"},
        {Before::Missing, Before::OldFile, L"exe", "NotWritten", "AlreadyThere"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.siteWant) + " / " + c.portalWant);
        SCOPED_TRACE(L"with browser " + c.browser);
        ResetFolder();
        auto prepare = [&](Before before, const wchar_t* file) {
            if (before == Before::OldFile) {
                ASSERT_TRUE(WriteBytes(folder_ + file, "old"));
            }
            if (before == Before::Folder) {
                ASSERT_TRUE(CreateDirectoryW((folder_ + file).c_str(), nullptr));
            }
        };
        prepare(c.site, kSite);
        prepare(c.portal, kPortal);
        install::ShortcutResults results = install::RestoreMissingShortcuts(folder_, installFolder_, Browser{c.browser});
        EXPECT_STREQ(Name(results.site), c.siteWant);
        EXPECT_STREQ(Name(results.portal), c.portalWant);
        std::vector<std::wstring> rows;
        if (std::string(c.siteWant) == "Written") rows.push_back(RowOf(folder_, kSite));
        if (std::string(c.portalWant) == "Written") rows.push_back(RowOf(folder_, kPortal));
        EXPECT_EQ(Rows(results.written), rows);
        auto check = [&](Before before, const wchar_t* file, const char* want) {
            SCOPED_TRACE(file);
            if (std::string(want) == "Written") {
                ExpectProductShortcut(folder_, file, installFolder_);
            } else if (before == Before::OldFile) {
                EXPECT_EQ(ReadBytes(folder_ + file), "old");
            } else if (before == Before::Folder) {
                EXPECT_TRUE(IsFolder(folder_ + file));
            } else {
                EXPECT_FALSE(Exists(folder_ + file));
            }
        };
        check(c.site, kSite, c.siteWant);
        check(c.portal, kPortal, c.portalWant);
    }
    // Without the icon file whole nothing is written either.
    for (const std::wstring& install : {root_ + L"\\elsewhere\\", cutIconFolder_, otherIconFolder_}) {
        SCOPED_TRACE(install);
        ResetFolder();
        install::ShortcutResults results = install::RestoreMissingShortcuts(folder_, install, Browser{kBrowser});
        EXPECT_STREQ(Name(results.site), "NotWritten");
        EXPECT_STREQ(Name(results.portal), "NotWritten");
        EXPECT_TRUE(results.written.empty());
        EXPECT_EQ(NameList(folder_), L"");
    }
}

// The installation's writer: both shortcuts, over whatever file stands at
// their names; one that cannot be written is tried once more, one that was
// written is not written again, and only what was written gives a row.
TEST_F(ProductShortcuts, TheInstallationWritesBothAndGivesAShortcutNotWrittenASecondChance) {
    enum class Before { Missing, OldFile, Held, Folder };
    struct Case {
        const char* what;
        Before site, portal;
        const char* siteWant;
        const char* portalWant;
    };
    const Case cases[] = {
        {"a new desktop", Before::Missing, Before::Missing, "Written", "Written"},
        {"old files at both names", Before::OldFile, Before::OldFile, "Written", "Written"},
        {"the site's shortcut held open", Before::Held, Before::Missing, "NotWritten", "Written"},
        {"a folder at the portal's name", Before::Missing, Before::Folder, "Written", "NotWritten"},
    };
    const std::wstring icon = installFolder_ + product::kIconFile + L",0";
    wchar_t temp[MAX_PATH] = {};
    ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
    const std::wstring log = std::wstring(temp) + L"helan-shortcuts-" + std::to_wstring(GetCurrentProcessId()) + L".log";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetFolder();
        handles::UniqueFile held;
        auto prepare = [&](Before before, const wchar_t* file) {
            if (before == Before::OldFile || before == Before::Held) {
                ASSERT_TRUE(WriteBytes(folder_ + file, "old"));
            }
            if (before == Before::Held) {
                held.reset(CreateFileW((folder_ + file).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
                ASSERT_TRUE(held) << GetLastError();
            }
            if (before == Before::Folder) {
                ASSERT_TRUE(CreateDirectoryW((folder_ + file).c_str(), nullptr));
            }
        };
        prepare(c.site, kSite);
        prepare(c.portal, kPortal);
        win::OpenLog(log);
        const install::ShortcutResults results = install::WriteProductShortcuts(folder_, Browser{kBrowser, {}}, icon);
        win::CloseLog();
        held.reset();
        const std::string said = ReadBytes(log);
        DeleteFileW(log.c_str());
        EXPECT_STREQ(Name(results.site), c.siteWant);
        EXPECT_STREQ(Name(results.portal), c.portalWant);
        std::vector<std::wstring> rows;
        for (const auto& [file, want] : {std::pair{kSite, c.siteWant}, std::pair{kPortal, c.portalWant}}) {
            SCOPED_TRACE(file);
            const bool written = std::string(want) == "Written";
            if (written) {
                rows.push_back(RowOf(folder_, file));
                ExpectProductShortcut(folder_, file, installFolder_);
            }
            EXPECT_EQ(Tries(said, file, "已写入"), written ? 1 : 0) << said;
            EXPECT_EQ(Tries(said, file, "未写入"), written ? 0 : 2) << said;
        }
        EXPECT_EQ(Rows(results.written), rows);
        if (c.site == Before::Held) {
            EXPECT_EQ(ReadBytes(folder_ + kSite), "old");
        }
        if (c.portal == Before::Folder) {
            EXPECT_TRUE(IsFolder(folder_ + kPortal));
        }
    }
    // A folder that is not absolute: nothing is written anywhere.
    ResetFolder();
    const install::ShortcutResults nowhere = install::WriteProductShortcuts(L"Desktop\\", Browser{kBrowser, {}}, icon);
    EXPECT_STREQ(Name(nowhere.site), "NotWritten");
    EXPECT_STREQ(Name(nowhere.portal), "NotWritten");
    EXPECT_TRUE(nowhere.written.empty());
}

// The rows go into the installation's outcome one per path: a shortcut
// written again replaces its row, whatever the case of its path.
// Removal and the leftover sweep know a shortcut as ours by its bytes, for
// one user (the browser with the address) and for every user (the system
// folder's rundll32.exe handing the address to the shell) alike; a shortcut
// of either shape that starts something else, or hands over another
// command, is not ours.
TEST_F(ProductShortcuts, RecognisedAsOursInEitherShape) {
    const std::wstring rundll32 = EveryUserBrowser().program;
    ASSERT_TRUE(EveryUserBrowser().Found()) << "no rundll32.exe in the system folder";
    const std::wstring site = product::PublicSiteAddress();
    struct Case {
        const char* what;
        std::wstring target;
        std::wstring arguments;
        bool ours;
    };
    const Case cases[] = {
        {"one user's: the browser with the address", kBrowser, site, true},
        {"every user's: handed to the shell", rundll32, L"url.dll,FileProtocolHandler " + site, true},
        {"every user's portal", rundll32, L"url.dll,FileProtocolHandler " + product::PortalLoginAddress(), true},
        {"the hand-off's arguments to another program", kBrowser, L"url.dll,FileProtocolHandler " + site, false},
        {"rundll32 with another command", rundll32, L"shell32.dll,ShellExec_RunDLL " + site, false},
        {"rundll32 with a planted library", rundll32, L"C:\\evil\\evil.dll,Entry " + site, false},
        {"the hand-off with more after the address", rundll32, L"url.dll,FileProtocolHandler " + site + L" &x", false},
    };
    const std::wstring icon = installFolder_ + product::kIconFile + L",0";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetFolder();
        std::wstring name = kSite;
        ASSERT_TRUE(CreateShortcutIn(folder_, name, c.target, c.arguments, icon, 1));
        EXPECT_EQ(install::IsProductShortcut(ReadBytes(folder_ + kSite)), c.ours);
    }
}

TEST(RecordWritten, OneRowPerPathTheLatestWins) {
    install::Outcome outcome;
    outcome.shortcuts = {{L"C:\\D\\禾岚物流网.lnk", L"C:\\Old\\old.exe", L"old"}};
    install::ShortcutResults none;
    EXPECT_FALSE(install::RecordWritten(outcome, none));
    install::ShortcutResults results;
    results.written = {{L"c:\\d\\禾岚物流网.lnk", kBrowser, L"site"}, {L"C:\\D\\禾岚物流云管理.lnk", kBrowser, L"portal"}};
    EXPECT_TRUE(install::RecordWritten(outcome, results));
    EXPECT_EQ(Rows(outcome.shortcuts),
              (std::vector<std::wstring>{std::wstring(L"c:\\d\\禾岚物流网.lnk|") + kBrowser + L"|site",
                                         std::wstring(L"C:\\D\\禾岚物流云管理.lnk|") + kBrowser + L"|portal"}));
}

}  // namespace
