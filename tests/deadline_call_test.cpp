// A call off the window's thread with a deadline. The fake stands for a
// hung Explorer: it blocks until the test lets it go. Meanwhile the window
// thread must answer messages sent from other threads, dispatch its posted
// ones and keep a quit request; after the deadline the fake finishes into
// state that is still alive, and what it captured is released only then.
#include "win/deadline_call.h"

#include <windows.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>

namespace {

using win::CallOutcome;
using win::CallWithDeadline;

constexpr UINT kAsk = WM_APP + 1;   // sent from another thread: answered with 42
constexpr UINT kTick = WM_APP + 2;  // posted: counted
constexpr UINT kQuit = WM_APP + 3;  // posted: the handler asks the loop to end

std::atomic<int> g_ticks{0};

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case kAsk: return 42;
        case kTick: ++g_ticks; return 0;
        case kQuit: PostQuitMessage(7); return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// An event the test signals, and a flag set when what the work captured
// has been destroyed.
struct Gate {
    HANDLE open = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE released = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ~Gate() {
        CloseHandle(open);
        CloseHandle(released);
    }
};

// Captured by the work; its destruction says that the call's state let go.
struct Capture {
    HANDLE released;
    explicit Capture(HANDLE r) : released(r) {}
    ~Capture() { SetEvent(released); }
};

class DeadlineCallTest : public ::testing::Test {
protected:
    HWND window = nullptr;
    void SetUp() override {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"HelanDeadlineTest";
        RegisterClassW(&wc);
        window = CreateWindowW(L"HelanDeadlineTest", L"", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
        ASSERT_NE(window, nullptr);
        g_ticks = 0;
    }
    void TearDown() override {
        DestroyWindow(window);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
};

struct Asker {
    HWND window;
    HANDLE asking = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<bool> answered{false};
    LRESULT answer = 0;
    ~Asker() { CloseHandle(asking); }
    static DWORD WINAPI Run(void* p) {
        auto* self = static_cast<Asker*>(p);
        DWORD_PTR result = 0;
        SetEvent(self->asking);
        // Blocks until the window thread dispatches it: answered only if
        // the wait keeps the thread's messages moving.
        if (SendMessageTimeoutW(self->window, kAsk, 0, 0, SMTO_NORMAL, 60000, &result)) {
            self->answer = static_cast<LRESULT>(result);
            self->answered = true;
        }
        return 0;
    }
};

TEST_F(DeadlineCallTest, AHungCallIsLeftBehindAtTheDeadlineWhileTheWindowAnswers) {
    auto gate = std::make_shared<Gate>();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::function<HRESULT()> work = [gate, finished, capture = std::make_shared<Capture>(gate->released)] {
        WaitForSingleObject(gate->open, INFINITE);
        *finished = true;
        return S_OK;
    };

    Asker asker{window};
    HANDLE askerThread = CreateThread(nullptr, 0, Asker::Run, &asker, 0, nullptr);
    ASSERT_NE(askerThread, nullptr);
    ASSERT_EQ(WaitForSingleObject(asker.asking, 10000), WAIT_OBJECT_0);
    for (int i = 0; i < 5; ++i) PostMessageW(window, kTick, 0, 0);

    constexpr DWORD kDeadline = 1500;
    ULONGLONG start = GetTickCount64();
    win::DeadlineResult result = CallWithDeadline(std::move(work), kDeadline);
    ULONGLONG waited = GetTickCount64() - start;

    EXPECT_EQ(result.outcome, CallOutcome::TimedOut);
    EXPECT_EQ(result.hr, HRESULT_FROM_WIN32(ERROR_TIMEOUT));
    EXPECT_GE(waited + 20, kDeadline) << "returned before the deadline";
    EXPECT_FALSE(*finished);
    // Meanwhile the window thread answered the other thread and dispatched
    // what was posted.
    EXPECT_EQ(WaitForSingleObject(askerThread, 10000), WAIT_OBJECT_0);
    CloseHandle(askerThread);
    EXPECT_TRUE(asker.answered);
    EXPECT_EQ(asker.answer, 42);
    EXPECT_EQ(g_ticks, 5);

    // The work still holds what it captured, and finishes later into state
    // that is still there; then lets it go.
    EXPECT_EQ(WaitForSingleObject(gate->released, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    SetEvent(gate->open);
    EXPECT_EQ(WaitForSingleObject(gate->released, 10000), WAIT_OBJECT_0) << "the late work's captures were never freed";
    EXPECT_TRUE(*finished);
}

TEST_F(DeadlineCallTest, AFinishedCallGivesItsResultFromItsOwnComApartment) {
    DWORD caller = GetCurrentThreadId();
    auto ranOn = std::make_shared<DWORD>(0);
    auto apartment = std::make_shared<APTTYPE>(APTTYPE_CURRENT);
    win::DeadlineResult result = CallWithDeadline(
        [ranOn, apartment] {
            *ranOn = GetCurrentThreadId();
            APTTYPEQUALIFIER qualifier;
            if (FAILED(CoGetApartmentType(apartment.get(), &qualifier))) *apartment = APTTYPE_CURRENT;
            return E_ACCESSDENIED;
        },
        win::kExplorerDeadline);
    EXPECT_EQ(result.outcome, CallOutcome::Finished);
    EXPECT_EQ(result.hr, E_ACCESSDENIED);
    EXPECT_NE(*ranOn, 0u);
    EXPECT_NE(*ranOn, caller);
    EXPECT_TRUE(*apartment == APTTYPE_STA || *apartment == APTTYPE_MAINSTA) << *apartment;
}

TEST_F(DeadlineCallTest, AQuitRequestDuringTheWaitIsKeptForTheMainLoop) {
    auto gate = std::make_shared<Gate>();
    PostMessageW(window, kQuit, 0, 0);
    win::DeadlineResult result = CallWithDeadline(
        [gate] {
            WaitForSingleObject(gate->open, 500);
            return S_FALSE;
        },
        win::kExplorerDeadline);
    EXPECT_EQ(result.outcome, CallOutcome::Finished);
    EXPECT_EQ(result.hr, S_FALSE);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the quit request was lost";
    EXPECT_EQ(msg.wParam, 7u);
}

}  // namespace
