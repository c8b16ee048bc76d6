// The product's shortcuts written at the finish page, under Wine: a Start
// menu's folder of their own, and desktop shortcuts written again when they
// have gone. Every folder is a fresh one under the temporary folder (the
// functions take the folder), so the prefix's real Start menu and desktop
// stay untouched. Shortcuts are read back through IShellLinkA.
#include "install/product_shortcuts.h"

#include <windows.h>
#include <ole2.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "install/installation.h"
#include "win/handles.h"

namespace {

using install::ShortcutResult;

constexpr char kBrowser[] = "C:\\Fake Browser\\browser.exe";
constexpr char kSite[] = "禾岚物流网.lnk";
constexpr char kPortal[] = "禾岚物流云管理.lnk";

const char* Name(ShortcutResult r) {
    switch (r) {
        case ShortcutResult::Written: return "Written";
        case ShortcutResult::AlreadyThere: return "AlreadyThere";
        case ShortcutResult::NotWritten: return "NotWritten";
    }
    return "?";
}

std::wstring Wide(const std::string& s) {
    int n = MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, nullptr, 0);
    std::wstring w(static_cast<size_t>(n > 0 ? n : 1), L'\0');
    MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, w.data(), n);
    w.resize(w.size() - 1);
    return w;
}

bool IsFolder(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool WriteBytes(const std::string& path, const std::string& content) {
    handles::UniqueFile file(
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    return file && WriteFile(file.get(), content.data(), static_cast<DWORD>(content.size()), &written, nullptr) &&
           written == content.size();
}

std::string ReadBytes(const std::string& path) {
    handles::UniqueFile file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return "(cannot open " + path + ")";
    std::string content;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr) && read > 0) content.append(buffer, read);
    return content;
}

// The names in `folder` (ending in "\\"), sorted, each followed by "|";
// "(none)" when the folder is not there.
std::string NamesIn(const std::string& folder) {
    WIN32_FIND_DATAA data;
    handles::UniqueFind find(FindFirstFileA((folder + "*").c_str(), &data));
    if (!find) return "(none)";
    std::vector<std::string> names;
    do {
        std::string name = data.cFileName;
        if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileA(find.get(), &data));
    std::sort(names.begin(), names.end());
    std::string joined;
    for (const std::string& n : names) joined += n + "|";
    return joined;
}

void DeleteTree(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        WIN32_FIND_DATAA data;
        handles::UniqueFind find(FindFirstFileA((path + "\\*").c_str(), &data));
        if (find) {
            do {
                std::string name = data.cFileName;
                if (name != "." && name != "..") DeleteTree(path + "\\" + name);
            } while (FindNextFileA(find.get(), &data));
        }
        find.reset();
        RemoveDirectoryA(path.c_str());
    } else {
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(path.c_str());
    }
}

struct Link {
    std::string target, arguments, workingDirectory, iconPath;
    int iconIndex = -12345;
};

::testing::AssertionResult ReadLink(const std::string& path, Link* link) {
    handles::ComPtr<IShellLinkA> shellLink;
    HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                  shellLink.put_void());
    if (FAILED(hr)) return ::testing::AssertionFailure() << "CoCreateInstance(ShellLink) " << std::hex << hr;
    handles::ComPtr<IPersistFile> file;
    if (FAILED(hr = shellLink.As(&file))) return ::testing::AssertionFailure() << "IPersistFile " << std::hex << hr;
    if (FAILED(hr = file->Load(Wide(path).c_str(), STGM_READ)))
        return ::testing::AssertionFailure() << "Load(" << path << ") " << std::hex << hr;
    char buffer[INFOTIPSIZE] = "#sentinel#";
    shellLink->GetPath(buffer, MAX_PATH, nullptr, SLGP_RAWPATH);
    link->target = buffer;
    std::snprintf(buffer, sizeof buffer, "#sentinel#");
    shellLink->GetArguments(buffer, INFOTIPSIZE);
    link->arguments = buffer;
    std::snprintf(buffer, sizeof buffer, "#sentinel#");
    shellLink->GetWorkingDirectory(buffer, MAX_PATH);
    link->workingDirectory = buffer;
    std::snprintf(buffer, sizeof buffer, "#sentinel#");
    shellLink->GetIconLocation(buffer, MAX_PATH, &link->iconIndex);
    link->iconPath = buffer;
    return ::testing::AssertionSuccess();
}

// The product's shortcut `file` in `folder`, as the installation writes it.
void ExpectProductShortcut(const std::string& folder, const char* file, const std::string& installFolder) {
    SCOPED_TRACE(folder + file);
    Link link;
    ASSERT_TRUE(ReadLink(folder + file, &link));
    EXPECT_EQ(link.target, kBrowser);
    EXPECT_EQ(link.arguments, std::string(file) == kSite ? install::PublicSiteAddress() : install::PortalLoginAddress());
    EXPECT_EQ(link.workingDirectory, "C:\\Fake Browser\\");
    EXPECT_EQ(link.iconPath, installFolder + install::kIconFileName);
    EXPECT_EQ(link.iconIndex, 0);
}

// A fresh folder tree for one test: an install folder holding the icon
// file, and a folder standing for a Start menu's programs or the desktop.
class ProductShortcuts : public ::testing::Test {
protected:
    void SetUp() override {
        HRESULT hr = OleInitialize(nullptr);
        ASSERT_TRUE(SUCCEEDED(hr)) << std::hex << hr;
        oleStarted_ = true;
        char temp[MAX_PATH] = {};
        ASSERT_GT(GetTempPathA(MAX_PATH, temp), 0u);
        root_ = std::string(temp) + "HelanTest product " + std::to_string(GetCurrentProcessId());
        DeleteTree(root_);
        ASSERT_TRUE(CreateDirectoryA(root_.c_str(), nullptr)) << GetLastError();
        installFolder_ = root_ + "\\淺 install\\";
        ASSERT_TRUE(CreateDirectoryA(installFolder_.c_str(), nullptr)) << GetLastError();
        ASSERT_TRUE(WriteBytes(installFolder_ + install::kIconFileName, "icon"));
        folder_ = root_ + "\\Programs\\";
        ASSERT_TRUE(CreateDirectoryA(folder_.c_str(), nullptr)) << GetLastError();
    }
    void TearDown() override {
        DeleteTree(root_);
        if (oleStarted_) OleUninitialize();
    }
    // Empties the folder again between the cases of a table.
    void ResetFolder() {
        DeleteTree(folder_.substr(0, folder_.size() - 1));
        ASSERT_TRUE(CreateDirectoryA(folder_.c_str(), nullptr)) << GetLastError();
    }

    bool oleStarted_ = false;
    std::string root_, installFolder_, folder_;
};

TEST_F(ProductShortcuts, StartMenuFolderHoldsBothShortcuts) {
    const std::string menu = folder_ + "禾岚物流网\\";
    // Written into a new folder, and again over what an earlier run left;
    // the programs folder given with or without its final "\".
    for (const std::string& programs : {folder_, folder_.substr(0, folder_.size() - 1), folder_}) {
        SCOPED_TRACE("programs folder " + programs);
        install::StartMenuResult result = install::CreateStartMenuShortcuts(programs, installFolder_, kBrowser);
        EXPECT_EQ(result.folder, menu);
        EXPECT_TRUE(result.folderReady);
        EXPECT_STREQ(Name(result.shortcuts.site), "Written");
        EXPECT_STREQ(Name(result.shortcuts.portal), "Written");
        EXPECT_EQ(NamesIn(menu), std::string(kSite) + "|" + kPortal + "|");
        ExpectProductShortcut(menu, kSite, installFolder_);
        ExpectProductShortcut(menu, kPortal, installFolder_);
        // An old file at a shortcut's name is replaced.
        ASSERT_TRUE(WriteBytes(menu + kPortal, "old"));
    }
}

// Whatever stands in the way, nothing is reported written that is not, and
// nothing of the user's is replaced or written into.
TEST_F(ProductShortcuts, StartMenuRefusalsLeaveEverythingAsItWas) {
    const std::string menu = folder_ + "禾岚物流网";
    struct Case {
        const char* what;
        std::string programs;
        std::string installFolder;
        std::string browser;
        bool fileAtFolderName;
    };
    const Case cases[] = {
        {"a file named like the folder", folder_, installFolder_, kBrowser, true},
        {"no browser", folder_, installFolder_, "exe", false},
        {"no icon file", folder_, root_ + "\\elsewhere\\", kBrowser, false},
        {"no install folder yet", folder_, "", kBrowser, false},
        {"no programs folder", "", installFolder_, kBrowser, false},
        {"a relative programs folder", "Programs\\", installFolder_, kBrowser, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetFolder();
        if (c.fileAtFolderName) {
            ASSERT_TRUE(WriteBytes(menu, "the user's file"));
        }
        const std::string before = NamesIn(folder_);
        install::StartMenuResult result = install::CreateStartMenuShortcuts(c.programs, c.installFolder, c.browser);
        EXPECT_FALSE(result.folderReady);
        EXPECT_STREQ(Name(result.shortcuts.site), "NotWritten");
        EXPECT_STREQ(Name(result.shortcuts.portal), "NotWritten");
        EXPECT_EQ(NamesIn(folder_), before);
        if (c.fileAtFolderName) {
            EXPECT_EQ(ReadBytes(menu), "the user's file");
        }
    }
}

// A shortcut held open by another program keeps its old content; the other
// one is still written, and the answer says which is which.
TEST_F(ProductShortcuts, StartMenuShortcutHeldOpen) {
    const std::string menu = folder_ + "禾岚物流网\\";
    ASSERT_TRUE(CreateDirectoryA(menu.c_str(), nullptr));
    ASSERT_TRUE(WriteBytes(menu + kSite, "held"));
    handles::UniqueFile held(
        CreateFileA((menu + kSite).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held) << GetLastError();
    install::StartMenuResult result = install::CreateStartMenuShortcuts(folder_, installFolder_, kBrowser);
    held.reset();
    EXPECT_TRUE(result.folderReady);
    EXPECT_STREQ(Name(result.shortcuts.site), "NotWritten");
    EXPECT_STREQ(Name(result.shortcuts.portal), "Written");
    EXPECT_EQ(ReadBytes(menu + kSite), "held");
    ExpectProductShortcut(menu, kPortal, installFolder_);
    EXPECT_EQ(NamesIn(menu), std::string(kSite) + "|" + kPortal + "|");
}

TEST_F(ProductShortcuts, MissingShortcutsAreWrittenAgainAndNothingElse) {
    enum class Before { Missing, OldFile, Folder };
    struct Case {
        Before site, portal;
        std::string browser;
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
        {Before::Missing, Before::OldFile, "exe", "NotWritten", "AlreadyThere"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.siteWant) + " / " + c.portalWant + " with browser " + c.browser);
        ResetFolder();
        auto prepare = [&](Before before, const char* file) {
            if (before == Before::OldFile) {
                ASSERT_TRUE(WriteBytes(folder_ + file, "old"));
            }
            if (before == Before::Folder) {
                ASSERT_TRUE(CreateDirectoryA((folder_ + file).c_str(), nullptr));
            }
        };
        prepare(c.site, kSite);
        prepare(c.portal, kPortal);
        install::ShortcutResults results = install::RestoreMissingShortcuts(folder_, installFolder_, c.browser);
        EXPECT_STREQ(Name(results.site), c.siteWant);
        EXPECT_STREQ(Name(results.portal), c.portalWant);
        auto check = [&](Before before, const char* file, const char* want) {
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
    // Without the icon file nothing is written either.
    ResetFolder();
    install::ShortcutResults results = install::RestoreMissingShortcuts(folder_, root_ + "\\elsewhere\\", kBrowser);
    EXPECT_STREQ(Name(results.site), "NotWritten");
    EXPECT_STREQ(Name(results.portal), "NotWritten");
    EXPECT_EQ(NamesIn(folder_), "");
}

}  // namespace
