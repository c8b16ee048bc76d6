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

std::string ReadAll(const std::string& path) {
    handles::UniqueFile file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return {};
    std::string content;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr) && read > 0) content.append(buffer, read);
    return content;
}

class DesktopShell : public ::testing::Test {
protected:
    void SetUp() override {
        HRESULT hr = OleInitialize(nullptr);
        ASSERT_TRUE(SUCCEEDED(hr)) << Hex(hr);
        oleStarted_ = true;
        const char* setup = std::getenv("HELAN_SETUP_EXE");
        ASSERT_NE(setup, nullptr) << "HELAN_SETUP_EXE is not set";
        std::string source = std::string("Z:") + setup;
        for (char& c : source)
            if (c == '/') c = '\\';
        source = source.substr(0, source.rfind('\\') + 1) + "fake_browser.exe";
        char temp[MAX_PATH] = {};
        ASSERT_GT(GetTempPathA(MAX_PATH, temp), 0u);
        folder_ = std::string(temp) + "HelanTest 淺 " + std::to_string(GetCurrentProcessId()) + "\\";
        ASSERT_TRUE(CreateDirectoryA(folder_.c_str(), nullptr)) << GetLastError();
        browser_ = folder_ + "浏览器.exe";
        ASSERT_TRUE(CopyFileA(source.c_str(), browser_.c_str(), FALSE)) << source << ": " << GetLastError();
        log_ = browser_ + ".log";
    }
    void TearDown() override {
        DeleteFileA(log_.c_str());
        DeleteFileA(browser_.c_str());
        RemoveDirectoryA(folder_.c_str());
        if (oleStarted_) OleUninitialize();
    }
    // The lines the browser wrote once it has written `count` of them (or
    // whatever it wrote when it never gets there: the comparison shows).
    std::string WaitForLines(int count) {
        std::string content;
        for (int i = 0; i < 300; ++i) {
            content = ReadAll(log_);
            int lines = 0;
            for (char c : content) lines += c == '\n';
            if (lines >= count) break;
            Sleep(100);
        }
        return content;
    }

    bool oleStarted_ = false;
    std::string folder_, browser_, log_;
};

// Each way starts the program once, with the arguments as given, texts in
// the ANSI code page and all.
TEST_F(DesktopShell, EachWayStartsTheProgramOnceWithItsArguments) {
    const std::string arguments = "http://www.helan.example/ 禾岚 --淺";
    const std::string want = "\"" + browser_ + "\" " + arguments + "\r\n";

    HRESULT hr = win::ShellExecuteFromDesktop(browser_, arguments, folder_);
    if (SUCCEEDED(hr)) {
        EXPECT_EQ(WaitForLines(1), want);
    } else {
        // Without a desktop (no X display) there is nothing to ask.
        std::printf("no desktop shell here (%s): its way is not tried\n", Hex(hr).c_str());
    }
    DeleteFileA(log_.c_str());

    ASSERT_TRUE(win::ShellExecuteFromThisProcess(browser_, arguments, folder_)) << GetLastError();
    EXPECT_EQ(WaitForLines(1), want);
    DeleteFileA(log_.c_str());

    EXPECT_NE(win::StartAsDesktopUser(browser_, arguments, folder_), win::StartedBy::Nothing);
    EXPECT_EQ(WaitForLines(1), want);
}

TEST_F(DesktopShell, AMissingProgramIsNotReportedStarted) {
    const std::string missing = folder_ + "missing.exe";
    SetLastError(0);
    EXPECT_FALSE(win::ShellExecuteFromThisProcess(missing, "x", folder_));
    EXPECT_NE(GetLastError(), 0u);
    // The desktop's shell may take the request and fail on its own side;
    // only this process's own start can say it failed.
    win::StartedBy way = win::StartAsDesktopUser(missing, "x", folder_);
    EXPECT_NE(way, win::StartedBy::ThisProcess);
}

}  // namespace
