#include "install/browser_command.h"

#include "text/text.h"

namespace {

constexpr std::string_view kSuffix = ".exe";
constexpr char kQuote = '"';
// The longest command line Windows starts, in characters.
constexpr size_t kLongestCommand = 32767;
// The longest name of a registry key, in characters.
constexpr size_t kLongestKeyName = 255;
constexpr std::string_view kOpenCommandSubKey = "\\shell\\open\\command";

size_t CharacterCount(std::string_view s) {
    size_t count = 0;
    for (size_t i = 0; i < s.size(); ++count) i += text::IsLeadByte(static_cast<unsigned char>(s[i])) ? 2 : 1;
    return count;
}

// Whether the byte at 0-based `offset` may follow a program name.
bool EndsProgramName(std::string_view command, size_t offset) {
    if (offset == command.size()) return true;
    char c = command[offset];
    return c == ' ' || c == '\t' || c == kQuote;
}

std::string UnquotedPath(std::string_view command) {
    int pos = text::Find(command, kSuffix, 1, true);
    while (pos != text::kNotFound) {
        size_t end = static_cast<size_t>(pos) - 1 + kSuffix.size();
        if (EndsProgramName(command, end)) {
            // ".exe" with nothing in front of it names no program.
            if (pos == 1) break;
            return std::string(command.substr(0, end));
        }
        // The suffix starts with '.', a single-byte character, so the byte
        // behind it starts a character and the walk may resume there.
        pos = text::Find(command, kSuffix, pos + 1, true);
    }
    return std::string(kNoBrowserPath);
}

}  // namespace

std::string BrowserPathFromCommand(std::string_view command) {
    // No browser is started by a command Windows could not run.
    if (command.size() > kLongestCommand && CharacterCount(command) > kLongestCommand)
        return std::string(kNoBrowserPath);
    if (command.empty() || command[0] != kQuote) return UnquotedPath(command);
    std::string_view quoted = command.substr(1);
    int close = text::Find(quoted, std::string_view(&kQuote, 1));
    if (close == text::kNotFound) return UnquotedPath(quoted);
    if (close == 1) return std::string(kNoBrowserPath);
    return text::Left(quoted, close - 1);
}

std::optional<std::string> ProgIdOpenCommandKey(std::string_view progId) {
    if (progId.empty()) return std::nullopt;
    size_t characters = 0;
    for (size_t i = 0; i < progId.size(); ++characters) {
        unsigned char c = static_cast<unsigned char>(progId[i]);
        if (c == '\\' || c == '\0') return std::nullopt;
        if (!text::IsLeadByte(c)) {
            ++i;
            continue;
        }
        // A lead byte needs its trail byte, and a zero is never one.
        if (i + 1 >= progId.size() || progId[i + 1] == '\0') return std::nullopt;
        i += 2;
    }
    if (characters > kLongestKeyName) return std::nullopt;
    return text::Concat(progId, kOpenCommandSubKey);
}
