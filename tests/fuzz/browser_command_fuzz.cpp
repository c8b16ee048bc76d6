// Invariants of BrowserPathFromCommand on any command (the input's bytes):
// - the path is the no-path answer kNoBrowserPath, or a part of the command
//   that starts where the program name starts (behind an opening quotation
//   mark) and cuts no two-byte character at either end;
// - a closed quotation gives what stands inside it;
// - otherwise the path ends in ".exe" (any case) starting a character, behind
//   which the command ends or a space, tab or quotation mark follows, and no
//   such ".exe" comes earlier;
// - the no-path answer means no such ".exe" has anything in front of it.
#include <cstddef>
#include <cstdint>

#include "install/browser_command.h"
#include "tests/fuzz/gbk_reference.h"

namespace {

using gbk_reference::Literal;
using gbk_reference::Text;

// Whether ".exe" in any case starts a character at i and is followed by the
// end, a space, a tab or a quotation mark.
bool EndsProgramNameAt(const Text& command, size_t i) {
    static const Text kSuffix(".exe");
    if (!command.StartsCharacter(i) || !gbk_reference::OccursAt(command, i, kSuffix, true)) return false;
    size_t after = i + 4;
    if (after == command.size()) return true;
    char c = command.bytes()[after];
    return c == ' ' || c == '\t' || c == '"';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view command(reinterpret_cast<const char*>(data), size);
    if (command.find('\0') != std::string_view::npos) return 0;  // a text never holds one
    const std::string path = BrowserPathFromCommand(command);
    const Text cmd(command);
    auto fail = [&](const char* what) {
        gbk_reference::Fail(std::string(what) + "\n  command " + Literal(command) + "\n  path    " + Literal(path));
    };

    const bool quoted = !command.empty() && command[0] == '"';
    const size_t nameStart = quoted ? 1 : 0;
    size_t close = std::string_view::npos;
    if (quoted) {
        for (size_t i = 1; i < command.size() && close == std::string_view::npos; ++i)
            if (cmd.StartsCharacter(i) && command[i] == '"') close = i;
    }
    const bool noPath = path == kNoBrowserPath;

    if (close != std::string_view::npos) {
        const std::string_view inside = command.substr(1, close - 1);
        if (inside.empty() ? !noPath : path != inside) fail("not what the quotation marks enclose");
        return 0;
    }

    // Unquoted, or a quotation mark never closed: the first qualifying ".exe".
    size_t first = std::string_view::npos;
    for (size_t i = nameStart; i + 4 <= command.size() && first == std::string_view::npos; ++i)
        if (EndsProgramNameAt(cmd, i)) first = i;

    if (noPath) {
        if (first != std::string_view::npos && first > nameStart) fail("no path, yet a program name ends in .exe");
        return 0;
    }
    if (path.empty() || command.compare(nameStart, path.size(), path) != 0)
        fail("the path is not the command's start");
    const size_t end = nameStart + path.size();
    if (!cmd.IsBoundary(nameStart) || !cmd.IsBoundary(end)) fail("the path cuts a two-byte character");
    if (path.size() <= 4 || !EndsProgramNameAt(cmd, end - 4)) fail("the path does not end a program name in .exe");
    if (first != end - 4) fail("an earlier .exe ends the program name");
    return 0;
}
