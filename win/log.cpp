#include "win/log.h"

#include <string>

#include "text/text.h"
#include "text/utf8.h"
#include "win/handles.h"
#include "win/safe_file.h"
#include "win/system_info.h"

namespace win {
namespace {

constexpr wchar_t kDefaultName[] = L"HelanSetup.log";
constexpr unsigned char kUtf8Mark[] = {0xEF, 0xBB, 0xBF};

struct LogState {
    handles::UniqueFile file;
    std::wstring path;
    DWORD openedAt = 0;
};

LogState& State() {
    static LogState state;
    return state;
}

void WriteBytes(HANDLE file, const void* data, size_t size) {
    DWORD written = 0;
    WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr);
}

std::wstring Hex(unsigned long value, int digits) {
    static const wchar_t kDigits[] = L"0123456789ABCDEF";
    std::wstring out(static_cast<size_t>(digits), L'0');
    for (int i = digits - 1; i >= 0 && value != 0; --i, value >>= 4) out[static_cast<size_t>(i)] = kDigits[value & 0xF];
    return out;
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
void StartLog(OpenedLog opened, const std::wstring& asked) {
    LogState& s = State();
    if (!opened.file) return;
    s.file = std::move(opened.file);
    s.path = opened.path;
    s.openedAt = GetTickCount();
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(s.file.get(), &size) || size.QuadPart == 0) WriteBytes(s.file.get(), kUtf8Mark, sizeof kUtf8Mark);
    if (!opened.asked)
        Log(text::Concat(L"日志文件 ", asked, L" 不可用（", DescribeFileResult(opened.asked), L"），日志改写在 ", s.path));
}

}  // namespace

void AppendToLog(const std::wstring& path) { OpenProgramLog(path, true); }

void OpenLog(const std::wstring& path) {
    CloseLog();
    const std::wstring target = path.empty() ? DefaultLogPath() : path;
    StartLog(OpenLogFile(target, {}), target);
}

void OpenProgramLog(const std::wstring& path, bool append) {
    CloseLog();
    const std::wstring fallback = DefaultLogPath();
    const std::wstring target = path.empty() ? fallback : path;
    StartLog(OpenLogFile(target, fallback, append), target);
}

std::wstring LogPath() { return State().path; }

void Log(std::wstring_view line) {
    LogState& s = State();
    if (!s.file) return;
    DWORD elapsed = GetTickCount() - s.openedAt;
    std::wstring ms = text::FromInt(elapsed);
    std::string out = "[+" + std::string(ms.size() < 5 ? 5 - ms.size() : 0, ' ') + text::ToUtf8(ms) + " ms] " +
                      text::ToUtf8(line) + "\r\n";
    WriteBytes(s.file.get(), out.data(), out.size());
}

void CloseLog() {
    LogState& s = State();
    s.file.reset();
    s.path.clear();
}

std::wstring YesNo(bool value) { return value ? L"是" : L"否"; }

std::wstring HexResult(HRESULT hr) { return L"0x" + Hex(static_cast<unsigned long>(hr), 8); }

std::wstring ErrorCode(DWORD error) { return text::Concat(text::FromInt(error), L" (0x", Hex(error, 8), L")"); }

std::wstring LastErrorText() { return ErrorCode(GetLastError()); }

}  // namespace win
