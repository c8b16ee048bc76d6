// The installation's building blocks under Wine: folders, the whole-file
// write, the wait that keeps the window alive, and a quick installation run
// in-process against the real main window.
#include "setup/installation.h"

#include "app/page_flow.h"
#include "app/wizard_system.h"
#include "win/message_pump.h"

#include <windows.h>
#include <ole2.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "listing/app_icon.h"
#include "app/session.h"
#include "win/handles.h"
#include "win/safe_file.h"
#include "build_config.h"
#include "listing/installer_copy.h"
#include "product/product.h"
#include "win/special_folders.h"
#include "listing/uninstall_registry.h"
#include "tests/support/files.h"
#include "ui/main_window.h"

namespace {

using files::IsFolder;
using files::ReadBytes;

// The names of the folders in `folder`, sorted, each followed by "|".
std::wstring FolderNames(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return L"(none)";
    do {
        std::wstring name = data.cFileName;
        if (name != L"." && name != L".." && (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(name);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    std::sort(names.begin(), names.end());
    std::wstring joined;
    for (const std::wstring& n : names) joined += n + L"|";
    return joined;
}

// res/app_icon.ico, the icon the installation must write.
std::string SourceIcon() {
    const wchar_t* source = _wgetenv(L"HELAN_SOURCE_DIR");
    std::wstring path = std::wstring(L"Z:") + (source ? source : L"") + L"/res/app_icon.ico";
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return ReadBytes(path);
}

TEST(EnsureFolderExists, CreatesEveryMissingFolder) {
    const files::TempFolder temp(L"helan-test");
    struct Case { const wchar_t* folder; const wchar_t* mustExist; };
    const Case cases[] = {
        {L"A\\B", L"A\\B"},          // the last folder too, without a final backslash
        {L"C\\D\\", L"C\\D"},
        {L"淺\\乗", L"淺\\乗"},      // once cut at their GBK trail byte 0x5C
        {L"Jörg 䶮\xD842\xDE0C\\x", L"Jörg 䶮\xD842\xDE0C\\x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_TRUE(win::EnsureFolderExists(temp / c.folder));
        EXPECT_TRUE(IsFolder(temp / c.mustExist));
    }
    // Already there: true, nothing changes.
    EXPECT_TRUE(win::EnsureFolderExists(temp / L"A\\B\\"));
    // Exactly these folders came to be: none named after part of a name.
    EXPECT_EQ(FolderNames(temp.withBackslash()), L"A|C|Jörg 䶮\xD842\xDE0C|淺|");
    EXPECT_EQ(FolderNames(temp / L"淺\\"), L"乗|");
}

TEST(WriteWholeFile, CreatesReplacesAndRefuses) {
    const files::TempFolder temp(L"helan-test");
    ASSERT_TRUE(win::EnsureFolderExists(temp.withBackslash()));
    std::wstring path = temp / L"禾岚物流网.ico";
    ASSERT_TRUE(win::WriteWholeFile(path, "old content that is longer", 26));
    const std::string icon = SourceIcon();
    ASSERT_EQ(icon.size(), kAppIconSize);
    ASSERT_TRUE(win::WriteWholeFile(path, icon.data(), icon.size()));
    EXPECT_EQ(ReadBytes(path), icon);
    EXPECT_FALSE(win::WriteWholeFile(L"", "x", 1));
    EXPECT_FALSE(win::WriteWholeFile(temp / L"missing\\x.ico", "x", 1));
    // A file held open without sharing cannot be replaced.
    HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(win::WriteWholeFile(path, "x", 1));
    CloseHandle(held);
}

int g_dispatched = 0;

LRESULT CALLBACK CountingProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_APP) ++g_dispatched;
    return DefWindowProcW(hwnd, msg, wp, lp);
}

TEST(WaitProcessingEvents, DispatchesAndLeavesTheQuitRequest) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = CountingProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"HelanWaitTest";
    RegisterClassW(&wc);
    HWND hwnd = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance,
                                nullptr);
    ASSERT_NE(hwnd, nullptr);

    g_dispatched = 0;
    PostMessageW(hwnd, WM_APP, 0, 0);
    PostMessageW(hwnd, WM_APP, 0, 0);
    DWORD start = GetTickCount();
    win::WaitProcessingEvents(200);
    DWORD elapsed = GetTickCount() - start;
    EXPECT_EQ(g_dispatched, 2);
    EXPECT_GE(elapsed, 200u);  // a little more than asked, never less

    // A quit request does not end the wait early and stays in the queue,
    // behind which later messages are still dispatched.
    g_dispatched = 0;
    PostQuitMessage(7);
    PostMessageW(hwnd, WM_APP, 0, 0);
    start = GetTickCount();
    win::WaitProcessingEvents(150);
    elapsed = GetTickCount() - start;
    EXPECT_GE(elapsed, 150u);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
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
    EXPECT_EQ(product::PublicSiteAddress(), L"http://" HELAN_SITE_HOST L"/");
    EXPECT_EQ(product::PortalLoginAddress(), L"http://" HELAN_PORTAL_HOST L"/HelanUser/Login");
}

// A quick installation against the real window: it ends on the finish page
// with the bar full, the label at 100% and no notice (nothing is missing),
// and the session's install folder is the product folder in the Windows
// folder.
TEST(RunInstallation, QuickEndsOnTheFinishPageAtHundredPercent) {
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    Session session;
    session.browser.program = L"C:\\windows\\system32\\winebrowser.exe";
    ui::MainWindow window;
    WindowsWizardSystem system(window);
    Wizard wizard(session, window, system);
    HWND hwnd = window.Create(GetModuleHandleW(nullptr), {}, SW_SHOWNOACTIVATE);
    ASSERT_NE(hwnd, nullptr);
    wizard.RunInstallation(0);
    EXPECT_EQ(window.CurrentPage(), 4);
    EXPECT_EQ(window.ProgressPosition(), 100);
    EXPECT_EQ(window.ProgressCaption(), L"100%");
    EXPECT_EQ(window.Notice(ui::ControlId::完成提示), L"");
    const std::wstring folder = win::GetShellFolder(win::SpecialFolder::Windows) + L"禾岚物流网\\";
    EXPECT_EQ(session.installFolder, folder);
    const std::string icon = SourceIcon();
    ASSERT_EQ(icon.size(), kAppIconSize);
    EXPECT_EQ(ReadBytes(folder + L"禾岚物流网.ico"), icon);
    EXPECT_EQ(window.Notice(ui::ControlId::完成提示), L"");
    const std::wstring desktop = win::GetShellFolder(win::SpecialFolder::Desktop);
    EXPECT_NE(GetFileAttributesW((desktop + L"禾岚物流网.lnk").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(GetFileAttributesW((desktop + L"禾岚物流云管理.lnk").c_str()), INVALID_FILE_ATTRIBUTES);
    DeleteFileW((desktop + L"禾岚物流网.lnk").c_str());
    DeleteFileW((desktop + L"禾岚物流云管理.lnk").c_str());
    DeleteFileW((folder + L"禾岚物流网.ico").c_str());
    RemoveDirectoryW(folder.c_str());
    DestroyWindow(hwnd);
    OleUninitialize();
}

// A path longer than a path buffer without the "\\?\" prefix is refused
// before it reaches one, and nothing is made.
TEST(EnsureFolderExists, RefusesPathsBeyondMaxPath) {
    const files::TempFolder temp(L"helan-test");
    ASSERT_TRUE(win::EnsureFolderExists(temp.withBackslash()));
    std::wstring wide;
    for (int i = 0; i < 140; ++i) wide += L"\xD842\xDE0C";
    for (const std::wstring& tail : {std::wstring(270, L'a') + L"\\", std::wstring(400, L'b'), wide + L"\\"}) {
        SCOPED_TRACE(tail.size());
        EXPECT_FALSE(win::EnsureFolderExists(temp / tail));
    }
    EXPECT_EQ(FolderNames(temp.withBackslash()), L"");
}

// All or nothing: when the last folder cannot be made, the folders made on
// the way are gone again, and what stood there before stays.
TEST(CreateFolderPath, RemovesWhatItMadeWhenItFails) {
    const files::TempFolder temp(L"helan-test");
    ASSERT_TRUE(win::EnsureFolderExists(temp / L"kept\\"));
    // A file where a folder must go, two levels below new folders.
    ASSERT_TRUE(win::EnsureFolderExists(temp / L"kept\\a\\"));
    ASSERT_TRUE(win::WriteWholeFile(temp / L"kept\\a\\file", "x", 1));
    // The last error is the first folder's reason, for the log, not that of
    // a folder below it that could not be made for want of it.
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(win::CreateFolderPath(temp / L"kept\\a\\file\\b\\c\\"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // A name the file system refuses, below two new folders.
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(win::CreateFolderPath(temp / L"new1\\new2\\bad*name\\"));
    EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(win::CreateFolderPath(L"Q:\\helan-no-such-drive\\x\\"));
    EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(FolderNames(temp.withBackslash()), L"kept|");
    EXPECT_EQ(FolderNames(temp / L"kept\\"), L"a|");
    EXPECT_EQ(FolderNames(temp / L"kept\\a\\"), L"");
    EXPECT_EQ(ReadBytes(temp / L"kept\\a\\file"), "x");

    EXPECT_TRUE(win::CreateFolderPath(temp / L"n1\\n2\\"));
    EXPECT_TRUE(IsFolder(temp / L"n1\\n2"));
}

// What the wizard lists in Apps & features (the entry, the program's copy
// and the record, and their folders), gone again, so that each test starts
// with nothing listed.
void ForgetListing() {
    for (install::RecordScope scope : {install::RecordScope::CurrentUser, install::RecordScope::AllUsers}) {
        install::DeleteUninstallEntry(scope);
        const std::wstring folder = install::CopyFolderFor(scope);
        if (folder.empty()) continue;
        DeleteFileW((folder + product::kInstallerCopy).c_str());
        DeleteFileW((folder + product::kRecordFile).c_str());
        RemoveDirectoryW(folder.c_str());
    }
    RemoveDirectoryW((win::GetShellFolder(win::SpecialFolder::Windows) + L"禾岚物流网\\Uninstall").c_str());
    RemoveDirectoryW((win::GetShellFolder(win::SpecialFolder::Windows) + L"禾岚物流网").c_str());  // when the test left it empty
}

bool Listed() { return install::ReadUninstallEntryText(install::RecordScope::CurrentUser, L"DisplayName").has_value(); }

// The session may end as soon as the progress page starts to show (showing
// it lets Windows deliver WM_ENDSESSION), and the process may go as soon as
// that message is answered: the files can be written from that moment on.
TEST(Install, FilesCanBeWrittenTheMomentTheProgressPageShows) {
    const files::TempFolder temp(L"helan-test");
    struct SessionEndsOnStart : install::ProgressSink {
        const std::function<void()>* writeNow = nullptr;
        bool couldWrite = false;
        bool iconWhenAnswered = false;
        void Started(const std::wstring& folder) override {
            couldWrite = writeNow != nullptr;
            if (writeNow) (*writeNow)();
            iconWhenAnswered = GetFileAttributesW((folder + product::kIconFile).c_str()) != INVALID_FILE_ATTRIBUTES;
        }
        void Progress(int) override {}
        void Wait(int) override {}
        void FilesPending(const std::function<void()>* pending) override { writeNow = pending; }
        void Finished(const install::Outcome&) override {}
    } sink;
    const install::Outcome outcome = install::Install(install::InstallKind::Custom, temp / L"Ends\\", Browser{}, sink);
    EXPECT_TRUE(sink.couldWrite);
    EXPECT_TRUE(sink.iconWhenAnswered);
    EXPECT_TRUE(outcome.made.icon);
}

// The main window with the program's installation behind its buttons, for
// the tests that click through a whole installation in-process.
class Installation : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
        session_.browser.program = L"C:\\windows\\system32\\winebrowser.exe";
        hwnd_ = window_.Create(GetModuleHandleW(nullptr), {}, SW_SHOWNOACTIVATE);
        ASSERT_NE(hwnd_, nullptr);
    }
    void TearDown() override {
        ForgetListing();
        if (hwnd_) DestroyWindow(hwnd_);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        OleUninitialize();
    }
    HWND hwnd_ = nullptr;
    Session session_;
    ui::MainWindow window_;
    WindowsWizardSystem system_{window_};
    Wizard wizard_{session_, window_, system_};
};

// Folders Windows refuses stay on the custom page with a notice; nothing is
// made and no installation starts.
TEST_F(Installation, CustomRefusesBadFoldersBeforeMakingAnything) {
    const files::TempFolder temp(L"helan-test");
    ASSERT_TRUE(win::EnsureFolderExists(temp.withBackslash()));
    ASSERT_TRUE(win::WriteWholeFile(temp / L"file", "x", 1));
    std::wstring wide;
    for (int i = 0; i < 140; ++i) wide += L"\xD842\xDE0C";
    struct Case { std::wstring folder; const wchar_t* notice; };
    const Case cases[] = {
        {L"C:\\" + std::wstring(270, L'a') + L"\\", L"安装目录太长"},
        {temp / wide + L"\\", L"安装目录太长"},
        {temp / L"a<b\\", L"不能含有"},
        {temp / L"a?\\c\\", L"不能含有"},
        {temp / L"x\\COM1\\", L"保留名称"},
        {temp / L"x\\aux.txt\\", L"保留名称"},
        {temp / L"dot.\\", L"保留名称"},
        {temp / L"file\\sub\\", L"无法创建安装目录"},      // a file where a folder must go
        {temp / L"n1\\n2\\file:x\\", L"不能含有"},
        {L"Q:\\x\\", L"无法创建安装目录"},                           // no such drive
        {L"relative\\x\\", L"请输入完整的安装目录"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        window_.SetCurrentPage(3);
        window_.SetInstallFolderText(c.folder);
        wizard_.RunInstallation(1);
        EXPECT_EQ(window_.CurrentPage(), 3);
        EXPECT_NE(window_.Notice(ui::ControlId::安装目录提示).find(c.notice), std::wstring::npos)
            << window_.Notice(ui::ControlId::安装目录提示);
        EXPECT_EQ(session_.installFolder, L"");
    }
    EXPECT_EQ(FolderNames(temp.withBackslash()), L"");
}

// The longest folder the icon's name fits behind installs; one character
// more (a character beyond the BMP counts two units) is refused with the
// notice, and nothing of it is made. A folder name with a surrogate without
// its partner is used exactly: where the file system takes it the
// installation goes there, where it does not (Wine) the page says so and
// nothing is left half-made.
TEST_F(Installation, CustomAtTheLengthLimitAndWithAnUnpairedSurrogate) {
    const files::TempFolder temp(L"helan-test");
    ASSERT_TRUE(win::EnsureFolderExists(temp.withBackslash()));
    // The longest name written there is the icon's temporary name.
    const size_t iconName = std::wstring(product::kLongestTemporaryIconName).size();
    // temp + name + "\\" + that name + zero = MAX_PATH exactly.
    const size_t room = MAX_PATH - 1 - iconName - 1 - temp.withBackslash().size();
    ASSERT_GT(room, 4u);
    const std::wstring longest = std::wstring(room - 2, L'a') + L"\xD842\xDE0C";
    const std::wstring tooLong = std::wstring(room - 1, L'a') + L"\xD842\xDE0C";
    window_.SetCurrentPage(3);
    window_.SetInstallFolderText(temp / tooLong);
    wizard_.RunInstallation(1);
    EXPECT_EQ(window_.CurrentPage(), 3);
    EXPECT_NE(window_.Notice(ui::ControlId::安装目录提示).find(L"安装目录太长"), std::wstring::npos);
    EXPECT_EQ(FolderNames(temp.withBackslash()), L"");

    const std::wstring lone = L"x\xD842y";
    const bool takesLone = CreateDirectoryW((temp / lone).c_str(), nullptr) != FALSE;
    RemoveDirectoryW((temp / lone).c_str());
    window_.SetInstallFolderText(temp / L"n1\\" + lone + L"\\");
    wizard_.RunInstallation(1);
    if (takesLone) {
        EXPECT_EQ(window_.CurrentPage(), 4);
        EXPECT_EQ(ReadBytes(temp / L"n1\\" + lone + L"\\禾岚物流网.ico").size(), kAppIconSize);
    } else {
        EXPECT_EQ(window_.CurrentPage(), 3);
        EXPECT_NE(window_.Notice(ui::ControlId::安装目录提示).find(L"无法创建安装目录"), std::wstring::npos)
            << window_.Notice(ui::ControlId::安装目录提示);
        EXPECT_EQ(FolderNames(temp.withBackslash()), L"");
        window_.SetCurrentPage(3);
    }

    window_.SetInstallFolderText(temp / longest);
    wizard_.RunInstallation(1);
    EXPECT_EQ(window_.CurrentPage(), 4) << window_.Notice(ui::ControlId::安装目录提示);
    EXPECT_EQ(session_.installFolder, temp / longest + L"\\");
    EXPECT_EQ(ReadBytes(session_.installFolder + product::kIconFile).size(), kAppIconSize);
    const std::wstring desktop = win::GetShellFolder(win::SpecialFolder::Desktop);
    DeleteFileW((desktop + L"禾岚物流网.lnk").c_str());
    DeleteFileW((desktop + L"禾岚物流云管理.lnk").c_str());
}

// When the product folder cannot be made on the quick path, the finish page
// names it and no shortcut points at an icon that is not there.
TEST_F(Installation, QuickWithoutItsFolderWritesNoShortcut) {
    const std::wstring blocker = win::GetShellFolder(win::SpecialFolder::Windows) + L"禾岚物流网";
    const std::wstring desktop = win::GetShellFolder(win::SpecialFolder::Desktop);
    DeleteFileW((desktop + L"禾岚物流网.lnk").c_str());
    DeleteFileW((desktop + L"禾岚物流云管理.lnk").c_str());
    ForgetListing();
    ASSERT_TRUE(win::WriteWholeFile(blocker, "not a folder", 12));
    wizard_.RunInstallation(0);
    EXPECT_FALSE(Listed()) << "an installation that made nothing is listed";
    EXPECT_EQ(window_.CurrentPage(), 4);
    EXPECT_NE(window_.Notice(ui::ControlId::完成提示).find(L"未能创建安装目录 " + blocker + L"\\"), std::wstring::npos)
        << window_.Notice(ui::ControlId::完成提示);
    EXPECT_EQ(GetFileAttributesW((desktop + L"禾岚物流网.lnk").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesW((desktop + L"禾岚物流云管理.lnk").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(DeleteFileW(blocker.c_str()));
}

// The user's desktop holds something at a shortcut's name that cannot be
// replaced: a quick installation leaves it as it was and the finish page
// names that shortcut, and only that one.
TEST(RunInstallation, FinishPageNamesTheShortcutsThatCouldNotBeWritten) {
    enum class Obstacle { None, Folder, OpenWithoutSharing };
    struct Shortcut {
        const wchar_t* file;    // on the desktop
        const wchar_t* named;   // how the notice names it
    };
    const Shortcut site = {L"禾岚物流网.lnk", L"快捷方式“禾岚物流网”"};
    const Shortcut portal = {L"禾岚物流云管理.lnk", L"快捷方式“禾岚物流云管理”"};
    struct Case {
        const wchar_t* what;
        Obstacle site;
        Obstacle portal;
    };
    const Case cases[] = {
        {L"folders named like both shortcuts", Obstacle::Folder, Obstacle::Folder},
        {L"the old site shortcut open without sharing", Obstacle::OpenWithoutSharing, Obstacle::None},
    };
    const std::wstring desktop = win::GetShellFolder(win::SpecialFolder::Desktop);
    const std::wstring folder = win::GetShellFolder(win::SpecialFolder::Windows) + L"禾岚物流网\\";
    const std::string oldBytes = "an old shortcut to C:\\old\\browser.exe";
    auto clearAway = [&](const Shortcut& s) {
        const std::wstring path = desktop + s.file;
        DeleteFileW((path + L"\\kept.txt").c_str());
        RemoveDirectoryW(path.c_str());
        DeleteFileW(path.c_str());
    };
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    Session session;
    session.browser.program = L"C:\\windows\\system32\\winebrowser.exe";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<handles::UniqueFile> held;
        for (auto [shortcut, obstacle] : {std::pair{site, c.site}, std::pair{portal, c.portal}}) {
            const std::wstring path = desktop + shortcut.file;
            clearAway(shortcut);
            if (obstacle == Obstacle::Folder) {
                ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr)) << GetLastError();
                ASSERT_TRUE(win::WriteWholeFile(path + L"\\kept.txt", "kept", 4));
            } else if (obstacle == Obstacle::OpenWithoutSharing) {
                ASSERT_TRUE(win::WriteWholeFile(path, oldBytes.data(), oldBytes.size()));
                held.emplace_back(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
                ASSERT_TRUE(held.back()) << GetLastError();
            }
        }
        ui::MainWindow window;
        WindowsWizardSystem system(window);
        Wizard wizard(session, window, system);
        HWND hwnd = window.Create(GetModuleHandleW(nullptr), {}, SW_SHOWNOACTIVATE);
        ASSERT_NE(hwnd, nullptr);
        wizard.RunInstallation(0);
        EXPECT_EQ(window.CurrentPage(), 4);
        // Listed even in part: the icon is there to be removed.
        EXPECT_TRUE(Listed());
        const std::wstring notice = window.Notice(ui::ControlId::完成提示);
        DestroyWindow(hwnd);
        held.clear();

        for (auto [shortcut, obstacle] : {std::pair{site, c.site}, std::pair{portal, c.portal}}) {
            SCOPED_TRACE(shortcut.file);
            const std::wstring path = desktop + shortcut.file;
            EXPECT_EQ(notice.find(shortcut.named) != std::wstring::npos, obstacle != Obstacle::None) << notice;
            switch (obstacle) {
            case Obstacle::None:
                EXPECT_NE(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
                EXPECT_FALSE(IsFolder(path));
                break;
            case Obstacle::Folder:
                EXPECT_TRUE(IsFolder(path));
                EXPECT_EQ(ReadBytes(path + L"\\kept.txt"), "kept");
                break;
            case Obstacle::OpenWithoutSharing:
                EXPECT_EQ(ReadBytes(path), oldBytes);
                break;
            }
            clearAway(shortcut);
        }
    }
    ForgetListing();
    DeleteFileW((folder + L"禾岚物流网.ico").c_str());
    RemoveDirectoryW(folder.c_str());
    OleUninitialize();
}

}  // namespace
