// The rule that cuts the browser's path out of the http open command, on
// UTF-16 texts: names outside every ANSI code page and beyond the BMP, and
// "淺" and "乗", whose GBK trail byte once passed for a backslash.
#include "setup/browser_command.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/wide.h"

namespace {

// 𠨌 (U+20A0C) as its two units: a native wchar_t has 32 bits.
#define PAIR L"\xD842\xDE0C"

struct Case {
    const wchar_t* command;
    const wchar_t* path;
};

void ExpectPaths(const Case* begin, const Case* end) {
    for (const Case* c = begin; c != end; ++c) {
        SCOPED_TRACE("command: [" + Narrow(c->command) + "]");
        EXPECT_EQ(BrowserPathFromCommand(c->command), c->path);
    }
}

TEST(BrowserPathFromCommand, QuotedCommands) {
    const Case cases[] = {
        {LR"("C:\windows\system32\winebrowser.exe" "%1")", LR"(C:\windows\system32\winebrowser.exe)"},
        {LR"("C:\Program Files\Mozilla Firefox\firefox.exe" -osint -url "%1")",
         LR"(C:\Program Files\Mozilla Firefox\firefox.exe)"},
        {LR"("C:\Browser\b.exe")", LR"(C:\Browser\b.exe)"},
        {LR"("C:\Browser\b.exe"%1)", LR"(C:\Browser\b.exe)"},
        // ".exe" in the arguments does not stretch the path.
        {LR"("C:\B\b.exe" --helper=C:\x\h.exe "%1")", LR"(C:\B\b.exe)"},
        {LR"("C:\B\B.EXE" %1)", LR"(C:\B\B.EXE)"},
        // The quoted part is the path, whatever its name ends in.
        {LR"("C:\B\browser" %1)", LR"(C:\B\browser)"},
        {LR"("C:\淺\浏览器.exe" "%1")", LR"(C:\淺\浏览器.exe)"},
        {LR"("D:\乗\乗.exe")", LR"(D:\乗\乗.exe)"},
        {L"\"C:\\Program Files\\Jörg 䶮" PAIR L"\\b.exe\" \"%1\"", L"C:\\Program Files\\Jörg 䶮" PAIR L"\\b.exe"},
        // Nothing between the quotation marks.
        {LR"("" %1)", L"exe"},
        {LR"("")", L"exe"},
        // Never closed: read as an unquoted command from behind the mark.
        {LR"("C:\B\b.exe -url %1)", LR"(C:\B\b.exe)"},
        {LR"("C:\Program Files\B\b.exe)", LR"(C:\Program Files\B\b.exe)"},
        {LR"("C:\B\browser %1)", L"exe"},
        {LR"(")", L"exe"},
    };
    ExpectPaths(std::begin(cases), std::end(cases));
}

TEST(BrowserPathFromCommand, UnquotedCommands) {
    const Case cases[] = {
        // The drive letter stays.
        {LR"(C:\B\b.exe)", LR"(C:\B\b.exe)"},
        {LR"(C:\B\b.exe %1)", LR"(C:\B\b.exe)"},
        {L"C:\\B\\b.exe\t%1", LR"(C:\B\b.exe)"},
        {LR"(C:\B\b.exe"%1")", LR"(C:\B\b.exe)"},
        {LR"(C:\Program Files\Browser\browser.exe -url "%1")", LR"(C:\Program Files\Browser\browser.exe)"},
        // The first ".exe" that ends the program name wins, not the last one.
        {LR"(C:\B\b.exe --helper=C:\x\h.exe %1)", LR"(C:\B\b.exe)"},
        // ".exe" inside a name does not end it.
        {LR"(C:\Tools.exec\b.exe %1)", LR"(C:\Tools.exec\b.exe)"},
        {LR"(C:\My.exe Files\b.exe %1)", LR"(C:\My.exe)"},
        // The suffix in any case; the path keeps its own spelling.
        {LR"(C:\B\B.EXE %1)", LR"(C:\B\B.EXE)"},
        {LR"(C:\B\b.Exe)", LR"(C:\B\b.Exe)"},
        {LR"(C:\淺\浏览器.EXE %1)", LR"(C:\淺\浏览器.EXE)"},
        {LR"(D:\乗\乗.exe "%1")", LR"(D:\乗\乗.exe)"},
        {L"C:\\Jörg 䶮" PAIR L"\\b.exe %1", L"C:\\Jörg 䶮" PAIR L"\\b.exe"},
        // Only A-Z fold: a full-width or accented suffix is none.
        {L"C:\\B\\b.ＥＸＥ %1", L"exe"},
        {L"C:\\B\\b.exé %1", L"exe"},
        // ".exe" directly followed by another character ends nothing.
        {LR"(C:\B\b.exe淺 %1)", L"exe"},
        {L"C:\\B\\b.exe" PAIR L" %1", L"exe"},
        {LR"(C:\B\browser %1)", L"exe"},
        {LR"(C:\B\b.exec)", L"exe"},
        {L"", L"exe"},
        // ".exe" with nothing in front names no program.
        {L".exe", L"exe"},
        {LR"(.exe "%1")", L"exe"},
        {LR"(.EXE C:\B\b.exe)", L"exe"},
        // A surrogate without its partner is a character like any other.
        {L"C:\\B\xD842\\b.exe %1", L"C:\\B\xD842\\b.exe"},
        {L"\"C:\\B\\b\xDE0C\" %1", L"C:\\B\\b\xDE0C"},
    };
    ExpectPaths(std::begin(cases), std::end(cases));
}

// Longer than any command line Windows runs: no browser. The limit counts
// UTF-16 units, as Windows does.
TEST(BrowserPathFromCommand, CommandLengthLimit) {
    const std::wstring exe = LR"(C:\B\b.exe)";
    EXPECT_EQ(BrowserPathFromCommand(exe + L" " + std::wstring(32767 - 11, L'x')), exe);
    EXPECT_EQ(BrowserPathFromCommand(exe + L" " + std::wstring(32767 - 10, L'x')), L"exe");
    std::wstring rare;
    for (int i = 0; i < 16378; ++i) rare += PAIR;  // 32,756 units
    EXPECT_EQ(BrowserPathFromCommand(exe + L" " + rare), exe);
    EXPECT_EQ(BrowserPathFromCommand(exe + L" " + rare + PAIR), L"exe");
    // A million units of ".exe" end at once instead of stalling the start.
    std::wstring repeated;
    for (int i = 0; i < (1 << 18); ++i) repeated += L".exe";
    EXPECT_EQ(BrowserPathFromCommand(repeated), L"exe");
}

// A program that opens an address only with its own arguments keeps them,
// with the address in its place; a browser takes the address alone, and a
// host with nothing to do but the address is no browser.
TEST(BrowserFromCommand, HostsKeepTheirOwnArguments) {
    const std::wstring site = L"http://www.helan.example/";
    struct HostCase {
        const wchar_t* command;
        const wchar_t* program;
        const wchar_t* arguments;  // as a shortcut carries them to `site`
    };
    const HostCase cases[] = {
        {LR"(rundll32.exe url.dll,FileProtocolHandler %1)", L"rundll32.exe",
         L"url.dll,FileProtocolHandler http://www.helan.example/"},
        {LR"("C:\Windows\System32\rundll32.exe" "C:\Windows\System32\url.dll",FileProtocolHandler %l)",
         LR"(C:\Windows\System32\rundll32.exe)", LR"("C:\Windows\System32\url.dll",FileProtocolHandler http://www.helan.example/)"},
        {LR"("cmd.exe" /c start "" "%1")", L"cmd.exe", LR"(/c start "" "http://www.helan.example/")"},
        {LR"(C:\WINDOWS\SYSTEM32\CMD.EXE /c start "" %L  )", LR"(C:\WINDOWS\SYSTEM32\CMD.EXE)",
         LR"(/c start "" http://www.helan.example/)"},
        // No place for the address: it goes last; "%*" is nothing.
        {LR"(rundll32.exe url.dll,FileProtocolHandler %*)", L"rundll32.exe",
         L"url.dll,FileProtocolHandler  http://www.helan.example/"},
        // Nothing but the address: no browser.
        {LR"(rundll32.exe %1)", L"exe", L""},
        {LR"("C:\Windows\System32\cmd.exe" "%1")", L"exe", L""},
        {LR"(cmd.exe)", L"exe", L""},
        // A tab or a line end inside the arguments: no browser. Around them, blanks.
        {L"rundll32.exe url.dll,FileProtocolHandler\t%1", L"exe", L""},
        {L"rundll32.exe url.dll,FileProtocolHandler %1\r\n", L"exe", L""},
        {L"rundll32.exe\turl.dll,FileProtocolHandler %1\t", L"rundll32.exe",
         L"url.dll,FileProtocolHandler http://www.helan.example/"},
        // A browser, whatever its arguments: the address alone, as ever.
        {LR"("C:\Program Files\Mozilla Firefox\firefox.exe" -osint -url "%1")",
         LR"(C:\Program Files\Mozilla Firefox\firefox.exe)", L"http://www.helan.example/"},
        {LR"(C:\B\notcmd.exe /c start "" "%1")", LR"(C:\B\notcmd.exe)", L"http://www.helan.example/"},
        {LR"(C:\B\cmd.exe.exe /c %1)", LR"(C:\B\cmd.exe.exe)", L"http://www.helan.example/"},
    };
    for (const HostCase& c : cases) {
        SCOPED_TRACE("command: [" + Narrow(c.command) + "]");
        const Browser browser = BrowserFromCommand(c.command);
        EXPECT_EQ(browser.program, c.program);
        EXPECT_EQ(browser.Found(), std::wstring_view(c.program).find(L'\\') != std::wstring_view::npos);
        if (std::wstring_view(c.program) != L"exe") EXPECT_EQ(ShortcutArgumentsFor(browser, site), c.arguments);
        else EXPECT_EQ(browser, Browser{});
    }
}

// The ProgId comes from the user's settings: whatever it holds, the read
// stays on HKEY_CLASSES_ROOT\<one key>\shell\open\command.
TEST(ProgIdOpenCommandKey, OneKeyNameOrNothing) {
    const std::wstring longest(255, L'p');
    const std::wstring longestChinese(255, L'禾');
    struct KeyCase {
        std::wstring progId;
        std::optional<std::wstring> key;
    };
    const KeyCase cases[] = {
        {L"http", std::wstring(LR"(http\shell\open\command)")},
        {L"ChromeHTML", std::wstring(LR"(ChromeHTML\shell\open\command)")},
        {L"MSEdgeHTM", std::wstring(LR"(MSEdgeHTM\shell\open\command)")},
        {L"FirefoxURL-308046B0AF4A39CB", std::wstring(LR"(FirefoxURL-308046B0AF4A39CB\shell\open\command)")},
        {L"..", std::wstring(LR"(..\shell\open\command)")},  // no parent in the registry
        {L"浏览器.淺", std::wstring(LR"(浏览器.淺\shell\open\command)")},
        {L"乗", std::wstring(LR"(乗\shell\open\command)")},
        {L"Jörg" PAIR, std::wstring(L"Jörg" PAIR L"\\shell\\open\\command")},
        {longest, longest + LR"(\shell\open\command)"},
        {longestChinese, longestChinese + LR"(\shell\open\command)"},
        {L"", std::nullopt},
        {LR"(\)", std::nullopt},
        {LR"(HelanTest\evil)", std::nullopt},
        {LR"(\http)", std::nullopt},
        {LR"(http\)", std::nullopt},
        {LR"(..\..\http)", std::nullopt},
        {LR"(淺\x)", std::nullopt},
        {longest + L"p", std::nullopt},
        {longestChinese + L"禾", std::nullopt},
        {std::wstring(10000, L'p'), std::nullopt},
        {std::wstring(L"http\0x", 6), std::nullopt},
        {std::wstring(L"\0", 1), std::nullopt},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE("ProgId [" + Narrow(c.progId.substr(0, 40)) + "] of " + std::to_string(c.progId.size()));
        EXPECT_EQ(ProgIdOpenCommandKey(c.progId), c.key);
    }
}

}  // namespace
