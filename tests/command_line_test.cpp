// The switches as deployment tools pass them: tables of whole command lines
// and what the program reads from them, names outside every ANSI code page
// included.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include "tests/support/wide.h"

#include <string>

namespace {

// A command line's reading in one line, so that a table row says it all:
// the flags set (S, U, A, M, H), then D=<folder> and L=<log> when given.
std::wstring Reading(const CommandLine& c) {
    std::wstring flags;
    if (c.silent) flags += L'S';
    if (c.uninstall) flags += L'U';
    if (c.allUsers) flags += L'A';
    if (c.startMenu) flags += L'M';
    if (c.help) flags += L'H';
    std::wstring out = flags.empty() ? L"-" : flags;
    if (!c.installFolder.empty()) out += L" D=" + c.installFolder;
    if (!c.logPath.empty()) out += L" L=" + c.logPath;
    if (!c.removalCopy.empty()) out += L" R=" + c.removalCopy;
    return out;
}

TEST(ArgumentsOf, SkipsTheProgramNameQuotedOrNot) {
    struct Case { const wchar_t* line; const wchar_t* arguments; };
    const Case cases[] = {
        {LR"("C:\Program Files\x\HelanSetup.exe" /S)", L" /S"},
        {LR"(C:\x\HelanSetup.exe /S /D=C:\a b)", LR"( /S /D=C:\a b)"},
        {L"HelanSetup.exe\t/S", L"\t/S"},
        {LR"("C:\a b\HelanSetup.exe")", L""},
        {L"HelanSetup.exe", L""},
        {L"", L""},
        // Behind a closing mark the name goes on to the next blank, as the C
        // runtime reads it.
        {LR"("C:\a b"\HelanSetup.exe /S)", L" /S"},
        // A name whose mark is never closed takes the whole line.
        {LR"("C:\a b\HelanSetup.exe /S)", L""},
        // Names in any script, one beyond the BMP (𠨌 as its two units).
        {L"\"C:\\Jörg 䶮\xD842\xDE0C\\安装.exe\" /S", L" /S"},
        {LR"(C:\下载\淺\安装.exe /UNINSTALL)", L" /UNINSTALL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.line));
        EXPECT_EQ(ArgumentsOf(c.line), c.arguments);
    }
}

TEST(ParseCommandLine, AcceptedLines) {
    struct Case { const wchar_t* arguments; const wchar_t* reading; };
    const Case cases[] = {
        {L"", L"-"},
        {L"   \t ", L"-"},
        {L"/S", L"S"},
        {L"/s", L"S"},
        {L"/SILENT", L"S"},
        {L"/VerySilent", L"S"},
        {L"/quiet", L"S"},
        {L"/uninstall /s", L"SU"},
        {L"/AllUsers /startmenu /S", L"SAM"},
        {L"/?", L"H"},
        {L"/help /S", L"SH"},
        // Repeated switches count once.
        {L"/S /S /silent /ALLUSERS /allusers", L"SA"},
        // /D= last, unquoted, spaces kept; a final backslash added; trailing
        // blanks are no part of the folder.
        {LR"(/S /D=C:\Apps\Helan Silent)", LR"(S D=C:\Apps\Helan Silent\)"},
        {LR"(/d=C:\Apps\  two  spaces )", LR"(- D=C:\Apps\  two  spaces\)"},
        {LR"(/S /D=D:\)", LR"(S D=D:\)"},
        {LR"(/S /D=\\server\share\禾岚物流网)", LR"(S D=\\server\share\禾岚物流网\)"},
        {LR"(/S /D=C:\下载\淺)", LR"(S D=C:\下载\淺\)"},
        {L"/S /D=C:\\Jörg 䶮\xD842\xDE0C", L"S D=C:\\Jörg 䶮\xD842\xDE0C\\"},
        // A surrogate without its partner is read as it stands.
        {L"/S /D=C:\\x\xD842", L"S D=C:\\x\xD842\\"},
        // A slash inside a name, not behind a blank, starts no switch.
        // "/" is a folder separator, as Windows reads it.
        {LR"(/S /D=C:\a/b c)", LR"(S D=C:\a\b c\)"},
        {LR"(/S /D=C:/Apps)", LR"(S D=C:\Apps\)"},
        // Odd order: the flags before /D= in any order.
        {LR"(/STARTMENU /LOG=C:\l.log /ALLUSERS /S /D=C:\x)", LR"(SAM D=C:\x\ L=C:\l.log)"},
        // /LOG= may be quoted, whole or its value; the last one wins.
        {LR"(/LOG="C:\my logs\a.log" /S)", LR"(S L=C:\my logs\a.log)"},
        {LR"("/LOG=C:\my logs\b.log")", LR"(- L=C:\my logs\b.log)"},
        {LR"(/LOG=C:\first.log /log=C:\second.log)", LR"(- L=C:\second.log)"},
        {LR"(/LOG=relative.log)", L"- L=relative.log"},
        // The removal's second phase: its switch first, the first phase's
        // own switches behind it, /D= still last.
        {LR"(/REMOVALCOPY=12,0x1a4,0x1b0 /UNINSTALL /S /D=C:\x)", LR"(SU D=C:\x\ R=12,0x1a4,0x1b0)"},
        {LR"(/removalcopy=7,1,2 /UNINSTALL /LOG="C:\my logs\r.log")", LR"(U L=C:\my logs\r.log R=7,1,2)"},
        // /NORESTART, which deployment templates add, is taken and changes
        // nothing: the program never restarts Windows.
        {L"/S /NORESTART", L"S"},
        {L"/norestart /UNINSTALL /S", L"SU"},
        {LR"(/S /ALLUSERS /NoRestart /D=C:\x)", LR"(SA D=C:\x\)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.arguments));
        CommandLine read = ParseCommandLine(c.arguments);
        EXPECT_EQ(read.error, L"");
        EXPECT_EQ(Reading(read), c.reading);
    }
}

TEST(ParseCommandLine, RefusedLines) {
    struct Case {
        const wchar_t* arguments;
        const wchar_t* reading;  // what was still read: a refused /S run stays silent
        const wchar_t* why;      // a part of the reason given
    };
    const Case cases[] = {
        {L"/X", L"-", L"/X"},
        {L"/S /BOGUS", L"S", L"/BOGUS"},
        {L"/BOGUS /S", L"S", L"/BOGUS"},
        {L"S", L"-", L"S"},
        {L"-S", L"-", L"-S"},
        {L"/", L"-", L"/"},
        {L"\"\"", L"-", L"\"\""},
        {L"/SILENTLY", L"-", L"/SILENTLY"},
        {L"/S=1", L"-", L"/S=1"},
        {L"/UNINSTALL=yes /S", L"S", L"/UNINSTALL=yes"},
        // /D= not last: a switch behind it, which is still read.
        {LR"(/D=C:\x /S)", L"S", L"最后"},
        {LR"(/S /D=C:\Apps\Helan Silent /ALLUSERS)", L"SA", L"最后"},
        {L"/S /D=C:\\x\t/LOG=C:\\l.log", L"S L=C:\\l.log", L"最后"},
        {LR"(/D=C:\x /D=C:\y /S)", L"S", L"最后"},
        // /D= quoted, whole or its value.
        {LR"(/S /D="C:\Apps\Helan Silent")", L"S", L"引号"},
        {LR"(/S "/D=C:\Apps\Helan Silent")", L"S", L"引号"},
        {LR"(/S /D=C:\Apps\"x)", L"S", L"引号"},
        // /D= empty or not absolute.
        {L"/S /D=", L"S", L"没有目录"},
        {L"/S /D=   ", L"S", L"没有目录"},
        {LR"(/S /D=relative\folder)", L"S", L"完整路径"},
        {LR"(/S /D=\rooted)", L"S", L"完整路径"},
        {LR"(/S /D=C:relative)", L"S", L"完整路径"},
        {LR"(/S /D=/Apps)", L"S", L"完整路径"},
        {LR"(/S /D=\\server)", L"S", L"完整路径"},
        // /LOG without a file.
        {L"/S /LOG=", L"S", L"/LOG="},
        {L"/S /LOG", L"S", L"/LOG="},
        {L"/S /LOG=\"\"", L"S", L"/LOG="},
        {L"/REMOVALCOPY= /UNINSTALL /S", L"SU", L"/REMOVALCOPY="},
        {L"/REMOVALCOPY /UNINSTALL /S", L"SU", L"/REMOVALCOPY="},
        {L"/S /NORESTART=1", L"S", L"/NORESTART=1"},
        // winget's log switch with an unquoted path that holds a space: the
        // log is "C:\log", and "dir\x.log" a word the program does not know.
        {LR"(/S /LOG=C:\log dir\x.log)", LR"(S L=C:\log)", LR"(dir\x.log)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.arguments));
        CommandLine read = ParseCommandLine(c.arguments);
        EXPECT_NE(read.error.find(c.why), std::wstring::npos) << "reason: " << Narrow(read.error);
        EXPECT_EQ(read.installFolder, L"");
        std::wstring reading = Reading(read);
        EXPECT_EQ(reading, c.reading);
    }
}

TEST(ParseCommandLine, TheFirstFaultIsTheOneReported) {
    CommandLine read = ParseCommandLine(LR"(/ONE /TWO /D=relative)");
    EXPECT_NE(read.error.find(L"/ONE"), std::wstring::npos) << Narrow(read.error);
}

// The usage box names every exit code a deployment tool may see, and the
// removal's line every switch the removal takes.
TEST(UsageText, NamesEveryExitCodeAndTheRemovalsSwitches) {
    const std::wstring usage = UsageText();
    for (int code : {kExitSuccess, kExitInvalidParameter, kExitUserCancelled, kExitFailure, kExitAnotherInstallation}) {
        SCOPED_TRACE(code);
        EXPECT_NE(usage.find(std::to_wstring(code) + L" "), std::wstring::npos) << Narrow(usage);
    }
    const size_t removal = usage.find(L"/UNINSTALL");
    ASSERT_NE(removal, std::wstring::npos);
    const std::wstring line = usage.substr(removal, usage.find(L"\r\n", removal) - removal);
    for (const wchar_t* option : {L"[/S]", L"[/NORESTART]", L"[/LOG=", L"[/D="}) {
        SCOPED_TRACE(Narrow(option));
        EXPECT_NE(line.find(option), std::wstring::npos) << Narrow(line);
    }
}

}  // namespace
