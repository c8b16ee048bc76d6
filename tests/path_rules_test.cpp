// Path decisions of the shortcut writer, on UTF-16
// texts; "淺" and "乗", whose GBK trail byte once passed for "\", stay as rows.
#include "setup/path_rules.h"

#include <gtest/gtest.h>

#include "tests/support/wide.h"

#include <optional>
#include <string>

namespace {

using std::nullopt;

TEST(PathRules, ShortcutPathFor) {
    const std::wstring desktop = L"C:\\users\\root\\Desktop\\";
    struct Case { std::wstring folder; const wchar_t* title; std::wstring want; };
    const Case cases[] = {
        {desktop, L"禾岚物流网", desktop + L"禾岚物流网.lnk"},
        {desktop, L"禾岚物流网.url", desktop + L"禾岚物流网.url.lnk"},  // other extensions stay
        {desktop, L"Tool.lnk", desktop + L"Tool.lnk"},
        {desktop, L"Tool.LNK", desktop + L"Tool.LNK"},                  // case of A-Z ignored
        {desktop, L"Tool.LnK", desktop + L"Tool.LnK"},
        {desktop, L"a.lnk.old", desktop + L"a.lnk.old"},                // ".lnk" anywhere
        {desktop, L"lnk", desktop + L"lnk.lnk"},                         // the dot is part of it
        {desktop, L"", desktop + L".lnk"},
        {desktop, L"淺", desktop + L"淺.lnk"},
        {L"", L"Tool", L"Tool.lnk"},  // unknown desktop: a path relative to the current folder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.folder + L" | " + c.title));
        EXPECT_EQ(ShortcutPathFor(c.folder, c.title), c.want);
    }
}

TEST(PathRules, WorkingDirectoryFor) {
    struct Case { const wchar_t* target; std::optional<std::wstring> want; };
    const Case cases[] = {
        {L"C:\\Program Files\\Browser\\browser.exe", L"C:\\Program Files\\Browser\\"},
        {L"C:\\browser.exe", L"C:\\"},                       // two pieces are enough
        {L"C:\\Tools\\", L"C:\\"},                           // no empty last piece
        {L"C:\\Tools\\\\sub\\x.exe", L"C:\\Tools\\\\sub\\"},  // the empty piece is kept
        {L"\\\\server\\share\\app.exe", L"\\\\server\\share\\"},
        {L"\\app.exe", L"\\"},
        {L"D:\\淺x\\app.exe", L"D:\\淺x\\"},
        {L"D:\\禾岚物流网\\乗.exe", L"D:\\禾岚物流网\\"},
        // Refused: fewer than two pieces.
        {L"browser.exe", nullopt},
        {L"", nullopt},
        {L"C:\\", nullopt},
        {L"淺.exe", nullopt},
        {L"\\", nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.target));
        EXPECT_EQ(WorkingDirectoryFor(c.target), c.want);
    }
}

TEST(PathRules, IconLocationFor) {
    struct Case { std::optional<std::wstring> icon; const wchar_t* target; const wchar_t* extension; const wchar_t* want; };
    const Case cases[] = {
        {nullopt, L"C:\\Program Files\\Browser\\browser.exe", L".exe",
         L"C:\\Program Files\\Browser\\browser.exe,0"},
        {nullopt, L"C:\\Tools\\run", L"", L"SHELL32.dll,4"},
        {nullopt, L"C:\\淺\\run", L"", L"SHELL32.dll,4"},
        // A given icon is used as it stands: no index appended, even when empty.
        {L"C:\\禾岚物流网\\禾岚物流网.ico", L"C:\\b\\browser.exe", L".exe", L"C:\\禾岚物流网\\禾岚物流网.ico"},
        {L"C:\\icons.dll,3", L"C:\\Tools\\run", L"", L"C:\\icons.dll,3"},
        {L"", L"C:\\b\\browser.exe", L".exe", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(std::wstring(c.target) + L" icon=" + c.icon.value_or(L"(not given)")));
        EXPECT_EQ(IconLocationFor(c.icon, c.target, c.extension), c.want);
    }
}

}  // namespace
