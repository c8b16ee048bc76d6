// Starting a program through the desktop's shell, never from this process,
// against the real shell of the test's Wine prefix. The program
// started is the end-to-end tests' fake browser (beside HelanSetup.exe,
// $HELAN_SETUP_EXE), copied into a folder whose name holds 淺 (9C 5C) and a
// space; it appends its command line to "<its path>.log".
#include "win/desktop_shell.h"

#include <windows.h>
#include <ole2.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/files.h"
#include "win/handles.h"

namespace {

using files::Hex;

// The browser's log, which it writes in UTF-8.
std::wstring ReadAll(const std::wstring& path) {
    handles::UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return {};
    std::string content;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr) && read > 0) content.append(buffer, read);
    std::wstring text(content.size(), L'\0');
    int length = MultiByteToWideChar(CP_UTF8, 0, content.data(), static_cast<int>(content.size()), text.data(),
                                     static_cast<int>(text.size()));
    text.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return text;
}

class DesktopShell : public ::testing::Test {
protected:
    void SetUp() override {
        HRESULT hr = OleInitialize(nullptr);
        ASSERT_TRUE(SUCCEEDED(hr)) << Hex(hr);
        oleStarted_ = true;
        const wchar_t* setup = _wgetenv(L"HELAN_SETUP_EXE");
        ASSERT_NE(setup, nullptr) << "HELAN_SETUP_EXE is not set";
        std::wstring source = std::wstring(L"Z:") + setup;
        for (wchar_t& c : source)
            if (c == L'/') c = L'\\';
        source = source.substr(0, source.rfind(L'\\') + 1) + L"fake_browser.exe";
        folder_ = temp_.withBackslash();
        browser_ = folder_ + L"浏览器.exe";
        ASSERT_TRUE(CopyFileW(source.c_str(), browser_.c_str(), FALSE)) << source << ": " << GetLastError();
        log_ = browser_ + L".log";
    }
    void TearDown() override {
        // The browser has written its line but may not have ended yet: its
        // file can go once it has (a minute at most).
        for (int i = 0; i < 600 && !DeleteFileW(browser_.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND; ++i)
            Sleep(100);
        if (oleStarted_) OleUninitialize();
    }
    // The lines the browser wrote once it has written `count` of them (or
    // whatever it wrote when it never gets there: the comparison shows).
    std::wstring WaitForLines(int count) {
        std::wstring content;
        for (int i = 0; i < 300; ++i) {
            content = ReadAll(log_);
            int lines = 0;
            for (wchar_t c : content) lines += c == L'\n';
            if (lines >= count) break;
            Sleep(100);
        }
        return content;
    }

    bool oleStarted_ = false;
    const files::TempFolder temp_{L"HelanTest 淺 Jörg 䶮\xD842\xDE0C"};
    std::wstring folder_, browser_, log_;
};

// The desktop's shell starts the program once, with the arguments as given,
// in a folder and with texts that no ANSI code page spells; when it cannot,
// nothing is started at all.
TEST_F(DesktopShell, TheShellStartsTheProgramOnceOrNothingStarts) {
    const std::wstring arguments = L"http://www.helan.example/ 禾岚 --淺 Jörg 䶮\xD842\xDE0C";
    const std::wstring want = L"\"" + browser_ + L"\" " + arguments + L"\r\n";
    const HRESULT direct = win::ShellExecuteFromDesktop(browser_, arguments, folder_);
    if (SUCCEEDED(direct)) {
        EXPECT_EQ(WaitForLines(1), want);
        DeleteFileW(log_.c_str());
    } else {
        std::printf("no desktop shell here (%s)\n", Hex(direct).c_str());
    }
    const win::StartedBy way = win::StartAsDesktopUser(browser_, arguments, folder_);
    EXPECT_EQ(way == win::StartedBy::DesktopShell, SUCCEEDED(direct));
    if (way == win::StartedBy::DesktopShell) EXPECT_EQ(WaitForLines(1), want);
}

// A shell that fails, or does not answer in time, starts nothing and is
// reported as such; the wait ends at the deadline, not when the shell does.
TEST(StartThroughShell, FailureAndTimeoutStartNothing) {
    struct Case {
        const char* what;
        DWORD workMs;
        HRESULT hr;
        win::StartedBy want;
    };
    const Case cases[] = {
        {"the shell takes the request", 0, S_OK, win::StartedBy::DesktopShell},
        {"the shell refuses", 0, E_ACCESSDENIED, win::StartedBy::Nothing},
        {"the shell hangs past the deadline", 3000, S_OK, win::StartedBy::Nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DWORD workMs = c.workMs;
        const HRESULT hr = c.hr;
        const ULONGLONG before = GetTickCount64();
        EXPECT_EQ(win::StartThroughShell([workMs, hr] { Sleep(workMs); return hr; }, 300), c.want);
        EXPECT_LT(GetTickCount64() - before, 2500u) << "the wait outlasted the deadline";
    }
}

}  // namespace
