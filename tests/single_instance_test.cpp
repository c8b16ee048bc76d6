// One installation at a time: the machine-wide mark taken twice, from two
// handles of this process and from two processes, released however the
// holder ends; and the first copy's window brought to the front.
#include "win/single_instance.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/support/child_process.h"

namespace {

using win::InstanceState;

// A name of this test run's own: the program's real name is left to the
// program, whichever copy of it may be running beside the tests.
std::wstring TestName(const wchar_t* what) {
    return L"Global\\HelanSingleInstanceTest." + std::wstring(what) + L"." + std::to_wstring(GetCurrentProcessId());
}

std::wstring Probe() { return child::BesideThisProgram(L"safety_probe.exe"); }

TEST(SingleInstance, ASecondAcquisitionFindsTheMarkHeldUntilTheFirstLetsGo) {
    const std::wstring name = TestName(L"handles");
    win::SingleInstance first = win::AcquireSingleInstance(name.c_str());
    ASSERT_EQ(first.state, InstanceState::Acquired) << first.error;
    EXPECT_TRUE(first.mutex);
    // Same process, same thread: ownership of a mutex would be granted
    // again; the mark is not.
    win::SingleInstance second = win::AcquireSingleInstance(name.c_str());
    EXPECT_EQ(second.state, InstanceState::HeldElsewhere);
    EXPECT_EQ(second.error, static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_FALSE(second.mutex) << "a copy that did not get the mark keeps nothing";
    // The mark outlives the second copy's try, and goes with the first.
    second = {};
    EXPECT_EQ(win::AcquireSingleInstance(name.c_str()).state, InstanceState::HeldElsewhere);
    first.mutex.reset();
    win::SingleInstance third = win::AcquireSingleInstance(name.c_str());
    EXPECT_EQ(third.state, InstanceState::Acquired);
}

// Any program may hold the name with an object of another kind: nothing
// then guards the installation, and the program must not take that for
// being the only copy.
TEST(SingleInstance, ANameHeldByAnotherKindOfObjectIsNoMark) {
    const std::wstring name = TestName(L"squatted");
    handles::UniqueHandle squatter(CreateEventW(nullptr, TRUE, FALSE, name.c_str()));
    ASSERT_TRUE(squatter) << GetLastError();
    win::SingleInstance instance = win::AcquireSingleInstance(name.c_str());
    EXPECT_EQ(instance.state, InstanceState::Unavailable);
    EXPECT_EQ(instance.error, static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(instance.mutex);
    squatter.reset();
    EXPECT_EQ(win::AcquireSingleInstance(name.c_str()).state, InstanceState::Acquired);
}

TEST(SingleInstance, TwoProcessesNeverBothAcquireAndAKilledHolderReleasesIt) {
    const std::wstring name = TestName(L"processes");
    {
        // This process holds it: the other copy is told 1618 at once.
        win::SingleInstance mine = win::AcquireSingleInstance(name.c_str());
        ASSERT_EQ(mine.state, InstanceState::Acquired);
        child::Process other;
        ASSERT_TRUE(other.Start(Probe(), L"instance " + name));
        EXPECT_EQ(other.Wait(20000), static_cast<DWORD>(ERROR_INSTALL_ALREADY_RUNNING));
    }
    // The other process holds it, and is then killed.
    child::Process holder;
    ASSERT_TRUE(holder.Start(Probe(), L"instance " + name));
    ASSERT_EQ(holder.FirstLine(20000), L"acquired");
    EXPECT_EQ(win::AcquireSingleInstance(name.c_str()).state, InstanceState::HeldElsewhere);
    holder.Kill();
    EXPECT_EQ(win::AcquireSingleInstance(name.c_str()).state, InstanceState::Acquired);
}

LRESULT CALLBACK PlainWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProcW(hwnd, msg, wp, lp); }

TEST(SingleInstance, TheFirstCopysWindowIsRestoredAndBroughtToTheFront) {
    const std::wstring windowClass = L"HelanSingleInstanceTestWindow." + std::to_wstring(GetCurrentProcessId());
    EXPECT_FALSE(win::BringFirstCopyToFront(windowClass.c_str())) << "no window of that class yet";

    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = PlainWindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = windowClass.c_str();
    ASSERT_TRUE(RegisterClassExW(&wc));
    HWND first = CreateWindowExW(0, windowClass.c_str(), L"first copy", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, nullptr,
                                 nullptr, wc.hInstance, nullptr);
    ASSERT_NE(first, nullptr);
    HWND other = CreateWindowExW(0, L"STATIC", L"some other program", WS_OVERLAPPEDWINDOW, 50, 50, 300, 200, nullptr,
                                 nullptr, wc.hInstance, nullptr);
    ASSERT_NE(other, nullptr);
    ShowWindow(first, SW_SHOWMINIMIZED);
    ShowWindow(other, SW_SHOW);
    SetForegroundWindow(other);
    ASSERT_TRUE(IsIconic(first));

    EXPECT_TRUE(win::BringFirstCopyToFront(windowClass.c_str()));
    EXPECT_FALSE(IsIconic(first));
    EXPECT_EQ(GetForegroundWindow(), first);

    DestroyWindow(other);
    DestroyWindow(first);
    UnregisterClassW(windowClass.c_str(), wc.hInstance);
}

}  // namespace
