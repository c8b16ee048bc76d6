// The log under Wine: a new UTF-8 file at each start, one line per step, and
// never a reason for the program to stop.
#include "win/log.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

std::string ReadAll(const std::string& path) {
    std::string content;
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) return "(missing)";
    char buffer[4096];
    DWORD n = 0;
    while (ReadFile(h, buffer, sizeof buffer, &n, nullptr) && n > 0) content.append(buffer, n);
    CloseHandle(h);
    return content;
}

std::string TempPath(const char* name) {
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + name + std::to_string(GetCurrentProcessId()) + ".log";
}

TEST(Log, WritesUtf8LinesAndStartsAfreshEachTime) {
    const std::string path = TempPath("helan-log-");
    win::OpenLog(path);
    EXPECT_EQ(win::LogPath(), path);
    win::Log("安装目录：C:\\淺\\");  // GBK, with a trail byte 0x5C
    win::Log("second");
    win::CloseLog();
    std::string content = ReadAll(path);
    ASSERT_GE(content.size(), 3u);
    EXPECT_EQ(content.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(content.find(u8"安装目录：C:\\淺\\\r\n"), std::string::npos) << content;
    EXPECT_NE(content.find("ms] second\r\n"), std::string::npos) << content;
    // Nothing after closing.
    win::Log("after");
    EXPECT_EQ(ReadAll(path).find("after"), std::string::npos);

    win::OpenLog(path);
    win::Log("new run");
    win::CloseLog();
    content = ReadAll(path);
    EXPECT_EQ(content.find("second"), std::string::npos) << "the earlier run's lines stayed";
    EXPECT_NE(content.find("new run"), std::string::npos);
    DeleteFileA(path.c_str());
}

TEST(Log, AnUnwritableLogIsQuietlyLeftOut) {
    const std::string held = TempPath("helan-held-");
    HANDLE other = CreateFileA(held.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    const std::string paths[] = {held, "Q:\\no-such-drive\\x.log", "C:\\" + std::string(300, 'a') + ".log", ""};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path.substr(0, 40));
        if (path.empty()) continue;
        win::OpenLog(path);
        EXPECT_EQ(win::LogPath(), "");
        win::Log("nothing happens");
        win::CloseLog();
    }
    CloseHandle(other);
    EXPECT_EQ(ReadAll(held), "");
    DeleteFileA(held.c_str());
}

TEST(Log, ResultsReadAsSupportStaffNeedThem) {
    EXPECT_EQ(win::HexResult(E_ACCESSDENIED), "0x80070005");
    EXPECT_EQ(win::HexResult(S_OK), "0x00000000");
    EXPECT_EQ(win::ErrorCode(ERROR_PATH_NOT_FOUND), "3 (0x00000003)");
    EXPECT_EQ(win::YesNo(true), "是");
}

}  // namespace
