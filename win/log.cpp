#include "win/log.h"

#include <string>

#include "text/text.h"
#include "text/utf8.h"
#include "win/error_text.h"
#include "win/handles.h"
#include "win/safe_file.h"
#include "win/system_info.h"

namespace win {
namespace {

constexpr wchar_t kDefaultName[] = L"HelanSetup.log";
constexpr unsigned char kUtf8Mark[] = {0xEF, 0xBB, 0xBF};
// The end of a full log kept for the line that says it is full.
constexpr unsigned long long kNoticeRoom = 256;

struct LogState {
    handles::UniqueFile file;
    std::wstring path;
    DWORD openedAt = 0;
    unsigned long long size = 0;  // bytes in the file, those of earlier phases included
    bool full = false;            // kMaxLogBytes reached: the notice is written, nothing more
};

// The local time now, and how far it is from UTC, in minutes (east is
// positive). Both from one reading of the clock.
struct LocalNow {
    SYSTEMTIME time{};
    long offsetMinutes = 0;
};

LocalNow ReadLocalNow() {
    LocalNow now;
    SYSTEMTIME utc{};
    GetSystemTime(&utc);
    FILETIME utcFile{}, localFile{};
    if (!SystemTimeToTzSpecificLocalTime(nullptr, &utc, &now.time) || !SystemTimeToFileTime(&utc, &utcFile) ||
        !SystemTimeToFileTime(&now.time, &localFile)) {
        now.time = utc;
        return now;
    }
    ULARGE_INTEGER u{}, l{};
    u.LowPart = utcFile.dwLowDateTime;
    u.HighPart = utcFile.dwHighDateTime;
    l.LowPart = localFile.dwLowDateTime;
    l.HighPart = localFile.dwHighDateTime;
    const long long difference = static_cast<long long>(l.QuadPart) - static_cast<long long>(u.QuadPart);
    // 100-ns units; the milliseconds are the same on both sides.
    now.offsetMinutes = static_cast<long>((difference + (difference < 0 ? -300000000LL : 300000000LL)) / 600000000LL);
    return now;
}

std::wstring Digits(unsigned value, size_t width) {
    std::wstring digits = text::FromInt(value);
    return digits.size() < width ? std::wstring(width - digits.size(), L'0') + digits : digits;
}

std::wstring TimeOfDay(const SYSTEMTIME& t) {
    return text::Concat(Digits(t.wHour, 2), L":", Digits(t.wMinute, 2), L":", Digits(t.wSecond, 2), L".",
                        Digits(t.wMilliseconds, 3));
}

// "2027-01-05 12:07:37.123 UTC+08:00"
std::wstring DateTimeText(const LocalNow& now) {
    const long offset = now.offsetMinutes < 0 ? -now.offsetMinutes : now.offsetMinutes;
    return text::Concat(Digits(now.time.wYear, 4), L"-", Digits(now.time.wMonth, 2), L"-", Digits(now.time.wDay, 2),
                        L" ", TimeOfDay(now.time), L" UTC", now.offsetMinutes < 0 ? L"-" : L"+",
                        Digits(static_cast<unsigned>(offset / 60), 2), L":", Digits(static_cast<unsigned>(offset % 60), 2));
}

LogState& State() {
    static LogState state;
    return state;
}

void WriteBytes(HANDLE file, const void* data, size_t size) {
    DWORD written = 0;
    WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr);
}

// LocalSystem's temporary folder (C:\Windows\Temp) is one where every user
// may create files, links among them. Its log goes to the Windows folder's
// Logs instead, which only administrators and the system can write (its
// permissions come from the Windows folder, as those of the system's own
// logs there do).
std::wstring SystemLogFolder() {
    wchar_t windows[MAX_PATH];
    UINT length = GetSystemWindowsDirectoryW(windows, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return {};
    std::wstring folder(windows, length);
    if (folder.back() != L'\\') folder += L'\\';
    folder += L"Logs";
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder + L"\\";
}

// The default log: %TEMP%\HelanSetup.log; for LocalSystem, Logs\HelanSetup.log
// in the Windows folder.
std::wstring DefaultLogPath() {
    if (IsLocalSystem()) {
        std::wstring folder = SystemLogFolder();
        return folder.empty() ? folder : folder + kDefaultName;
    }
    wchar_t folder[MAX_PATH];
    DWORD length = GetTempPathW(MAX_PATH, folder);
    if (length == 0 || length >= MAX_PATH) return {};
    return text::Concat(std::wstring_view(folder, length), kDefaultName);
}

// Takes the log that OpenLogFile opened; the first line tells where it is
// when that is not the file asked for, and why.
void StartLog(OpenedLog opened, const std::wstring& asked, bool append) {
    LogState& s = State();
    if (!opened.file) return;
    s.file = std::move(opened.file);
    s.path = opened.path;
    s.openedAt = GetTickCount();
    LARGE_INTEGER size{};
    s.size = GetFileSizeEx(s.file.get(), &size) ? static_cast<unsigned long long>(size.QuadPart) : 0;
    // A second phase that finds its log full adds nothing: the first phase
    // said so at its end.
    s.full = s.size > kMaxLogBytes - kNoticeRoom;
    if (s.size == 0) {
        WriteBytes(s.file.get(), kUtf8Mark, sizeof kUtf8Mark);
        s.size = sizeof kUtf8Mark;
    }
    // When this run began, with the offset from UTC, so that a log from any
    // machine can be put beside another's; each line then has its time of day.
    const std::wstring started = DateTimeText(ReadLocalNow());
    Log(append && s.size > sizeof kUtf8Mark ? text::Concat(L"―――― 继续写入本日志：", started, L" ――――")
                                             : text::Concat(L"日志开始：", started));
    if (!opened.asked)
        Log(text::Concat(L"日志文件 ", asked, L" 不可用（", DescribeFileResult(opened.asked), L"），日志改写在 ", s.path));
}

}  // namespace

void AppendToLog(const std::wstring& path) { OpenProgramLog(path, true); }

void OpenLog(const std::wstring& path) {
    CloseLog();
    const std::wstring target = path.empty() ? DefaultLogPath() : path;
    StartLog(OpenLogFile(target, {}), target, false);
}

void OpenProgramLog(const std::wstring& path, bool append) {
    CloseLog();
    const std::wstring fallback = DefaultLogPath();
    const std::wstring target = path.empty() ? fallback : path;
    StartLog(OpenLogFile(target, fallback, append), target, append);
}

std::wstring LogPath() { return State().path; }

void Log(std::wstring_view line) {
    LogState& s = State();
    if (!s.file || s.full) return;
    SYSTEMTIME now{};
    GetLocalTime(&now);
    DWORD elapsed = GetTickCount() - s.openedAt;
    std::wstring ms = text::FromInt(elapsed);
    std::string out = "[" + text::ToUtf8(TimeOfDay(now)) + " +" + std::string(ms.size() < 5 ? 5 - ms.size() : 0, ' ') +
                      text::ToUtf8(ms) + " ms] " + text::ToUtf8(line) + "\r\n";
    if (s.size + out.size() > kMaxLogBytes - kNoticeRoom) {
        // A run that writes without end (a loop of failures) keeps the
        // disk and the earlier runs' logs: the rest of it is left out.
        s.full = true;
        out = "[" + text::ToUtf8(TimeOfDay(now)) + "] " +
              text::ToUtf8(text::Concat(L"日志已达上限（", text::FromInt(kMaxLogBytes / 1024), L" KiB），本次运行的其余内容不再写入")) +
              "\r\n";
    }
    WriteBytes(s.file.get(), out.data(), out.size());
    s.size += out.size();
}

void CloseLog() {
    LogState& s = State();
    s.file.reset();
    s.path.clear();
    s.size = 0;
    s.full = false;
}

std::wstring YesNo(bool value) { return value ? L"是" : L"否"; }

std::wstring HexResult(HRESULT hr) { return HResultText(hr); }

std::wstring ErrorCode(DWORD error) { return ErrorCodeText(error); }

std::wstring LastErrorText() { return ErrorCode(GetLastError()); }

}  // namespace win
