// Path decisions of the shortcut writer and the folder lookups, with GBK
// texts whose trail byte is 0x5C ("淺" = 9C 5C, "乗" = 81 5C).
#include "install/path_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using std::nullopt;

TEST(PathRules, WithFinalBackslash) {
    struct Case { const char* path; const char* want; };
    const Case cases[] = {
        {"C:\\windows", "C:\\windows\\"},
        {"C:\\users\\root\\Temp\\", "C:\\users\\root\\Temp\\"},  // no second one
        {"C:", "C:\\"},
        {"C:\\禾岚物流网", "C:\\禾岚物流网\\"},
        // The last byte alone counts: a trail byte 0x5C looks like a final "\".
        {"C:\\淺", "C:\\淺"},
        {"C:\\乗", "C:\\乗"},
        {"C:\\淺a", "C:\\淺a\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(WithFinalBackslash(c.path), c.want);
    }
}

TEST(PathRules, ShortcutPathFor) {
    const std::string desktop = "C:\\users\\root\\Desktop\\";
    struct Case { std::string folder; const char* title; std::string want; };
    const Case cases[] = {
        {desktop, "禾岚物流网", desktop + "禾岚物流网.lnk"},
        {desktop, "禾岚物流网.url", desktop + "禾岚物流网.url.lnk"},  // other extensions stay
        {desktop, "Tool.lnk", desktop + "Tool.lnk"},
        {desktop, "Tool.LNK", desktop + "Tool.LNK"},                  // case of A-Z ignored
        {desktop, "Tool.LnK", desktop + "Tool.LnK"},
        {desktop, "a.lnk.old", desktop + "a.lnk.old"},                // ".lnk" anywhere
        {desktop, "lnk", desktop + "lnk.lnk"},                         // the dot is part of it
        {desktop, "", desktop + ".lnk"},
        {desktop, "淺", desktop + "淺.lnk"},
        {"", "Tool", "Tool.lnk"},  // unknown desktop: a path relative to the current folder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder + " | " + c.title);
        EXPECT_EQ(ShortcutPathFor(c.folder, c.title), c.want);
    }
}

TEST(PathRules, WorkingDirectoryFor) {
    struct Case { const char* target; std::optional<std::string> want; };
    const Case cases[] = {
        {"C:\\Program Files\\Browser\\browser.exe", "C:\\Program Files\\Browser\\"},
        {"C:\\browser.exe", "C:\\"},                       // two pieces are enough
        {"C:\\Tools\\", "C:\\"},                           // no empty last piece
        {"C:\\Tools\\\\sub\\x.exe", "C:\\Tools\\\\sub\\"},  // the empty piece is kept
        {"\\\\server\\share\\app.exe", "\\\\server\\share\\"},
        {"\\app.exe", "\\"},
        {"D:\\淺x\\app.exe", "D:\\淺x\\"},                 // trail byte 0x5C is no separator
        {"D:\\禾岚物流网\\乗.exe", "D:\\禾岚物流网\\"},
        // Refused: fewer than two pieces.
        {"browser.exe", nullopt},
        {"", nullopt},
        {"C:\\", nullopt},
        {"淺.exe", nullopt},
        {"\\", nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(WorkingDirectoryFor(c.target), c.want);
    }
}

TEST(PathRules, IconLocationFor) {
    struct Case { std::optional<std::string> icon; const char* target; const char* extension; const char* want; };
    const Case cases[] = {
        {nullopt, "C:\\Program Files\\Browser\\browser.exe", ".exe",
         "C:\\Program Files\\Browser\\browser.exe,0"},
        {nullopt, "C:\\Tools\\run", "", "SHELL32.dll,4"},
        {nullopt, "C:\\淺\\run", "", "SHELL32.dll,4"},
        // A given icon is used as it stands: no index appended, even when empty.
        {"C:\\禾岚物流网\\禾岚物流网.ico", "C:\\b\\browser.exe", ".exe", "C:\\禾岚物流网\\禾岚物流网.ico"},
        {"C:\\icons.dll,3", "C:\\Tools\\run", "", "C:\\icons.dll,3"},
        {"", "C:\\b\\browser.exe", ".exe", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.target) + " icon=" + c.icon.value_or("(not given)"));
        EXPECT_EQ(IconLocationFor(c.icon, c.target, c.extension), c.want);
    }
}

}  // namespace
