// Invariants of BrowserPathFromCommand on any command (the input's bytes as
// UTF-16LE units):
// - the path is the no-path answer kNoBrowserPath, or a part of the command
//   that starts where the program name starts (behind an opening quotation
//   mark);
// - a closed quotation gives what stands inside it;
// - otherwise the path ends in ".exe" (any case of A-Z) starting a
//   character, behind which the command ends or a space, tab or quotation
//   mark follows, and no such ".exe" comes earlier; it cuts no surrogate
//   pair at either end;
// - the no-path answer means no such ".exe" has anything in front of it;
// - a command longer than 32,767 units gives the no-path answer;
// - BrowserFromCommand gives the same program, or none; it keeps arguments
//   only for a program that needs its own, and a shortcut's arguments then
//   hold the address.
#include <cstddef>
#include <cstdint>

#include "setup/browser_command.h"
#include "tests/fuzz/utf16_reference.h"

namespace {

using utf16_reference::Literal;
using utf16_reference::Text;

// Whether ".exe" in any case starts a character at i and is followed by the
// end, a space, a tab or a quotation mark.
bool EndsProgramNameAt(const Text& command, size_t i) {
    if (!utf16_reference::OccursAt(command, i, L".exe", true)) return false;
    size_t after = i + 4;
    if (after == command.size()) return true;
    wchar_t c = command.units()[after];
    return c == L' ' || c == L'\t' || c == L'"';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Longer inputs reach the length limit (-max_len keeps them short).
    std::wstring units = utf16_reference::Units(data, size);
    if (size > 0 && data[0] == 0xFF) units.insert(units.empty() ? 0 : 1, 32767, L'x');
    const std::wstring_view command = units;
    if (command.find(L'\0') != std::wstring_view::npos) return 0;  // a text never holds one
    const std::wstring path = BrowserPathFromCommand(command);
    const Text cmd(command);
    auto fail = [&](const char* what) {
        utf16_reference::Fail(std::string(what) + "\n  command " + Literal(command.substr(0, 200)) + "\n  path    " +
                              Literal(path.substr(0, 200)));
    };
    const bool noPath = path == kNoBrowserPath;
    const Browser browser = BrowserFromCommand(command);
    if (!(browser == Browser{}) && browser.program != path) fail("BrowserFromCommand gave another program");
    if (!browser.arguments.empty() && !NeedsOwnArguments(browser.program)) fail("a browser kept its arguments");
    if (ShortcutArgumentsFor(browser, L"http://a.example/").find(L"http://a.example/") == std::wstring::npos)
        fail("the shortcut's arguments lack the address");
    if (command.size() > 32767) {
        if (!noPath) fail("a command longer than Windows runs gave a path");
        return 0;
    }

    const bool quoted = !command.empty() && command[0] == L'"';
    const size_t nameStart = quoted ? 1 : 0;
    const size_t close = quoted ? command.find(L'"', 1) : std::wstring_view::npos;

    if (close != std::wstring_view::npos) {
        const std::wstring_view inside = command.substr(1, close - 1);
        if (inside.empty() ? !noPath : path != inside) fail("not what the quotation marks enclose");
        return 0;
    }

    // Unquoted, or a quotation mark never closed: the first qualifying ".exe".
    size_t first = std::wstring_view::npos;
    for (size_t i = nameStart; i + 4 <= command.size() && first == std::wstring_view::npos; ++i)
        if (EndsProgramNameAt(cmd, i)) first = i;

    if (noPath) {
        if (first != std::wstring_view::npos && first > nameStart) fail("no path, yet a program name ends in .exe");
        return 0;
    }
    if (path.empty() || command.compare(nameStart, path.size(), path) != 0)
        fail("the path is not the command's start");
    const size_t end = nameStart + path.size();
    if (!cmd.IsBoundary(nameStart) || !cmd.IsBoundary(end)) fail("the path cuts a surrogate pair");
    if (path.size() <= 4 || !EndsProgramNameAt(cmd, end - 4)) fail("the path does not end a program name in .exe");
    if (first != end - 4) fail("an earlier .exe ends the program name");
    return 0;
}
