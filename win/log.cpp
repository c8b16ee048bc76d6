#include "win/log.h"

#include <string>

#include "text/text.h"
#include "text/utf8.h"
#include "win/handles.h"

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

std::wstring DefaultLogPath() {
    wchar_t folder[MAX_PATH];
    DWORD length = GetTempPathW(MAX_PATH, folder);
    if (length == 0 || length >= MAX_PATH) return {};
    return text::Concat(std::wstring_view(folder, length), kDefaultName);
}

}  // namespace

void AppendToLog(const std::wstring& path) {
    CloseLog();
    LogState& s = State();
    std::wstring target = path.empty() ? DefaultLogPath() : path;
    if (target.empty() || target.size() >= MAX_PATH) return;
    s.file.reset(CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!s.file) return;
    LARGE_INTEGER size{};
    LARGE_INTEGER end{};
    if (!GetFileSizeEx(s.file.get(), &size) || !SetFilePointerEx(s.file.get(), end, nullptr, FILE_END)) {
        s.file.reset();
        return;
    }
    s.path = target;
    s.openedAt = GetTickCount();
    if (size.QuadPart == 0) WriteBytes(s.file.get(), kUtf8Mark, sizeof kUtf8Mark);
}

void OpenLog(const std::wstring& path) {
    CloseLog();
    LogState& s = State();
    std::wstring target = path.empty() ? DefaultLogPath() : path;
    if (target.empty() || target.size() >= MAX_PATH) return;
    // Others may read it while the program runs; nobody else writes it.
    s.file.reset(CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!s.file) return;
    s.path = target;
    s.openedAt = GetTickCount();
    WriteBytes(s.file.get(), kUtf8Mark, sizeof kUtf8Mark);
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
