// The installation's building blocks under Wine: folders, the whole-file
// write, the wait that keeps the window alive, and a quick installation run
// in-process against the real main window.
#include "install/installation.h"

#include "app/page_flow.h"
#include "win/message_pump.h"

#include <windows.h>
#include <ole2.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "win/app_icon.h"
#include "app/globals.h"
#include "win/handles.h"
#include "build_config.h"
#include "install/special_folders.h"
#include "text/text.h"
#include "ui/main_window.h"

namespace {

bool IsFolder(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The names of the folders in `folder`, sorted, each followed by "|".
std::string FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return "(none)";
    do {
        std::string name = data.cFileName;
        if (name != "." && name != ".." && (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(name);
    } while (FindNextFileA(find, &data));
    FindClose(find);
    std::sort(names.begin(), names.end());
    std::string joined;
    for (const std::string& n : names) joined += n + "|";
    return joined;
}

std::string ReadWholeFile(const std::string& path) {
    std::string content;
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return content;
    char buf[4096];
    DWORD n = 0;
    while (ReadFile(h, buf, sizeof buf, &n, nullptr) && n > 0) content.append(buf, n);
    CloseHandle(h);
    return content;
}

// res/app_icon.ico, the icon the installation must write.
std::string SourceIcon() {
    const char* source = std::getenv("HELAN_SOURCE_DIR");
    std::string path = std::string("Z:") + (source ? source : "") + "/res/app_icon.ico";
    std::replace(path.begin(), path.end(), '/', '\\');
    return ReadWholeFile(path);
}

// A fresh folder under the temporary folder, removed (shallowly) afterwards.
class TempFolder {
public:
    TempFolder() {
        char base[MAX_PATH];
        GetTempPathA(MAX_PATH, base);
        path_ = text::Concat(base, "helan-test-", text::FromInt(GetCurrentProcessId()), "-",
                             text::FromInt(GetTickCount()), "\\");
    }
    ~TempFolder() {
        std::string command = "cmd /c rmdir /s /q \"" + path_ + "\"";
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi;
        if (CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                           &si, &pi)) {
            WaitForSingleObject(pi.hProcess, 10000);
            CloseHandle(pi.hProcess);
            CloseHandle(pi.hThread);
        }
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

TEST(EnsureFolderExists, CreatesEveryMissingFolder) {
    TempFolder temp;
    struct Case { const char* folder; const char* mustExist; };
    const Case cases[] = {
        {"A\\B", "A\\B"},          // the last folder too, without a final backslash
        {"C\\D\\", "C\\D"},
        {"淺\\乗", "淺\\乗"},      // GBK names ending in the byte 0x5C
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_TRUE(install::EnsureFolderExists(temp.path() + c.folder));
        EXPECT_TRUE(IsFolder(temp.path() + c.mustExist));
    }
    // Already there: true, nothing changes.
    EXPECT_TRUE(install::EnsureFolderExists(temp.path() + "A\\B\\"));
    // Exactly these folders came to be: none named after a lead byte alone
    // (9C or 81), as a byte-wise cut at the trail byte 5C would make.
    EXPECT_EQ(FolderNames(temp.path()), "A|C|淺|");
    EXPECT_EQ(FolderNames(temp.path() + "淺\\"), "乗|");
}

TEST(WriteWholeFile, CreatesReplacesAndRefuses) {
    TempFolder temp;
    ASSERT_TRUE(install::EnsureFolderExists(temp.path()));
    std::string path = temp.path() + "禾岚物流网.ico";
    ASSERT_TRUE(install::WriteWholeFile(path, "old content that is longer", 26));
    const std::string icon = SourceIcon();
    ASSERT_EQ(icon.size(), kAppIconSize);
    ASSERT_TRUE(install::WriteWholeFile(path, icon.data(), icon.size()));
    EXPECT_EQ(ReadWholeFile(path), icon);
    EXPECT_FALSE(install::WriteWholeFile("", "x", 1));
    EXPECT_FALSE(install::WriteWholeFile(temp.path() + "missing\\x.ico", "x", 1));
    // A file held open without sharing cannot be replaced.
    HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(install::WriteWholeFile(path, "x", 1));
    CloseHandle(held);
}

int g_dispatched = 0;

LRESULT CALLBACK CountingProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_APP) ++g_dispatched;
    return DefWindowProcA(hwnd, msg, wp, lp);
}

TEST(WaitProcessingEvents, DispatchesAndLeavesTheQuitRequest) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = CountingProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "HelanWaitTest";
    RegisterClassA(&wc);
    HWND hwnd = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance,
                                nullptr);
    ASSERT_NE(hwnd, nullptr);

    g_dispatched = 0;
    PostMessageA(hwnd, WM_APP, 0, 0);
    PostMessageA(hwnd, WM_APP, 0, 0);
    DWORD start = GetTickCount();
    win::WaitProcessingEvents(200);
    DWORD elapsed = GetTickCount() - start;
    EXPECT_EQ(g_dispatched, 2);
    EXPECT_GE(elapsed, 200u);  // a little more than asked, never less

    // A quit request does not end the wait early and stays in the queue,
    // behind which later messages are still dispatched.
    g_dispatched = 0;
    PostQuitMessage(7);
    PostMessageA(hwnd, WM_APP, 0, 0);
    start = GetTickCount();
    win::WaitProcessingEvents(150);
    elapsed = GetTickCount() - start;
    EXPECT_GE(elapsed, 150u);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 7u);

    // Zero or less returns at once.
    start = GetTickCount();
    win::WaitProcessingEvents(0);
    win::WaitProcessingEvents(-5);
    EXPECT_LT(GetTickCount() - start, 100u);
    DestroyWindow(hwnd);
}

// The hosts are the build's settings (build_config.h); the rest of each
// address is fixed.
TEST(Addresses, FormedFromTheBuildsHosts) {
    EXPECT_EQ(install::PublicSiteAddress(), std::string("http://") + HELAN_SITE_HOST + "/");
    EXPECT_EQ(install::PortalLoginAddress(), std::string("http://") + HELAN_PORTAL_HOST + "/HelanUser/Login");
}

// A quick installation against the real window: it ends on the finish page
// with the bar full, the label at 100% and no notice (nothing is missing),
// and g_installFolder is the product folder in the Windows folder.
TEST(RunInstallation, QuickEndsOnTheFinishPageAtHundredPercent) {
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    g_browserPath = "C:\\windows\\system32\\winebrowser.exe";
    HWND hwnd = ui::CreateMainWindow(GetModuleHandleA(nullptr), {}, SW_SHOWNOACTIVATE);
    ASSERT_NE(hwnd, nullptr);
    RunInstallation(0);
    EXPECT_EQ(ui::CurrentPage(), 4);
    EXPECT_EQ(ui::ProgressPosition(), 100);
    EXPECT_EQ(ui::ProgressCaption(), "100%");
    EXPECT_EQ(ui::Notice(ui::ControlId::完成提示), "");
    const std::string folder = GetShellFolder(9) + "禾岚物流网\\";
    EXPECT_EQ(g_installFolder, folder);
    const std::string icon = SourceIcon();
    ASSERT_EQ(icon.size(), kAppIconSize);
    EXPECT_EQ(ReadWholeFile(folder + "禾岚物流网.ico"), icon);
    EXPECT_EQ(ui::Notice(ui::ControlId::完成提示), "");
    const std::string desktop = GetShellFolder(3);
    EXPECT_NE(GetFileAttributesA((desktop + "禾岚物流网.lnk").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(GetFileAttributesA((desktop + "禾岚物流云管理.lnk").c_str()), INVALID_FILE_ATTRIBUTES);
    DeleteFileA((desktop + "禾岚物流网.lnk").c_str());
    DeleteFileA((desktop + "禾岚物流云管理.lnk").c_str());
    DeleteFileA((folder + "禾岚物流网.ico").c_str());
    RemoveDirectoryA(folder.c_str());
    DestroyWindow(hwnd);
    OleUninitialize();
}

// A path longer than any ANSI path buffer is refused before it reaches one
// (dbghelp used to overrun its stack with it), and nothing is made.
TEST(EnsureFolderExists, RefusesPathsBeyondMaxPath) {
    TempFolder temp;
    ASSERT_TRUE(install::EnsureFolderExists(temp.path()));
    std::string wide;
    for (int i = 0; i < 140; ++i) wide += "禾";
    for (const std::string& tail : {std::string(270, 'a') + "\\", std::string(400, 'b'), wide + "\\"}) {
        SCOPED_TRACE(tail.size());
        EXPECT_FALSE(install::EnsureFolderExists(temp.path() + tail));
    }
    EXPECT_EQ(FolderNames(temp.path()), "");
}

// All or nothing: when the last folder cannot be made, the folders made on
// the way are gone again, and what stood there before stays.
TEST(CreateInstallFolder, RemovesWhatItMadeWhenItFails) {
    TempFolder temp;
    ASSERT_TRUE(install::EnsureFolderExists(temp.path() + "kept\\"));
    // A file where a folder must go, two levels below new folders.
    ASSERT_TRUE(install::EnsureFolderExists(temp.path() + "kept\\a\\"));
    ASSERT_TRUE(install::WriteWholeFile(temp.path() + "kept\\a\\file", "x", 1));
    EXPECT_FALSE(install::CreateInstallFolder(temp.path() + "kept\\a\\file\\b\\c\\"));
    // A name the file system refuses, below two new folders.
    EXPECT_FALSE(install::CreateInstallFolder(temp.path() + "new1\\new2\\bad*name\\"));
    EXPECT_FALSE(install::CreateInstallFolder("Q:\\helan-no-such-drive\\x\\"));
    EXPECT_EQ(FolderNames(temp.path()), "kept|");
    EXPECT_EQ(FolderNames(temp.path() + "kept\\"), "a|");
    EXPECT_EQ(FolderNames(temp.path() + "kept\\a\\"), "");
    EXPECT_EQ(ReadWholeFile(temp.path() + "kept\\a\\file"), "x");

    EXPECT_TRUE(install::CreateInstallFolder(temp.path() + "n1\\n2\\"));
    EXPECT_TRUE(IsFolder(temp.path() + "n1\\n2"));
}

// The main window with the program's installation behind its buttons, for
// the tests that click through a whole installation in-process.
class Installation : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
        g_browserPath = "C:\\windows\\system32\\winebrowser.exe";
        g_installFolder.clear();
        hwnd_ = ui::CreateMainWindow(GetModuleHandleA(nullptr), {}, SW_SHOWNOACTIVATE);
        ASSERT_NE(hwnd_, nullptr);
    }
    void TearDown() override {
        if (hwnd_) DestroyWindow(hwnd_);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        OleUninitialize();
    }
    HWND hwnd_ = nullptr;
};

// Folders Windows refuses stay on the custom page with a notice; nothing is
// made and no installation starts.
TEST_F(Installation, CustomRefusesBadFoldersBeforeMakingAnything) {
    TempFolder temp;
    ASSERT_TRUE(install::EnsureFolderExists(temp.path()));
    ASSERT_TRUE(install::WriteWholeFile(temp.path() + "file", "x", 1));
    std::string wide;
    for (int i = 0; i < 140; ++i) wide += "禾";
    struct Case { std::string folder; const char* notice; };
    const Case cases[] = {
        {"C:\\" + std::string(270, 'a') + "\\", "安装目录太长"},
        {temp.path() + wide + "\\", "安装目录太长"},
        {temp.path() + "a<b\\", "不能含有"},
        {temp.path() + "a?\\c\\", "不能含有"},
        {temp.path() + "x\\COM1\\", "保留名称"},
        {temp.path() + "x\\aux.txt\\", "保留名称"},
        {temp.path() + "dot.\\", "保留名称"},
        {temp.path() + "file\\sub\\", "无法创建安装目录"},      // a file where a folder must go
        {temp.path() + "n1\\n2\\file:x\\", "不能含有"},
        {"Q:\\x\\", "无法创建安装目录"},                           // no such drive
        {"relative\\x\\", "请输入完整的安装目录"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        ui::SetCurrentPage(3);
        ui::SetInstallFolderText(c.folder);
        RunInstallation(1);
        EXPECT_EQ(ui::CurrentPage(), 3);
        EXPECT_NE(ui::Notice(ui::ControlId::安装目录提示).find(c.notice), std::string::npos)
            << ui::Notice(ui::ControlId::安装目录提示);
        EXPECT_EQ(g_installFolder, "");
    }
    EXPECT_EQ(FolderNames(temp.path()), "");
}

// When the product folder cannot be made on the quick path, the finish page
// names it and no shortcut points at an icon that is not there.
TEST_F(Installation, QuickWithoutItsFolderWritesNoShortcut) {
    const std::string blocker = GetShellFolder(9) + "禾岚物流网";
    const std::string desktop = GetShellFolder(3);
    DeleteFileA((desktop + "禾岚物流网.lnk").c_str());
    DeleteFileA((desktop + "禾岚物流云管理.lnk").c_str());
    ASSERT_TRUE(install::WriteWholeFile(blocker, "not a folder", 12));
    RunInstallation(0);
    EXPECT_EQ(ui::CurrentPage(), 4);
    EXPECT_NE(ui::Notice(ui::ControlId::完成提示).find("未能创建安装目录 " + blocker + "\\"), std::string::npos)
        << ui::Notice(ui::ControlId::完成提示);
    EXPECT_EQ(GetFileAttributesA((desktop + "禾岚物流网.lnk").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesA((desktop + "禾岚物流云管理.lnk").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(DeleteFileA(blocker.c_str()));
}

// The user's desktop holds something at a shortcut's name that cannot be
// replaced: a quick installation leaves it as it was and the finish page
// names that shortcut, and only that one.
TEST(RunInstallation, FinishPageNamesTheShortcutsThatCouldNotBeWritten) {
    enum class Obstacle { None, Folder, OpenWithoutSharing };
    struct Shortcut {
        const char* file;    // on the desktop
        const char* named;   // how the notice names it
    };
    const Shortcut site = {"禾岚物流网.lnk", "快捷方式“禾岚物流网”"};
    const Shortcut portal = {"禾岚物流云管理.lnk", "快捷方式“禾岚物流云管理”"};
    struct Case {
        const char* what;
        Obstacle site;
        Obstacle portal;
    };
    const Case cases[] = {
        {"folders named like both shortcuts", Obstacle::Folder, Obstacle::Folder},
        {"the old site shortcut open without sharing", Obstacle::OpenWithoutSharing, Obstacle::None},
    };
    const std::string desktop = GetShellFolder(3);
    const std::string folder = GetShellFolder(9) + "禾岚物流网\\";
    const std::string oldBytes = "an old shortcut to C:\\old\\browser.exe";
    auto clearAway = [&](const Shortcut& s) {
        const std::string path = desktop + s.file;
        DeleteFileA((path + "\\kept.txt").c_str());
        RemoveDirectoryA(path.c_str());
        DeleteFileA(path.c_str());
    };
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    g_browserPath = "C:\\windows\\system32\\winebrowser.exe";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<handles::UniqueFile> held;
        for (auto [shortcut, obstacle] : {std::pair{site, c.site}, std::pair{portal, c.portal}}) {
            const std::string path = desktop + shortcut.file;
            clearAway(shortcut);
            if (obstacle == Obstacle::Folder) {
                ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr)) << GetLastError();
                ASSERT_TRUE(install::WriteWholeFile(path + "\\kept.txt", "kept", 4));
            } else if (obstacle == Obstacle::OpenWithoutSharing) {
                ASSERT_TRUE(install::WriteWholeFile(path, oldBytes.data(), oldBytes.size()));
                held.emplace_back(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
                ASSERT_TRUE(held.back()) << GetLastError();
            }
        }
        HWND hwnd = ui::CreateMainWindow(GetModuleHandleA(nullptr), {}, SW_SHOWNOACTIVATE);
        ASSERT_NE(hwnd, nullptr);
        RunInstallation(0);
        EXPECT_EQ(ui::CurrentPage(), 4);
        const std::string notice = ui::Notice(ui::ControlId::完成提示);
        DestroyWindow(hwnd);
        held.clear();

        for (auto [shortcut, obstacle] : {std::pair{site, c.site}, std::pair{portal, c.portal}}) {
            SCOPED_TRACE(shortcut.file);
            const std::string path = desktop + shortcut.file;
            EXPECT_EQ(notice.find(shortcut.named) != std::string::npos, obstacle != Obstacle::None) << notice;
            switch (obstacle) {
            case Obstacle::None:
                EXPECT_NE(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
                EXPECT_FALSE(IsFolder(path));
                break;
            case Obstacle::Folder:
                EXPECT_TRUE(IsFolder(path));
                EXPECT_EQ(ReadWholeFile(path + "\\kept.txt"), "kept");
                break;
            case Obstacle::OpenWithoutSharing:
                EXPECT_EQ(ReadWholeFile(path), oldBytes);
                break;
            }
            clearAway(shortcut);
        }
    }
    DeleteFileA((folder + "禾岚物流网.ico").c_str());
    RemoveDirectoryA(folder.c_str());
    OleUninitialize();
}

}  // namespace
