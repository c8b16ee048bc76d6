// Start-up and shutdown under Wine: the shutdown hook runs once whichever
// way the program ends, EndProgram's exit code, the message loop's idle
// processing, the program folder as current directory, the globals, and the
// system DLLs loaded ahead of the system's own requests.
#include "app/startup.h"

#include "app/dll_safety.h"
#include "app/globals.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

int g_hookRuns = 0;
void CountingHook() { ++g_hookRuns; }

TEST(ShutdownHook, RunsOnceHoweverOftenItIsAskedFor) {
    g_hookRuns = 0;
    RegisterShutdownHook(CountingHook);
    RunShutdownHook();
    RunShutdownHook();
    EXPECT_EQ(g_hookRuns, 1);
    // A hook registered again runs again, once.
    RegisterShutdownHook(CountingHook);
    RunShutdownHook();
    RunShutdownHook();
    EXPECT_EQ(g_hookRuns, 2);
}

// Each run of this hook leaves one line on stderr, which the parent reads.
void ReportingHook() {
    static int runs = 0;
    std::fprintf(stderr, "hook run %d\n", ++runs);
    std::fflush(stderr);
}

TEST(EndProgramDeathTest, RunsTheHookOnceAndExitsWithTheCode) {
    // The child writes nothing but the hook's lines.
    EXPECT_EXIT(
        {
            RegisterShutdownHook(ReportingHook);
            EndProgram(0);
        },
        ::testing::ExitedWithCode(0), "^hook run 1\n$");
    EXPECT_EXIT(
        {
            RegisterShutdownHook(ReportingHook);
            EndProgram(7);
        },
        ::testing::ExitedWithCode(7), "^hook run 1\n$");
    // After the hook has run on another way out, EndProgram does not run it again.
    EXPECT_EXIT(
        {
            RegisterShutdownHook(ReportingHook);
            RunShutdownHook();
            EndProgram(0);
        },
        ::testing::ExitedWithCode(0), "^hook run 1\n$");
}

TEST(ReleaseGlobals, ReleasesBothTexts) {
    g_installFolder = std::string(200, 'f');
    g_browserPath = std::string(300, 'b');
    ReleaseGlobals();
    EXPECT_TRUE(g_installFolder.empty());
    EXPECT_TRUE(g_browserPath.empty());
    // Released, not just emptied: the memory went back.
    EXPECT_LT(g_installFolder.capacity(), 200u);
    EXPECT_LT(g_browserPath.capacity(), 300u);
    ReleaseGlobals();  // empty texts: nothing to do
    EXPECT_TRUE(g_browserPath.empty());
}

TEST(OnMainWindowCreated, FindsTheDefaultBrowser) {
    g_browserPath.clear();
    OnMainWindowCreated();  // no main window here: only the browser lookup shows
    EXPECT_EQ(g_browserPath, R"(C:\windows\system32\winebrowser.exe)");
    ReleaseGlobals();
}

TEST(MakeProgramFolderCurrent, MovesToTheProgramsFolder) {
    char program[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, program, MAX_PATH);
    ASSERT_GT(length, 0u);
    std::string expected(program, std::strrchr(program, '\\'));

    ASSERT_TRUE(SetCurrentDirectoryA("C:\\windows"));
    MakeProgramFolderCurrent();
    char current[MAX_PATH];
    ASSERT_GT(GetCurrentDirectoryA(MAX_PATH, current), 0u);
    EXPECT_STRCASEEQ(current, expected.c_str());
}

// Every DLL of the list loads, from the system folder: a misspelt name or
// one the system lacks would leave a planted copy free to load later.
TEST(PreloadSystemLibraries, LoadsEachFromTheSystemFolder) {
    EXPECT_TRUE(PreloadSystemLibraries());
    char system[MAX_PATH];
    UINT length = GetSystemDirectoryA(system, MAX_PATH);
    ASSERT_GT(length, 0u);
    HMODULE msimg32 = GetModuleHandleA("msimg32.dll");  // the one the folder browser asks for
    ASSERT_NE(msimg32, nullptr);
    char path[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileNameA(msimg32, path, MAX_PATH), 0u);
    EXPECT_STRCASEEQ(path, (std::string(system, length) + "\\msimg32.dll").c_str());
    EXPECT_TRUE(PreloadSystemLibraries()) << "a second call";
}

// The message loop, driven by thread messages and a thread timer.
int g_idleCalls = 0;
void PostOnIdle() {
    // First idle: more work arrives; second idle: the quit request.
    if (++g_idleCalls == 1)
        PostThreadMessageA(GetCurrentThreadId(), WM_USER, 0, 0);
    else
        PostQuitMessage(5);
}

TEST(RunMessageLoop, EndsOnTheQuitRequestWithItsCode) {
    PostThreadMessageA(GetCurrentThreadId(), WM_USER, 0, 0);
    PostThreadMessageA(GetCurrentThreadId(), WM_USER + 1, 0, 0);
    PostQuitMessage(42);
    g_idleCalls = 0;
    EXPECT_EQ(RunMessageLoop(PostOnIdle), 42);
    // The queue never ran empty before the quit request.
    EXPECT_EQ(g_idleCalls, 0);
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) << "messages left behind the quit request";
}

TEST(RunMessageLoop, IdlesWhenTheQueueIsEmptyAndWakesForNewMessages) {
    g_idleCalls = 0;
    EXPECT_EQ(RunMessageLoop(PostOnIdle), 5);
    EXPECT_EQ(g_idleCalls, 2);
}

int g_ticks = 0;
void CALLBACK QuitAfterTicks(HWND, UINT, UINT_PTR timer, DWORD) {
    if (++g_ticks == 5) {
        KillTimer(nullptr, timer);
        PostQuitMessage(0);
    }
}
void CountIdle() { ++g_idleCalls; }

TEST(RunMessageLoop, SleepsBetweenMessages) {
    // Five timer ticks 50 ms apart: a loop that sleeps idles about once per
    // tick; one that spins would idle many thousand times.
    g_idleCalls = 0;
    g_ticks = 0;
    ASSERT_NE(SetTimer(nullptr, 0, 50, QuitAfterTicks), 0u);
    EXPECT_EQ(RunMessageLoop(CountIdle), 0);
    EXPECT_EQ(g_ticks, 5);
    EXPECT_GE(g_idleCalls, 5);
    EXPECT_LE(g_idleCalls, 50) << "the loop does not wait for messages";
}

}  // namespace
