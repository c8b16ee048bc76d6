// The log under Wine: a new UTF-8 file at each start, one line per step, and
// never a reason for the program to stop; when it began and when each line
// was written; the system's text for each error; the last runs' logs kept
// beside it, and each bounded.
#include "win/log.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/planted_files.h"
#include "tests/support/wide.h"
#include "win/safe_file.h"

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
    // Opened again: a new file, and the earlier run's beside it.
    win::OpenLog(path);
    win::Log(L"new run");
    win::CloseLog();
    content = ReadBytes(path);
    EXPECT_EQ(content.find("second"), std::string::npos) << "the earlier run's lines stayed";
    EXPECT_NE(content.find("new run"), std::string::npos);
    EXPECT_NE(ReadBytes(temp / L"helan-log.1.log").find("ms] second\r\n"), std::string::npos);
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

// A Windows error reads with the system's own text after its number (on
// one line, in quotes); a code the system has no text for, and a success,
// read as the number alone.
TEST(Log, ErrorsComeWithTheSystemsText) {
    struct Case {
        std::wstring text;
        std::wstring number;  // what stands before the system's text
        bool hasText;
    };
    const Case cases[] = {
        {win::ErrorCode(ERROR_ALREADY_EXISTS), L"183 (0x000000B7)", true},
        {win::ErrorCode(ERROR_PATH_NOT_FOUND), L"3 (0x00000003)", true},
        {win::ErrorCode(ERROR_SHARING_VIOLATION), L"32 (0x00000020)", true},
        {win::HexResult(E_ACCESSDENIED), L"0x80070005", true},
        {win::HexResult(HRESULT_FROM_WIN32(ERROR_DISK_FULL)), L"0x80070070", true},
        {win::ErrorCode(0xFFFFFFF0), L"4294967280 (0xFFFFFFF0)", false},
        {win::HexResult(S_OK), L"0x00000000", false},
        {win::HexResult(S_FALSE), L"0x00000001", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.text));
        ASSERT_EQ(c.text.rfind(c.number, 0), 0u);
        const std::wstring rest = c.text.substr(c.number.size());
        if (!c.hasText) {
            EXPECT_EQ(rest, L"");
            continue;
        }
        ASSERT_GE(rest.size(), 3u);
        EXPECT_EQ(rest.front(), L'“');
        EXPECT_EQ(rest.back(), L'”');
        EXPECT_EQ(rest.find_first_of(L"\r\n"), std::wstring::npos) << "the text breaks the line";
        EXPECT_NE(rest[rest.size() - 2], L' ');
    }
    // The same text as the system gives for it, in the system's language.
    wchar_t expected[512] = {};
    ASSERT_GT(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, ERROR_ACCESS_DENIED,
                             0, expected, 512, nullptr),
              0u);
    std::wstring want = expected;
    while (!want.empty() && (want.back() == L'\n' || want.back() == L'\r' || want.back() == L' ')) want.pop_back();
    EXPECT_EQ(win::ErrorCode(ERROR_ACCESS_DENIED), L"5 (0x00000005)“" + want + L"”");
    EXPECT_EQ(win::YesNo(true), L"是");
}

// The minutes from UTC the test's clock is set to (HELAN_TEST_UTC_OFFSET,
// set where ctest runs this with a TZ of its own), or nothing.
bool ExpectedOffset(long* minutes) {
    const char* value = std::getenv("HELAN_TEST_UTC_OFFSET");
    if (!value || !*value) return false;
    *minutes = std::strtol(value, nullptr, 10);
    return true;
}

long long Seconds(int year, int month, int day, int hour, int minute, int second) {
    SYSTEMTIME t{};
    t.wYear = static_cast<WORD>(year);
    t.wMonth = static_cast<WORD>(month);
    t.wDay = static_cast<WORD>(day);
    t.wHour = static_cast<WORD>(hour);
    t.wMinute = static_cast<WORD>(minute);
    t.wSecond = static_cast<WORD>(second);
    FILETIME f{};
    EXPECT_TRUE(SystemTimeToFileTime(&t, &f));
    return static_cast<long long>((static_cast<unsigned long long>(f.dwHighDateTime) << 32) | f.dwLowDateTime) /
           10000000LL;
}

// The first line tells the local date and time the log began, with its
// offset from UTC: take the offset away and it is the clock's UTC time.
// Each line begins with its time of day to the millisecond.
TEST(Log, TheFirstLineTellsWhenAndEachLineItsTimeOfDay) {
    const files::TempFolder temp(L"helan-time");
    const std::wstring path = temp / L"helan-time.log";
    SYSTEMTIME before{};
    GetSystemTime(&before);
    win::OpenLog(path);
    win::Log(L"a step");
    win::CloseLog();
    const std::string content = ReadBytes(path);
    const std::regex first(
        "^\xEF\xBB\xBF\\[(\\d\\d):(\\d\\d):(\\d\\d)\\.(\\d{3}) \\+ *\\d+ ms\\] "
        "\xE6\x97\xA5\xE5\xBF\x97\xE5\xBC\x80\xE5\xA7\x8B\xEF\xBC\x9A"  // 日志开始：
        "(\\d{4})-(\\d\\d)-(\\d\\d) (\\d\\d):(\\d\\d):(\\d\\d)\\.(\\d{3}) UTC([+-])(\\d\\d):(\\d\\d)\r\n");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(content, m, first)) << content;
    auto n = [&m](int i) { return std::stoi(m[static_cast<size_t>(i)].str()); };
    const long offset = (m[12].str() == "-" ? -1 : 1) * (n(13) * 60 + n(14));
    const long long utcNamed = Seconds(n(5), n(6), n(7), n(8), n(9), n(10)) - offset * 60LL;
    const long long utcBefore = Seconds(before.wYear, before.wMonth, before.wDay, before.wHour, before.wMinute,
                                        before.wSecond);
    EXPECT_GE(utcNamed, utcBefore);
    EXPECT_LE(utcNamed, utcBefore + 5);
    long expected = 0;
    if (ExpectedOffset(&expected)) {
        EXPECT_EQ(offset, expected) << "TZ is not the one this run was given";
    }
    EXPECT_TRUE(std::regex_search(content, std::regex("\r\n\\[\\d\\d:\\d\\d:\\d\\d\\.\\d{3} \\+ *\\d+ ms\\] a step\r\n")))
        << content;
}

// Each new run moves the last runs' logs one name on: the run before is in
// HelanSetup.1.log, and four are kept. A second phase's append moves
// nothing. The oldest goes; nothing else is made.
TEST(Log, TheLastRunsLogsAreKeptAndTheirNumberBounded) {
    const files::TempFolder temp(L"helan-runs");
    const std::wstring path = temp / L"HelanSetup.log";
    for (int run = 1; run <= 7; ++run) {
        win::OpenLog(path);
        win::Log(L"run " + std::to_wstring(run));
        win::CloseLog();
    }
    win::AppendToLog(path);
    win::Log(L"second phase of run 7");
    win::CloseLog();
    const std::string latest = ReadBytes(path);
    EXPECT_NE(latest.find("] run 7\r\n"), std::string::npos) << latest;
    EXPECT_NE(latest.find("second phase of run 7"), std::string::npos);
    EXPECT_NE(latest.find(u8"继续写入本日志："), std::string::npos) << "no separator before the appended lines";
    for (int back = 1; back <= win::kEarlierLogsKept; ++back) {
        SCOPED_TRACE(back);
        const std::wstring earlier = win::EarlierLogName(path, back);
        EXPECT_EQ(earlier, temp / (L"HelanSetup." + std::to_wstring(back) + L".log"));
        const std::string content = ReadBytes(earlier);
        EXPECT_NE(content.find("] run " + std::to_string(7 - back) + "\r\n"), std::string::npos) << content;
        EXPECT_EQ(content.find("second phase"), std::string::npos);
    }
    EXPECT_EQ(files::Names(temp.path()).size(), 1u + win::kEarlierLogsKept) << Narrow(files::NameList(temp.path()));
    EXPECT_EQ(win::EarlierLogName(L"C:\\Logs\\deploy", 2), L"C:\\Logs\\deploy.2");
    EXPECT_EQ(win::EarlierLogName(L"C:\\a.b\\x.txt", 1), L"C:\\a.b\\x.1.txt");
}

// The last run's log survives whatever stands at the names: held open by a
// run still going (this run writes beside it), a link at an earlier run's
// name (replaced, never followed), a folder there (stays).
TEST(Log, NoRunLosesTheLogOfTheRunBeforeIt) {
    const files::TempFolder temp(L"helan-keep");
    const files::TempFolder victims(L"helan-keep-victims");
    const std::wstring path = temp / L"HelanSetup.log";
    const std::wstring victim = victims / L"victim.txt";
    ASSERT_TRUE(files::WriteBytes(victim, "not a log"));
    win::OpenLog(path);
    win::Log(L"the failed run");
    win::CloseLog();
    // A link at the next name, a folder at the one after.
    ASSERT_TRUE(planted::PlantSymlink(win::EarlierLogName(path, 1), victim));
    ASSERT_TRUE(CreateDirectoryW(win::EarlierLogName(path, 2).c_str(), nullptr));
    win::OpenLog(path);
    win::Log(L"the retry");
    EXPECT_EQ(win::LogPath(), path);
    // A third run while the retry still writes: its log goes beside it.
    const std::string retryBefore = ReadBytes(path);
    win::CloseLog();
    HANDLE retry = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(retry, INVALID_HANDLE_VALUE);
    win::OpenLog(path);
    const std::wstring third = win::LogPath();
    win::Log(L"a third run");
    win::CloseLog();
    CloseHandle(retry);
    EXPECT_NE(third, path);
    EXPECT_EQ(ReadBytes(path), retryBefore) << "the log of a run still going changed";
    EXPECT_NE(ReadBytes(win::EarlierLogName(path, 1)).find("the failed run"), std::string::npos);
    EXPECT_NE(ReadBytes(third).find("a third run"), std::string::npos);
    EXPECT_NE(ReadBytes(third).find(Narrow(path)), std::string::npos) << "the third log does not say why it is there";
    EXPECT_TRUE(files::IsFolder(win::EarlierLogName(path, 2)));
    EXPECT_EQ(ReadBytes(victim), "not a log");
}

// A run that writes without end stops at the limit with one line that says
// so; a second phase that finds its log full says so too; the next run
// starts a new log.
TEST(Log, ALogThatReachesItsLimitSaysSoAndStops) {
    const files::TempFolder temp(L"helan-limit");
    const std::wstring path = temp / L"HelanSetup.log";
    const std::wstring line(500, L'x');
    win::OpenLog(path);
    const unsigned long lines = win::kMaxLogBytes / 500 + 10;
    for (unsigned long i = 0; i < lines; ++i) win::Log(line);
    win::Log(L"after the limit");
    win::CloseLog();
    std::string content = ReadBytes(path);
    EXPECT_LE(content.size(), win::kMaxLogBytes + 200);
    const std::string notice = u8"日志已达上限（1024 KiB），本次运行的其余内容不再写入\r\n";
    ASSERT_GE(content.size(), notice.size());
    EXPECT_EQ(content.substr(content.size() - notice.size()), notice);
    EXPECT_EQ(content.find("after the limit"), std::string::npos);
    win::AppendToLog(path);
    win::Log(L"second phase");
    win::CloseLog();
    content = ReadBytes(path);
    EXPECT_EQ(content.find("second phase"), std::string::npos);
    EXPECT_LE(content.size(), win::kMaxLogBytes + 400);
    EXPECT_EQ(content.substr(content.size() - notice.size()), notice);
    win::OpenLog(path);
    win::Log(L"next run");
    win::CloseLog();
    EXPECT_NE(ReadBytes(path).find("next run"), std::string::npos);
}

}  // namespace
