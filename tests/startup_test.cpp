// Start-up and shutdown under Wine: the one way out at the end of
// RunProgram (also after the finish button), the message loop, the program
// folder as current directory, and the system DLLs loaded ahead of the
// system's own requests.
#include "app/startup.h"

#include "app/page_flow.h"
#include "app/session.h"
#include "app/wizard_system.h"
#include "text/utf8.h"
#include "win/dll_safety.h"
#include "win/handles.h"
#include "win/log.h"
#include "win/proc_address.h"
#include "win/system_info.h"
#include "ui/main_window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// The program's log as another program reads it while it is held open.
std::string ReadLog() {
    handles::UniqueFile file(CreateFileW(win::LogPath().c_str(), GENERIC_READ,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                         OPEN_EXISTING, 0, nullptr));
    std::string bytes;
    if (!file) return bytes;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.append(buffer, read);
    return bytes;
}

// The whole program in-process: the window opens, is closed at once, and
// the program ends with the quit code, which the log's last lines give.
LRESULT CALLBACK CloseOnceCreated(int code, WPARAM wp, LPARAM lp) {
    const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lp);
    wchar_t name[64] = {};
    if (code == HC_ACTION && call->message == WM_CREATE && GetClassNameW(call->hwnd, name, 64) &&
        std::wcscmp(name, L"HelanSetupMainWindow") == 0)
        PostMessageW(call->hwnd, WM_CLOSE, 0, 0);
    return CallNextHookEx(nullptr, code, wp, lp);
}

// The main window this process shows, if any, as Windows knows it.
HWND MainWindowOfThisProcess() {
    for (HWND w = nullptr; (w = FindWindowExW(nullptr, w, ui::kMainWindowClass, nullptr)) != nullptr;) {
        DWORD process = 0;
        GetWindowThreadProcessId(w, &process);
        if (process == GetCurrentProcessId()) return w;
    }
    return nullptr;
}

TEST(RunProgram, ClosingTheWindowEndsItWithTheQuitCode) {
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROCRET, CloseOnceCreated, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr) << GetLastError();
    int exitCode = RunProgram(GetModuleHandleW(nullptr), SW_SHOWNOACTIVATE);
    UnhookWindowsHookEx(hook);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(MainWindowOfThisProcess(), nullptr);
    const std::string log = ReadLog();
    ASSERT_FALSE(log.empty()) << "no log at " << text::ToUtf8(win::LogPath());
    const std::string created = text::ToUtf8(L"主窗口已创建");
    const std::string browser = text::ToUtf8(L"浏览器路径：");
    // The window was made but closed before its first frame's follow-up:
    // the browser, which only the shortcuts need, was never looked up.
    ASSERT_NE(log.rfind(created), std::string::npos) << log;
    EXPECT_EQ(log.rfind(browser), std::string::npos) << log;
    // The last two lines, each after its time stamp.
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = log.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(log.substr(start, end - start));
    ASSERT_GE(lines.size(), 2u) << log;
    auto endsWith = [](const std::string& line, const std::wstring& text) {
        const std::string tail = text::ToUtf8(text);
        return line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
    };
    EXPECT_TRUE(endsWith(lines[lines.size() - 2], L"] 主窗口已关闭，退出代码 0")) << lines[lines.size() - 2];
    EXPECT_TRUE(endsWith(lines.back(), L"] 程序结束，退出代码 0")) << lines.back();
    // Who ran it and where, as an administrator looks for them: the
    // account's name (as the security package names it) beside its SID,
    // the computer's name, the session's number.
    wchar_t account[256] = {};
    ULONG accountLength = 256;
    using GetUserNameExFn = BOOLEAN(WINAPI*)(int, LPWSTR, PULONG);
    HMODULE secur32 = LoadLibraryExW(L"secur32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    auto getUserNameEx = secur32 ? ProcAddress<GetUserNameExFn>(secur32, "GetUserNameExW") : nullptr;
    ASSERT_NE(getUserNameEx, nullptr);
    ASSERT_TRUE(getUserNameEx(2 /* NameSamCompatible */, account, &accountLength)) << GetLastError();
    const std::string expectedAccount =
        text::ToUtf8(L"] 运行账户：" + std::wstring(account) + L"（" + win::ProcessAccount() + L"）");
    EXPECT_NE(log.find(expectedAccount), std::string::npos) << expectedAccount << "\n" << log;
    wchar_t computer[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD computerLength = MAX_COMPUTERNAME_LENGTH + 1;
    ASSERT_TRUE(GetComputerNameW(computer, &computerLength));
    DWORD session = 0;
    ASSERT_TRUE(ProcessIdToSessionId(GetCurrentProcessId(), &session));
    const std::string expectedPlace =
        text::ToUtf8(L"] 计算机：" + std::wstring(computer));
    const std::string expectedSession = text::ToUtf8(L"，会话 " + std::to_wstring(session) + L"（");
    const size_t place = log.find(expectedPlace);
    ASSERT_NE(place, std::string::npos) << log;
    EXPECT_NE(log.find(expectedSession, place), std::string::npos) << log;
}

// An account the system knows by its SID is named as DOMAIN\user; one it
// cannot name, or no SID at all, gives nothing, and the log keeps the SID.
TEST(AccountName, NamesWhatTheSystemKnows) {
    EXPECT_EQ(win::AccountName(L"S-1-5-18"), L"NT AUTHORITY\\SYSTEM");
    EXPECT_EQ(win::AccountName(L"S-1-5-21-1-2-3-987654"), L"");
    EXPECT_EQ(win::AccountName(L"not a SID"), L"");
    EXPECT_EQ(win::AccountName(L""), L"");
}

// The finish button with nothing ticked: the exit code 0 goes into the
// session, the window goes without a close request, and the message loop
// ends with 0, all without ending the process.
// Under Wine every process runs as one account, the desktop's shell too:
// the installation stays the user's own, as for an administrator at their
// own desktop, whether the shell is there or not. (The other cases are the
// rule's, tested natively.) Wine's desktop sets no shell window: this test
// makes one of its own the shell window while it looks.
TEST(StartSession, KeepsTheUsersOwnPlacesWhenTheDesktopIsTheirs) {
    const std::wstring program = win::ProcessAccount();
    ASSERT_EQ(program.rfind(L"S-1-", 0), 0u) << text::ToUtf8(program);
    auto expectOwnPlaces = [&](const wchar_t* what) {
        SCOPED_TRACE(what);
        const Session session = StartSession(ParseCommandLine(L""));
        EXPECT_EQ(session.scopeFacts.programAccount, program);
        EXPECT_FALSE(session.places.allUsers);
        EXPECT_EQ(session.scope.reason, ScopeReason::CurrentUser);
        EXPECT_TRUE(StartSession(ParseCommandLine(L"/ALLUSERS")).places.allUsers);
    };
    if (!GetShellWindow()) {
        EXPECT_EQ(win::DesktopShellAccount(), L"") << "no shell window, yet an account for it";
        expectOwnPlaces(L"no shell window");
    }
    HWND shell = CreateWindowExW(0, L"STATIC", L"shell", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(shell, nullptr) << GetLastError();
    // SetShellWindow is user32's, undeclared: Explorer calls it.
    using SetShellWindowFn = BOOL(WINAPI*)(HWND);
    auto setShellWindow = ProcAddress<SetShellWindowFn>(GetModuleHandleW(L"user32.dll"), "SetShellWindow");
    if (GetShellWindow() || !setShellWindow || !setShellWindow(shell)) {
        DestroyWindow(shell);
        GTEST_SKIP() << "the desktop has a shell window of its own, or takes none";
    }
    EXPECT_EQ(win::DesktopShellAccount(), program);
    expectOwnPlaces(L"a shell window of this account");
    DestroyWindow(shell);
}

TEST(Wizard, FinishSetsTheExitCodeAndClosesTheWindow) {
    Session session;
    ui::MainWindow window;
    WindowsWizardSystem system(window);
    Wizard wizard(session, window, system);
    bool closeAsked = false;
    ui::MainWindowEvents events = wizard.Events();
    events.closing = [&closeAsked] { return closeAsked = true; };
    HWND hwnd = window.Create(GetModuleHandleW(nullptr), events, SW_SHOWNOACTIVATE);
    ASSERT_NE(hwnd, nullptr);
    window.SetCurrentPage(ui::Page::Finish);
    wizard.HandleClick(ui::ControlId::按钮EX1);
    EXPECT_EQ(session.exitCode, std::optional<int>(0));
    EXPECT_EQ(window.Handle(), nullptr);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_FALSE(closeAsked);
    EXPECT_EQ(RunMessageLoop(), 0);
}

TEST(OnMainWindowShown, FindsTheDefaultBrowser) {
    Session session;
    ui::MainWindow window;
    WindowsWizardSystem system(window);
    Wizard wizard(session, window, system);
    wizard.OnMainWindowShown();  // no main window here: only the browser lookup shows
    EXPECT_EQ(session.browser.program, LR"(C:\windows\system32\winebrowser.exe)");
}

// The window tells once that its first frame is up: not while it is made
// and painted, but from the message loop, and not again for later frames;
// also when it opens minimised, and no frame is painted.
TEST(MainWindow, TellsOnceThatItsFirstFrameIsUp) {
    for (const int showCommand : {SW_SHOWNOACTIVATE, SW_SHOWMINNOACTIVE}) {
        SCOPED_TRACE(showCommand);
        ui::MainWindow window;
        int shown = 0;
        ui::MainWindowEvents events;
        events.shown = [&] { ++shown; };
        HWND hwnd = window.Create(GetModuleHandleW(nullptr), events, showCommand);
        ASSERT_NE(hwnd, nullptr);
        EXPECT_EQ(shown, 0) << "told before the message loop ran";
        // Pumps until `done` holds or the deadline passes.
        const auto pumpUntil = [](const std::function<bool()>& done) {
            const ULONGLONG deadline = GetTickCount64() + 10000;
            MSG msg;
            while (!done() && GetTickCount64() < deadline) {
                if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                    TranslateMessage(&msg);
                    DispatchMessageW(&msg);
                } else {
                    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
                }
            }
        };
        pumpUntil([&] { return shown > 0; });
        EXPECT_EQ(shown, 1);
        // Another frame, and the queue run dry.
        InvalidateRect(hwnd, nullptr, FALSE);
        UpdateWindow(hwnd);
        MSG msg;
        pumpUntil([&] { return !PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE); });
        EXPECT_EQ(shown, 1) << "told again";
        window.Close();
    }
}

TEST(MakeProgramFolderCurrent, MovesToTheProgramsFolder) {
    wchar_t program[MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, program, MAX_PATH);
    ASSERT_GT(length, 0u);
    std::wstring expected(program, std::wcsrchr(program, L'\\'));

    ASSERT_TRUE(SetCurrentDirectoryW(L"C:\\windows"));
    MakeProgramFolderCurrent();
    wchar_t current[MAX_PATH];
    ASSERT_GT(GetCurrentDirectoryW(MAX_PATH, current), 0u);
    EXPECT_EQ(lstrcmpiW(current, expected.c_str()), 0) << current;
}

// Every DLL of the list loads, from the system folder: a misspelt name or
// one the system lacks would leave a planted copy free to load later.
TEST(PreloadSystemLibraries, LoadsEachFromTheSystemFolder) {
    EXPECT_TRUE(PreloadSystemLibraries());
    wchar_t system[MAX_PATH];
    UINT length = GetSystemDirectoryW(system, MAX_PATH);
    ASSERT_GT(length, 0u);
    HMODULE msimg32 = GetModuleHandleW(L"msimg32.dll");  // the one the folder browser asks for
    ASSERT_NE(msimg32, nullptr);
    wchar_t path[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileNameW(msimg32, path, MAX_PATH), 0u);
    EXPECT_EQ(lstrcmpiW(path, (std::wstring(system, length) + L"\\msimg32.dll").c_str()), 0) << path;
    EXPECT_TRUE(PreloadSystemLibraries()) << "a second call";
}

// The message loop, driving a message-only window that records what it is
// given.
struct Received {
    UINT message;
    WPARAM wParam;
    DWORD thread;  // the thread that handled it
};
std::vector<Received> g_received;
HANDLE g_dispatchedFirst = nullptr;  // set when the window handles WM_APP

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_CHAR || (msg >= WM_APP && msg < WM_APP + 100)) {
        g_received.push_back({msg, wp, GetCurrentThreadId()});
        if (msg == WM_APP && g_dispatchedFirst) SetEvent(g_dispatchedFirst);
        if (msg == WM_APP + 99) PostQuitMessage(static_cast<int>(wp));
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

class RunMessageLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_received.clear();
        WNDCLASSW wc = {};
        wc.lpfnWndProc = RecordingProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"HelanLoopTest";
        RegisterClassW(&wc);
        hwnd_ = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance,
                                nullptr);
        ASSERT_NE(hwnd_, nullptr) << GetLastError();
    }
    void TearDown() override {
        DestroyWindow(hwnd_);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    std::vector<UINT> Messages() const {
        std::vector<UINT> messages;
        for (const Received& r : g_received) messages.push_back(r.message);
        return messages;
    }
    HWND hwnd_ = nullptr;
};

TEST_F(RunMessageLoopTest, DispatchesInOrderAndEndsOnTheQuitRequestWithItsCode) {
    for (int code : {42, 0, -3}) {
        SCOPED_TRACE(code);
        g_received.clear();
        PostMessageW(hwnd_, WM_APP + 1, 0, 0);
        PostMessageW(hwnd_, WM_APP + 2, 0, 0);
        PostMessageW(hwnd_, WM_APP + 99, static_cast<WPARAM>(code), 0);  // its handler asks to quit
        PostMessageW(hwnd_, WM_APP + 3, 0, 0);
        EXPECT_EQ(RunMessageLoop(), code);
        // A quit request comes after everything already posted.
        EXPECT_EQ(Messages(), (std::vector<UINT>{WM_APP + 1, WM_APP + 2, WM_APP + 99, WM_APP + 3}));
        MSG msg;
        EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) << "messages left behind the quit request";
    }
}

// Key messages are translated: a key pressed in the folder box must reach
// it as a character.
TEST_F(RunMessageLoopTest, TranslatesKeysIntoCharacters) {
    PostMessageW(hwnd_, WM_KEYDOWN, L'A', 1);
    PostMessageW(hwnd_, WM_APP + 99, 0, 0);
    EXPECT_EQ(RunMessageLoop(), 0);
    ASSERT_EQ(Messages(), (std::vector<UINT>{WM_APP + 99, WM_CHAR}));
    EXPECT_EQ(g_received[1].wParam, static_cast<WPARAM>(L'a'));
}

// With nothing left to do the loop waits; a message posted from another
// thread wakes it and is handled on the loop's own thread.
DWORD WINAPI PostWhenTheLoopRuns(void* window) {
    WaitForSingleObject(g_dispatchedFirst, INFINITE);
    PostMessageW(static_cast<HWND>(window), WM_APP + 1, 0, 0);
    PostMessageW(static_cast<HWND>(window), WM_APP + 99, 5, 0);
    return 0;
}

TEST_F(RunMessageLoopTest, WakesForAMessageFromAnotherThread) {
    handles::UniqueHandle dispatched(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ASSERT_TRUE(dispatched);
    g_dispatchedFirst = dispatched.get();
    PostMessageW(hwnd_, WM_APP, 0, 0);  // the other thread posts once this is handled
    handles::UniqueHandle thread(CreateThread(nullptr, 0, PostWhenTheLoopRuns, hwnd_, 0, nullptr));
    ASSERT_TRUE(thread) << GetLastError();
    EXPECT_EQ(RunMessageLoop(), 5);
    g_dispatchedFirst = nullptr;
    EXPECT_EQ(WaitForSingleObject(thread.get(), INFINITE), WAIT_OBJECT_0);
    ASSERT_EQ(Messages(), (std::vector<UINT>{WM_APP, WM_APP + 1, WM_APP + 99}));
    for (const Received& r : g_received) EXPECT_EQ(r.thread, GetCurrentThreadId());
}

}  // namespace

// The desk's account is read in ways an elevated administrator may use for
// another account's shell: the process list's user of a process, and the
// user signed in to a session. Each gives this account for this process and
// its session (Wine has one account, and answers for any session id with
// it, so a session nobody is signed in to cannot be shown here).
TEST(DeskAccount, ReadWithoutOpeningAnotherProcessesToken) {
    const std::wstring program = win::ProcessAccount();
    ASSERT_EQ(program.rfind(L"S-1-", 0), 0u) << text::ToUtf8(program);
    DWORD session = 0;
    ASSERT_TRUE(ProcessIdToSessionId(GetCurrentProcessId(), &session)) << GetLastError();
    const std::wstring listed = win::ListedAccountOf(GetCurrentProcessId());
    const std::wstring signedIn = win::SessionUserAccount(session);
    std::string missing;
    if (listed.empty()) missing += " the process list gives no user;";
    else EXPECT_EQ(listed, program) << "the process list's user of this process";
    if (signedIn.empty()) missing += " the session gives no user;";
    else EXPECT_EQ(signedIn, program) << "the user signed in to this session";
    if (listed.empty() && signedIn.empty()) GTEST_SKIP() << "this system gives neither reading:" << missing;
    if (!missing.empty()) std::printf("this system:%s\n", missing.c_str());
}
