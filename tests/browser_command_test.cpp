// The rule that cuts the browser's path out of the http open command.
// Literals are GBK bytes; "淺" (9C 5C) and "乗" (81 5C) have a trail byte
// equal to a backslash.
#include "install/browser_command.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* command;
    const char* path;
};

void ExpectPaths(const Case* begin, const Case* end) {
    for (const Case* c = begin; c != end; ++c) {
        SCOPED_TRACE(std::string("command: [") + c->command + "]");
        EXPECT_EQ(BrowserPathFromCommand(c->command), c->path);
    }
}

TEST(BrowserPathFromCommand, QuotedCommands) {
    const Case cases[] = {
        {R"("C:\windows\system32\winebrowser.exe" "%1")", R"(C:\windows\system32\winebrowser.exe)"},
        {R"("C:\Program Files\Mozilla Firefox\firefox.exe" -osint -url "%1")",
         R"(C:\Program Files\Mozilla Firefox\firefox.exe)"},
        {R"("C:\Browser\b.exe")", R"(C:\Browser\b.exe)"},
        {R"("C:\Browser\b.exe"%1)", R"(C:\Browser\b.exe)"},
        // ".exe" in the arguments does not stretch the path.
        {R"("C:\B\b.exe" --helper=C:\x\h.exe "%1")", R"(C:\B\b.exe)"},
        {R"("C:\B\B.EXE" %1)", R"(C:\B\B.EXE)"},
        // The quoted part is the path, whatever its name ends in.
        {R"("C:\B\browser" %1)", R"(C:\B\browser)"},
        // Double-byte folder names stay whole, trail byte 0x5C included.
        {R"("C:\淺\浏览器.exe" "%1")", R"(C:\淺\浏览器.exe)"},
        {R"("D:\乗\乗.exe")", R"(D:\乗\乗.exe)"},
        // Nothing between the quotation marks.
        {R"("" %1)", "exe"},
        {R"("")", "exe"},
        // Never closed: read as an unquoted command from behind the mark.
        {R"("C:\B\b.exe -url %1)", R"(C:\B\b.exe)"},
        {R"("C:\Program Files\B\b.exe)", R"(C:\Program Files\B\b.exe)"},
        {R"("C:\B\browser %1)", "exe"},
        {R"(")", "exe"},
    };
    ExpectPaths(std::begin(cases), std::end(cases));
}

TEST(BrowserPathFromCommand, UnquotedCommands) {
    const Case cases[] = {
        // The drive letter stays.
        {R"(C:\B\b.exe)", R"(C:\B\b.exe)"},
        {R"(C:\B\b.exe %1)", R"(C:\B\b.exe)"},
        {"C:\\B\\b.exe\t%1", R"(C:\B\b.exe)"},
        {R"(C:\B\b.exe"%1")", R"(C:\B\b.exe)"},
        {R"(C:\Program Files\Browser\browser.exe -url "%1")", R"(C:\Program Files\Browser\browser.exe)"},
        // The first ".exe" that ends the program name wins, not the last one.
        {R"(C:\B\b.exe --helper=C:\x\h.exe %1)", R"(C:\B\b.exe)"},
        // ".exe" inside a name does not end it.
        {R"(C:\Tools.exec\b.exe %1)", R"(C:\Tools.exec\b.exe)"},
        {R"(C:\My.exe Files\b.exe %1)", R"(C:\My.exe)"},
        // The suffix in any case; the path keeps its own spelling.
        {R"(C:\B\B.EXE %1)", R"(C:\B\B.EXE)"},
        {R"(C:\B\b.Exe)", R"(C:\B\b.Exe)"},
        {R"(C:\淺\浏览器.EXE %1)", R"(C:\淺\浏览器.EXE)"},
        {R"(D:\乗\乗.exe "%1")", R"(D:\乗\乗.exe)"},
        // ".exe" directly followed by a double-byte character ends nothing.
        {R"(C:\B\b.exe淺 %1)", "exe"},
        {R"(C:\B\browser %1)", "exe"},
        {R"(C:\B\b.exec)", "exe"},
        {"", "exe"},
        // ".exe" with nothing in front names no program.
        {".exe", "exe"},
        {R"(.exe "%1")", "exe"},
        {R"(.EXE C:\B\b.exe)", "exe"},
        // 0x80 is a character of its own, no lead byte.
        {"C:\\\x80.exe %1", "C:\\\x80.exe"},
        {"\"C:\\B\\b\x80\" %1", "C:\\B\\b\x80"},
    };
    ExpectPaths(std::begin(cases), std::end(cases));
}

// Longer than any command line Windows runs: no browser. The limit counts
// characters, so 20,000 double-byte characters still make a command.
TEST(BrowserPathFromCommand, CommandLengthLimit) {
    const std::string exe = R"(C:\B\b.exe)";
    EXPECT_EQ(BrowserPathFromCommand(exe + " " + std::string(32767 - 11, 'x')), exe);
    EXPECT_EQ(BrowserPathFromCommand(exe + " " + std::string(32767 - 10, 'x')), "exe");
    std::string wide;
    for (int i = 0; i < 20000; ++i) wide += "禾";
    EXPECT_EQ(BrowserPathFromCommand(exe + " " + wide), exe);
    // A megabyte of ".exe" ends at once instead of stalling the start.
    std::string repeated;
    for (int i = 0; i < (1 << 18); ++i) repeated += ".exe";
    EXPECT_EQ(BrowserPathFromCommand(repeated), "exe");
}

}  // namespace
