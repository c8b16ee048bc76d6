// The switches as deployment tools pass them: tables of whole command lines
// and what the program reads from them. Literals are GBK bytes.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A command line's reading in one line, so that a table row says it all:
// the flags set (S, U, A, M, H), then D=<folder> and L=<log> when given.
std::string Reading(const CommandLine& c) {
    std::string flags;
    if (c.silent) flags += 'S';
    if (c.uninstall) flags += 'U';
    if (c.allUsers) flags += 'A';
    if (c.startMenu) flags += 'M';
    if (c.help) flags += 'H';
    std::string out = flags.empty() ? "-" : flags;
    if (!c.installFolder.empty()) out += " D=" + c.installFolder;
    if (!c.logPath.empty()) out += " L=" + c.logPath;
    return out;
}

TEST(ArgumentsOf, SkipsTheProgramNameQuotedOrNot) {
    struct Case { const char* line; const char* arguments; };
    const Case cases[] = {
        {R"("C:\Program Files\x\HelanSetup.exe" /S)", " /S"},
        {R"(C:\x\HelanSetup.exe /S /D=C:\a b)", R"( /S /D=C:\a b)"},
        {"HelanSetup.exe\t/S", "\t/S"},
        {R"("C:\a b\HelanSetup.exe")", ""},
        {"HelanSetup.exe", ""},
        {"", ""},
        // Behind a closing mark the name goes on to the next blank, as the C
        // runtime reads it.
        {R"("C:\a b"\HelanSetup.exe /S)", " /S"},
        // A name whose mark is never closed takes the whole line.
        {R"("C:\a b\HelanSetup.exe /S)", ""},
        // GBK names, one with a trail byte 0x5C (淺).
        {R"(C:\下载\淺\安装.exe /UNINSTALL)", " /UNINSTALL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(ArgumentsOf(c.line), c.arguments);
    }
}

TEST(ParseCommandLine, AcceptedLines) {
    struct Case { const char* arguments; const char* reading; };
    const Case cases[] = {
        {"", "-"},
        {"   \t ", "-"},
        {"/S", "S"},
        {"/s", "S"},
        {"/SILENT", "S"},
        {"/VerySilent", "S"},
        {"/quiet", "S"},
        {"/uninstall /s", "SU"},
        {"/AllUsers /startmenu /S", "SAM"},
        {"/?", "H"},
        {"/help /S", "SH"},
        // Repeated switches count once.
        {"/S /S /silent /ALLUSERS /allusers", "SA"},
        // /D= last, unquoted, spaces kept; a final backslash added; trailing
        // blanks are no part of the folder.
        {R"(/S /D=C:\Apps\Helan Silent)", R"(S D=C:\Apps\Helan Silent\)"},
        {R"(/d=C:\Apps\  two  spaces )", R"(- D=C:\Apps\  two  spaces\)"},
        {R"(/S /D=D:\)", R"(S D=D:\)"},
        {R"(/S /D=\\server\share\禾岚物流网)", R"(S D=\\server\share\禾岚物流网\)"},
        {R"(/S /D=C:\下载\淺)", R"(S D=C:\下载\淺\)"},
        // A slash inside a name, not behind a blank, starts no switch.
        {R"(/S /D=C:\a/b c)", R"(S D=C:\a/b c\)"},
        // Odd order: the flags before /D= in any order.
        {R"(/STARTMENU /LOG=C:\l.log /ALLUSERS /S /D=C:\x)", R"(SAM D=C:\x\ L=C:\l.log)"},
        // /LOG= may be quoted, whole or its value; the last one wins.
        {R"(/LOG="C:\my logs\a.log" /S)", R"(S L=C:\my logs\a.log)"},
        {R"("/LOG=C:\my logs\b.log")", R"(- L=C:\my logs\b.log)"},
        {R"(/LOG=C:\first.log /log=C:\second.log)", R"(- L=C:\second.log)"},
        {R"(/LOG=relative.log)", "- L=relative.log"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        CommandLine read = ParseCommandLine(c.arguments);
        EXPECT_EQ(read.error, "");
        EXPECT_EQ(Reading(read), c.reading);
    }
}

TEST(ParseCommandLine, RefusedLines) {
    struct Case {
        const char* arguments;
        const char* reading;  // what was still read: a refused /S run stays silent
        const char* why;      // a part of the reason given
    };
    const Case cases[] = {
        {"/X", "-", "/X"},
        {"/S /BOGUS", "S", "/BOGUS"},
        {"/BOGUS /S", "S", "/BOGUS"},
        {"S", "-", "S"},
        {"-S", "-", "-S"},
        {"/", "-", "/"},
        {"\"\"", "-", "\"\""},
        {"/SILENTLY", "-", "/SILENTLY"},
        {"/S=1", "-", "/S=1"},
        {"/UNINSTALL=yes /S", "S", "/UNINSTALL=yes"},
        // /D= not last: a switch behind it, which is still read.
        {R"(/D=C:\x /S)", "S", "最后"},
        {R"(/S /D=C:\Apps\Helan Silent /ALLUSERS)", "SA", "最后"},
        {"/S /D=C:\\x\t/LOG=C:\\l.log", "S L=C:\\l.log", "最后"},
        {R"(/D=C:\x /D=C:\y /S)", "S", "最后"},
        // /D= quoted, whole or its value.
        {R"(/S /D="C:\Apps\Helan Silent")", "S", "引号"},
        {R"(/S "/D=C:\Apps\Helan Silent")", "S", "引号"},
        {R"(/S /D=C:\Apps\"x)", "S", "引号"},
        // /D= empty or not absolute.
        {"/S /D=", "S", "没有目录"},
        {"/S /D=   ", "S", "没有目录"},
        {R"(/S /D=relative\folder)", "S", "完整路径"},
        {R"(/S /D=\rooted)", "S", "完整路径"},
        {R"(/S /D=C:relative)", "S", "完整路径"},
        {R"(/S /D=C:/Apps)", "S", "完整路径"},
        {R"(/S /D=\\server)", "S", "完整路径"},
        // /LOG without a file.
        {"/S /LOG=", "S", "/LOG="},
        {"/S /LOG", "S", "/LOG="},
        {"/S /LOG=\"\"", "S", "/LOG="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        CommandLine read = ParseCommandLine(c.arguments);
        EXPECT_NE(read.error.find(c.why), std::string::npos) << "reason: " << read.error;
        EXPECT_EQ(read.installFolder, "");
        std::string reading = Reading(read);
        EXPECT_EQ(reading, c.reading);
    }
}

TEST(ParseCommandLine, TheFirstFaultIsTheOneReported) {
    CommandLine read = ParseCommandLine(R"(/ONE /TWO /D=relative)");
    EXPECT_NE(read.error.find("/ONE"), std::string::npos) << read.error;
}

}  // namespace
