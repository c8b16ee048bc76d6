// Starting a program through the desktop's shell and, behind it, from this
// process, against the real shell of the test's Wine prefix. The program
// started is the end-to-end tests' fake browser (beside HelanSetup.exe,
// $HELAN_SETUP_EXE), copied into a folder whose name holds 淺 (9C 5C) and a
// space; it appends its command line to "<its path>.log".
#include "win/desktop_shell.h"

#include <windows.h>
#include <ole2.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "win/handles.h"

namespace {

std::string Hex(HRESULT hr) {
    char buffer[16];
    snprintf(buffer, sizeof buffer, "0x%08lX", static_cast<unsigned long>(hr));
    return buffer;
}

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
        wchar_t temp[MAX_PATH] = {};
        ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
        folder_ = std::wstring(temp) + L"HelanTest 淺 Jörg 䶮\xD842\xDE0C " + std::to_wstring(GetCurrentProcessId()) +
                  L"\\";
        ASSERT_TRUE(CreateDirectoryW(folder_.c_str(), nullptr)) << GetLastError();
        browser_ = folder_ + L"浏览器.exe";
        ASSERT_TRUE(CopyFileW(source.c_str(), browser_.c_str(), FALSE)) << source << ": " << GetLastError();
        log_ = browser_ + L".log";
    }
    void TearDown() override {
        DeleteFileW(log_.c_str());
        DeleteFileW(browser_.c_str());
        RemoveDirectoryW(folder_.c_str());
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
    std::wstring folder_, browser_, log_;
};

// Each way starts the program once, with the arguments as given, in a
// folder and with texts that no ANSI code page spells.
TEST_F(DesktopShell, EachWayStartsTheProgramOnceWithItsArguments) {
    const std::wstring arguments = L"http://www.helan.example/ 禾岚 --淺 Jörg 䶮\xD842\xDE0C";
    const std::wstring want = L"\"" + browser_ + L"\" " + arguments + L"\r\n";

    HRESULT hr = win::ShellExecuteFromDesktop(browser_, arguments, folder_);
    if (SUCCEEDED(hr)) {
        EXPECT_EQ(WaitForLines(1), want);
    } else {
        // Without a desktop (no X display) there is nothing to ask.
        std::printf("no desktop shell here (%s): its way is not tried\n", Hex(hr).c_str());
    }
    DeleteFileW(log_.c_str());

    ASSERT_TRUE(win::ShellExecuteFromThisProcess(browser_, arguments, folder_)) << GetLastError();
    EXPECT_EQ(WaitForLines(1), want);
    DeleteFileW(log_.c_str());

    EXPECT_NE(win::StartAsDesktopUser(browser_, arguments, folder_), win::StartedBy::Nothing);
    EXPECT_EQ(WaitForLines(1), want);
}

TEST_F(DesktopShell, AMissingProgramIsNotReportedStarted) {
    const std::wstring missing = folder_ + L"missing.exe";
    SetLastError(0);
    EXPECT_FALSE(win::ShellExecuteFromThisProcess(missing, L"x", folder_));
    EXPECT_NE(GetLastError(), 0u);
    // The desktop's shell may take the request and fail on its own side;
    // only this process's own start can say it failed.
    win::StartedBy way = win::StartAsDesktopUser(missing, L"x", folder_);
    EXPECT_NE(way, win::StartedBy::ThisProcess);
}

}  // namespace
