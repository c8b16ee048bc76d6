#include "win/log.h"

#include <string>

#include "text/text.h"
#include "win/handles.h"

namespace win {
namespace {

constexpr char kDefaultName[] = "HelanSetup.log";
constexpr unsigned char kUtf8Mark[] = {0xEF, 0xBB, 0xBF};

struct LogState {
    handles::UniqueFile file;
    std::string path;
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

// GBK to UTF-8, through UTF-16. Bytes that do not convert are dropped
// rather than losing the whole line.
std::string ToUtf8(std::string_view gbk) {
    if (gbk.empty()) return {};
    int size = static_cast<int>(gbk.size());
    int wideLength = MultiByteToWideChar(CP_ACP, 0, gbk.data(), size, nullptr, 0);
    if (wideLength <= 0) return std::string(gbk);
    std::wstring wide(static_cast<size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_ACP, 0, gbk.data(), size, wide.data(), wideLength);
    int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return std::string(gbk);
    std::string utf8(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

std::string Hex(unsigned long value, int digits) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out(static_cast<size_t>(digits), '0');
    for (int i = digits - 1; i >= 0 && value != 0; --i, value >>= 4) out[static_cast<size_t>(i)] = kDigits[value & 0xF];
    return out;
}

std::string DefaultLogPath() {
    char folder[MAX_PATH];
    DWORD length = GetTempPathA(MAX_PATH, folder);
    if (length == 0 || length >= MAX_PATH) return {};
    return text::Concat(std::string_view(folder, length), kDefaultName);
}

}  // namespace

void OpenLog(const std::string& path) {
    CloseLog();
    LogState& s = State();
    std::string target = path.empty() ? DefaultLogPath() : path;
    if (target.empty() || target.size() >= MAX_PATH) return;
    // Others may read it while the program runs; nobody else writes it.
    s.file.reset(CreateFileA(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!s.file) return;
    s.path = target;
    s.openedAt = GetTickCount();
    WriteBytes(s.file.get(), kUtf8Mark, sizeof kUtf8Mark);
}

std::string LogPath() { return State().path; }

void Log(std::string_view line) {
    LogState& s = State();
    if (!s.file) return;
    DWORD elapsed = GetTickCount() - s.openedAt;
    std::string ms = text::FromInt(elapsed);
    std::string out = "[+" + std::string(ms.size() < 5 ? 5 - ms.size() : 0, ' ') + ms + " ms] " + ToUtf8(line) + "\r\n";
    WriteBytes(s.file.get(), out.data(), out.size());
}

void CloseLog() {
    LogState& s = State();
    s.file.reset();
    s.path.clear();
}

std::string YesNo(bool value) { return value ? "是" : "否"; }

std::string HexResult(HRESULT hr) { return "0x" + Hex(static_cast<unsigned long>(hr), 8); }

std::string ErrorCode(DWORD error) {
    return text::Concat(text::FromInt(error), " (0x", Hex(error, 8), ")");
}

std::string LastErrorText() { return ErrorCode(GetLastError()); }

}  // namespace win
