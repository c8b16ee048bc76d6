// The installation's building blocks under Wine: folders, the whole-file
// write, the wait that keeps the window alive, and a quick installation run
// in-process against the real main window.
#include "install/installation.h"

#include <windows.h>
#include <ole2.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/app_icon.h"
#include "app/globals.h"
#include "app/handles.h"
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
    ASSERT_TRUE(install::WriteWholeFile(path, kAppIcon, kAppIconSize));
    EXPECT_EQ(ReadWholeFile(path), std::string(reinterpret_cast<const char*>(kAppIcon), kAppIconSize));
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
    install::WaitProcessingEvents(200);
    DWORD elapsed = GetTickCount() - start;
    EXPECT_EQ(g_dispatched, 2);
    EXPECT_GE(elapsed, 200u);  // a little more than asked, never less

    // A quit request does not end the wait early and stays in the queue,
    // behind which later messages are still dispatched.
    g_dispatched = 0;
    PostQuitMessage(7);
    PostMessageA(hwnd, WM_APP, 0, 0);
    start = GetTickCount();
    install::WaitProcessingEvents(150);
    elapsed = GetTickCount() - start;
    EXPECT_GE(elapsed, 150u);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 7u);

    // Zero or less returns at once.
    start = GetTickCount();
    install::WaitProcessingEvents(0);
    install::WaitProcessingEvents(-5);
    EXPECT_LT(GetTickCount() - start, 100u);
    DestroyWindow(hwnd);
}

TEST(Addresses, FormedFromTheBuildsHosts) {
    EXPECT_EQ(install::PublicSiteAddress().rfind("http://", 0), 0u);
    EXPECT_EQ(install::PublicSiteAddress().back(), '/');
    EXPECT_NE(install::PortalLoginAddress().find("/HelanUser/Login"), std::string::npos);
    EXPECT_EQ(install::PortalLoginAddress().rfind("http://", 0), 0u);
}

// A quick installation against the real window: it ends on the finish page
// with the bar full and the label at 100%, and g_installFolder is the
// product folder in the Windows folder.
TEST(RunInstallation, QuickEndsOnTheFinishPageAtHundredPercent) {
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    g_browserPath = "C:\\windows\\system32\\winebrowser.exe";
    HWND hwnd = ui::CreateMainWindow(GetModuleHandleA(nullptr), {}, SW_SHOWNOACTIVATE);
    ASSERT_NE(hwnd, nullptr);
    install::RunInstallation(0);
    EXPECT_EQ(ui::CurrentPage(), 4);
    EXPECT_EQ(ui::ProgressPosition(), 100);
    EXPECT_EQ(ui::ProgressCaption(), "100%");
    const std::string folder = GetShellFolder(9) + "禾岚物流网\\";
    EXPECT_EQ(g_installFolder, folder);
    EXPECT_EQ(ReadWholeFile(folder + "禾岚物流网.ico"), std::string(reinterpret_cast<const char*>(kAppIcon), kAppIconSize));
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
        install::RunInstallation(0);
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
