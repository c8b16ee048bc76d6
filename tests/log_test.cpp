// The log under Wine: a new UTF-8 file at each start, one line per step, and
// never a reason for the program to stop.
#include "win/log.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/support/files.h"
#include "tests/support/wide.h"

namespace {

using files::ReadBytes;

TEST(Log, Utf8WithMarkReplacedAtEachOpen) {
    const files::TempFolder temp(L"helan-log");
    const std::wstring path = temp / L"helan-log.log";
    win::OpenLog(path);
    EXPECT_EQ(win::LogPath(), path);
    win::Log(L"安装目录：C:\\淺\\");
    win::Log(L"second");
    win::CloseLog();
    std::string content = ReadBytes(path);
    ASSERT_GE(content.size(), 3u);
    EXPECT_EQ(content.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(content.find(u8"安装目录：C:\\淺\\\r\n"), std::string::npos) << content;
    EXPECT_NE(content.find("ms] second\r\n"), std::string::npos) << content;
    // Closed: nothing more is written.
    win::Log(L"after");
    EXPECT_EQ(ReadBytes(path).find("after"), std::string::npos);
    // Opened again: a new file.
    win::OpenLog(path);
    win::Log(L"new run");
    win::CloseLog();
    content = ReadBytes(path);
    EXPECT_EQ(content.find("second"), std::string::npos) << "the earlier run's lines stayed";
    EXPECT_NE(content.find("new run"), std::string::npos);
}

// A removal's second phase goes on with the first one's log: the earlier
// lines stay, the mark is not written again; a new file gets its mark.
TEST(Log, AppendKeepsTheLinesAndOneMark) {
    const files::TempFolder temp(L"helan-append");
    const std::wstring path = temp / L"helan-append.log";
    win::AppendToLog(path);
    EXPECT_EQ(win::LogPath(), path);
    win::Log(L"first phase");
    win::CloseLog();
    win::AppendToLog(path);
    win::Log(L"second phase");
    win::CloseLog();
    const std::string content = ReadBytes(path);
    ASSERT_GE(content.size(), 3u);
    EXPECT_EQ(content.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(content.find("\xEF\xBB\xBF", 3), std::string::npos) << "a second mark";
    const size_t first = content.find("first phase\r\n");
    const size_t second = content.find("second phase\r\n");
    ASSERT_NE(first, std::string::npos) << content;
    ASSERT_NE(second, std::string::npos) << content;
    EXPECT_LT(first, second);
}

// Names in any script, beyond the BMP too, in a log whose own folder has
// such a name; a surrogate without its partner shows as U+FFFD and takes
// nothing else with it.
TEST(Log, AnyNameReadsRightAndTheLogIsValidUtf8) {
    const files::TempFolder folder(L"Jörg 䶮\xD842\xDE0C");
    const std::wstring path = folder / L"安装日志.log";
    win::OpenLog(path);
    EXPECT_EQ(win::LogPath(), path);
    win::Log(L"目录 C:\\Jörg 䶮\xD842\xDE0C\\");
    win::Log(L"lone [\xD842] [\xDE0C] [\xDE0C\xD842] end");
    win::CloseLog();
    const std::string content = ReadBytes(path);
    EXPECT_NE(content.find(u8"目录 C:\\Jörg 䶮\U00020A0C\\\r\n"), std::string::npos) << content;
    EXPECT_NE(content.find("lone [\xEF\xBF\xBD] [\xEF\xBF\xBD] [\xEF\xBF\xBD\xEF\xBF\xBD] end\r\n"), std::string::npos)
        << content;
    // Every byte belongs to a character that Windows can read back.
    EXPECT_GT(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, content.data(), static_cast<int>(content.size()),
                                  nullptr, 0),
              0);
}

// A log held by another run is never lost: it goes to a fresh name beside
// the held one, and says so; one that nothing near its name can hold is
// quietly left out.
TEST(Log, AHeldLogMovesBesideItAndAnUnwritableOneIsLeftOut) {
    const files::TempFolder temp(L"helan-held");
    const std::wstring held = temp / L"helan-held.log";
    HANDLE other = CreateFileW(held.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    win::OpenLog(held);
    const std::wstring fresh = win::LogPath();
    EXPECT_NE(fresh, L"");
    EXPECT_NE(fresh, held);
    EXPECT_EQ(fresh.substr(0, fresh.rfind(L'\\')), held.substr(0, held.rfind(L'\\')));
    win::Log(L"this run's line");
    win::CloseLog();
    const std::string content = ReadBytes(fresh);
    EXPECT_NE(content.find(Narrow(held)), std::string::npos) << "the log does not name the file it could not use";
    EXPECT_NE(content.find("this run's line"), std::string::npos);
    const std::wstring paths[] = {L"Q:\\no-such-drive\\x.log", L"C:\\" + std::wstring(300, L'a') + L".log", L"\\\\.\\C:"};
    for (const std::wstring& path : paths) {
        SCOPED_TRACE(path.substr(0, 40));
        win::OpenLog(path);
        EXPECT_EQ(win::LogPath(), L"");
        win::Log(L"nothing happens");
        win::CloseLog();
    }
    CloseHandle(other);
    EXPECT_EQ(ReadBytes(held), "");
}

TEST(Log, ResultsReadAsSupportStaffNeedThem) {
    EXPECT_EQ(win::HexResult(E_ACCESSDENIED), L"0x80070005");
    EXPECT_EQ(win::HexResult(S_OK), L"0x00000000");
    EXPECT_EQ(win::ErrorCode(ERROR_PATH_NOT_FOUND), L"3 (0x00000003)");
    EXPECT_EQ(win::YesNo(true), L"是");
}

}  // namespace
