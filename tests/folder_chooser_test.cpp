// The browse button under Wine, with the real main window, the program's
// page flow and the system's folder browser: one browser at a time, however
// the clicks on 选择 arrive.
#include "app/page_flow.h"

#include <windows.h>
#include <ole2.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/wizard_system.h"
#include "ui/main_window.h"

namespace {

// The centre of 选择按钮 in window coordinates.
constexpr int kBrowseX = 643, kBrowseY = 339;
// A failsafe: after this many timer ticks every browser is cancelled.
constexpr int kGiveUpTicks = 400;

class OleEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_EQ(OleInitialize(nullptr), S_OK); }
    void TearDown() override { OleUninitialize(); }
};
[[maybe_unused]] ::testing::Environment* const g_ole = ::testing::AddGlobalTestEnvironment(new OleEnvironment);

BOOL CALLBACK CollectDialog(HWND hwnd, LPARAM param) {
    wchar_t name[16] = {};
    GetClassNameW(hwnd, name, 16);
    if (lstrcmpW(name, L"#32770") == 0) reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
    return TRUE;
}

// The folder browsers of this thread, shown or not yet shown: a browser
// opened from inside another's message loop shows first, while the other
// waits unshown below it.
std::vector<HWND> Browsers() {
    std::vector<HWND> dialogs;
    EnumThreadWindows(GetCurrentThreadId(), CollectDialog, reinterpret_cast<LPARAM>(&dialogs));
    return dialogs;
}

void PostClick(HWND hwnd) {
    PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(kBrowseX, kBrowseY));
    PostMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(kBrowseX, kBrowseY));
}

// What the watcher does, from a thread timer that runs inside whichever
// dialog loop is current: it notes every browser it sees, clicks 选择 once
// while one shows (when asked to), and cancels every browser once no click
// is left in the queue.
struct Watch {
    bool clickWhileOpen = false;
    bool clicked = false;
    int ticks = 0;
    std::vector<HWND> seen;
    bool mainWindowEnabledWhileOpen = false;
};
Watch g_watch;
// The fixture's main window, for the watcher.
ui::MainWindow* g_mainWindow = nullptr;

void CALLBACK WatchBrowsers(HWND, UINT, UINT_PTR, DWORD) {
    Watch& w = g_watch;
    ++w.ticks;
    std::vector<HWND> browsers = Browsers();
    bool shown = false;
    for (HWND b : browsers) {
        if (std::find(w.seen.begin(), w.seen.end(), b) == w.seen.end()) w.seen.push_back(b);
        shown = shown || IsWindowVisible(b);
    }
    if (!shown) return;
    if (IsWindowEnabled(g_mainWindow->Handle())) w.mainWindowEnabledWhileOpen = true;
    if (w.clickWhileOpen && !w.clicked) {
        w.clicked = true;
        PostClick(g_mainWindow->Handle());
        return;
    }
    MSG msg;
    bool clicksLeft = PeekMessageW(&msg, g_mainWindow->Handle(), WM_LBUTTONDOWN, WM_LBUTTONUP, PM_NOREMOVE);
    if (clicksLeft && w.ticks < kGiveUpTicks) return;
    for (HWND b : browsers) PostMessageW(b, WM_COMMAND, IDCANCEL, 0);
}

class FolderChooserTest : public ::testing::Test {
protected:
    HWND hwnd = nullptr;
    UINT_PTR timer = 0;
    Session session;
    ui::MainWindow window;
    WindowsWizardSystem system{window};
    Wizard wizard{session, window, system};

    void SetUp() override {
        g_mainWindow = &window;
        ui::MainWindowEvents events;
        events.clicked = [this](ui::ControlId id) { wizard.HandleClick(id); };
        hwnd = window.Create(GetModuleHandleW(nullptr), events, SW_SHOWNOACTIVATE);
        ASSERT_NE(hwnd, nullptr) << GetLastError();
        window.SetCurrentPage(3);
        window.SetInstallFolderText(L"D:\\Typed\\");
        g_watch = Watch();
        timer = SetTimer(nullptr, 0, 25, WatchBrowsers);
        ASSERT_NE(timer, 0u);
    }
    void TearDown() override {
        KillTimer(nullptr, timer);
        if (window.Handle()) DestroyWindow(window.Handle());
        Pump();
    }
    static void Pump() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            if (msg.message != WM_QUIT) DispatchMessageW(&msg);
    }
};

TEST_F(FolderChooserTest, OneBrowserAtATime) {
    struct Case {
        const wchar_t* name;
        int queuedClicks;     // clicks on 选择 waiting before the first is taken
        bool clickWhileOpen;  // one more click on 选择 while the browser shows
    };
    const Case cases[] = {
        {L"double click", 2, false},
        {L"triple click", 3, false},
        {L"click while the browser is open", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_watch = Watch();
        g_watch.clickWhileOpen = c.clickWhileOpen;
        window.SetInstallFolderText(L"D:\\Typed\\");
        for (int i = 0; i < c.queuedClicks; ++i) PostClick(hwnd);
        Pump();  // returns once the watcher has cancelled every browser
        EXPECT_LT(g_watch.ticks, kGiveUpTicks) << "the browsers had to be cancelled by force";
        EXPECT_EQ(g_watch.seen.size(), 1u) << "folder browsers opened";
        EXPECT_FALSE(g_watch.mainWindowEnabledWhileOpen);
        EXPECT_TRUE(Browsers().empty());
        EXPECT_TRUE(IsWindowEnabled(hwnd));
        EXPECT_EQ(window.CurrentPage(), 3);
        // Cancelled: the box holds what the user typed.
        EXPECT_EQ(window.InstallFolderText(), L"D:\\Typed\\");
    }
}

}  // namespace
