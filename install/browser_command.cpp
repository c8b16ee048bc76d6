#include "install/browser_command.h"

#include "text/text.h"

namespace {

constexpr std::wstring_view kSuffix = L".exe";
constexpr wchar_t kQuote = L'"';
// The longest command line Windows starts, in UTF-16 units.
constexpr size_t kLongestCommand = 32767;
// The longest name of a registry key, in UTF-16 units.
constexpr size_t kLongestKeyName = 255;
constexpr std::wstring_view kOpenCommandSubKey = L"\\shell\\open\\command";

// Whether the unit at 0-based `offset` may follow a program name.
bool EndsProgramName(std::wstring_view command, size_t offset) {
    if (offset == command.size()) return true;
    wchar_t c = command[offset];
    return c == L' ' || c == L'\t' || c == kQuote;
}

std::wstring UnquotedPath(std::wstring_view command) {
    int pos = text::Find(command, kSuffix, 1, true);
    while (pos != text::kNotFound) {
        size_t end = static_cast<size_t>(pos) - 1 + kSuffix.size();
        if (EndsProgramName(command, end)) {
            // ".exe" with nothing in front of it names no program.
            if (pos == 1) break;
            return std::wstring(command.substr(0, end));
        }
        pos = text::Find(command, kSuffix, pos + 1, true);
    }
    return std::wstring(kNoBrowserPath);
}

}  // namespace

std::wstring BrowserPathFromCommand(std::wstring_view command) {
    // No browser is started by a command Windows could not run.
    if (command.size() > kLongestCommand) return std::wstring(kNoBrowserPath);
    if (command.empty() || command[0] != kQuote) return UnquotedPath(command);
    std::wstring_view quoted = command.substr(1);
    size_t close = quoted.find(kQuote);
    if (close == std::wstring_view::npos) return UnquotedPath(quoted);
    if (close == 0) return std::wstring(kNoBrowserPath);
    return std::wstring(quoted.substr(0, close));
}

std::optional<std::wstring> ProgIdOpenCommandKey(std::wstring_view progId) {
    if (progId.empty() || progId.size() > kLongestKeyName) return std::nullopt;
    if (progId.find_first_of(std::wstring_view(L"\\\0", 2)) != std::wstring_view::npos) return std::nullopt;
    return text::Concat(progId, kOpenCommandSubKey);
}
