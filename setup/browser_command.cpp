#include "setup/browser_command.h"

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

// The program a command starts, and where in the command its arguments
// begin.
struct Program {
    std::wstring path = std::wstring(kNoBrowserPath);
    size_t argumentsAt = 0;
};

Program UnquotedProgram(std::wstring_view command, size_t offset) {
    int pos = text::Find(command, kSuffix, 1, true);
    while (pos != text::kNotFound) {
        size_t end = static_cast<size_t>(pos) - 1 + kSuffix.size();
        if (EndsProgramName(command, end)) {
            // ".exe" with nothing in front of it names no program.
            if (pos == 1) break;
            return {std::wstring(command.substr(0, end)), offset + end};
        }
        pos = text::Find(command, kSuffix, pos + 1, true);
    }
    return {};
}

Program ProgramOf(std::wstring_view command) {
    // No browser is started by a command Windows could not run.
    if (command.size() > kLongestCommand) return {};
    if (command.empty() || command[0] != kQuote) return UnquotedProgram(command, 0);
    std::wstring_view quoted = command.substr(1);
    size_t close = quoted.find(kQuote);
    if (close == std::wstring_view::npos) return UnquotedProgram(quoted, 1);
    if (close == 0) return {};
    return {std::wstring(quoted.substr(0, close)), close + 2};
}

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

std::wstring_view Trimmed(std::wstring_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// `arguments` with each place of the address ("%1", "%L", "%l") filled in
// and "%*" dropped; whether any place was found.
std::wstring Filled(std::wstring_view arguments, std::wstring_view address, bool* placed) {
    std::wstring out;
    *placed = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const wchar_t next = i + 1 < arguments.size() ? arguments[i + 1] : L'\0';
        if (arguments[i] == L'%' && (next == L'1' || next == L'L' || next == L'l')) {
            out.append(address);
            *placed = true;
            ++i;
        } else if (arguments[i] == L'%' && next == L'*') {
            ++i;
        } else {
            out += arguments[i];
        }
    }
    return out;
}

}  // namespace

std::wstring BrowserPathFromCommand(std::wstring_view command) { return ProgramOf(command).path; }

bool NeedsOwnArguments(std::wstring_view program) {
    const size_t slash = program.find_last_of(L"\\/");
    const std::wstring_view name = slash == std::wstring_view::npos ? program : program.substr(slash + 1);
    return text::EqualIgnoringCase(name, L"rundll32.exe") || text::EqualIgnoringCase(name, L"cmd.exe");
}

Browser BrowserFromCommand(std::wstring_view command) {
    Program program = ProgramOf(command);
    Browser browser{program.path, {}};
    if (!NeedsOwnArguments(program.path)) return browser;
    browser.arguments = std::wstring(Trimmed(command.substr(program.argumentsAt)));
    // A control character (a tab, a line end) cannot be kept in the record
    // of what the shortcut holds, nor is it one argument or another: no
    // browser rather than a shortcut removal could not recognise.
    for (wchar_t c : browser.arguments)
        if (c < 0x20) return Browser{};
    // Nothing but the address, quoted or not: the program opens nothing.
    bool placed = false;
    const std::wstring without = Filled(browser.arguments, L"", &placed);
    if (without.find_first_not_of(L"\" \t") == std::wstring::npos) return Browser{};
    return browser;
}

std::wstring ShortcutArgumentsFor(const Browser& browser, std::wstring_view address) {
    if (browser.arguments.empty()) return std::wstring(address);
    bool placed = false;
    std::wstring arguments = Filled(browser.arguments, address, &placed);
    if (!placed) arguments.append(L" ").append(address);
    return arguments;
}

std::optional<std::wstring> ProgIdOpenCommandKey(std::wstring_view progId) {
    if (progId.empty() || progId.size() > kLongestKeyName) return std::nullopt;
    if (progId.find_first_of(std::wstring_view(L"\\\0", 2)) != std::wstring_view::npos) return std::nullopt;
    return text::Concat(progId, kOpenCommandSubKey);
}
