// What a path text is, before anything opens it.
#include "product/paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using paths::ClassifyPath;
using paths::PathKind;

// Turns a kind into text so that a failed check prints "Device" rather than a number. The switch
// has no default, so a kind added to the enum without a case here comes out as "?", and two such
// kinds would compare equal in the test below.
const char* Name(paths::PathKind kind) {
    switch (kind) {
        case paths::PathKind::Local: return "Local";
        case paths::PathKind::DriveRoot: return "DriveRoot";
        case paths::PathKind::Network: return "Network";
        case paths::PathKind::Device: return "Device";
        case paths::PathKind::NotAbsolute: return "NotAbsolute";
        case paths::PathKind::Malformed: return "Malformed";
    }
    return "?";
}

// "C:\xxx\xxx..." of exactly `length` units, no name longer than allowed.
std::wstring ManyNames(size_t length) {
    // For 32767 the loop adds 163 pieces of 201 units (a backslash and 200 letters) to the 2 units
    // of "C:", which makes 32765, and then a backslash and one letter. The subtraction can't wrap,
    // because the loop runs only while the path is shorter than `length`; a `length` below 2 still
    // gives "C:". The explicit size_t is needed since 200 is an int and std::min wants one type.
    std::wstring path = L"C:";
    while (path.size() < length) path += L"\\" + std::wstring(std::min<size_t>(200, length - path.size() - 1), L'x');
    return path;
}

TEST(PathKind, ClassifiesEverySpellingBeforeTouchingIt) {
    struct Case {
        // An owning string, because some rows are built at run time.
        std::wstring path;
        paths::PathKind kind;
    };
    // Near-identical rows mark the borders between kinds. Behind "\\?\", a "UNC" in either case
    // means Network, while a drive letter there means Device. COM1 is a device and COM10 a plain
    // name. Two leading slashes of either sort start a network path, yet a forward slash after a
    // drive letter is Malformed. A name may have 255 units but not 256, and a whole path 32767 but
    // not 32768.
    const Case cases[] = {
        {L"C:\\Tools\\", paths::PathKind::Local},
        {L"c:\\Windows\\禾岚物流网\\禾岚物流网.ico", paths::PathKind::Local},
        {L"D:\\a b\\c.d\\", paths::PathKind::Local},
        {L"C:\\", paths::PathKind::DriveRoot},
        {L"z:\\", paths::PathKind::DriveRoot},
        {L"C:", paths::PathKind::NotAbsolute},
        {L"C:Tools", paths::PathKind::NotAbsolute},
        {L"\\Tools", paths::PathKind::NotAbsolute},
        {L"Tools\\", paths::PathKind::NotAbsolute},
        {L"", paths::PathKind::NotAbsolute},
        {L"1:\\Tools", paths::PathKind::NotAbsolute},
        {L"\\\\server\\share\\禾岚物流网\\", paths::PathKind::Network},
        {L"//server/share/", paths::PathKind::Network},
        {L"\\/server\\share", paths::PathKind::Network},
        {L"\\\\?\\UNC\\server\\share\\", paths::PathKind::Network},
        {L"\\\\?\\unc\\server\\share\\", paths::PathKind::Network},
        {L"\\\\", paths::PathKind::Network},
        {L"\\\\?\\C:\\Windows\\", paths::PathKind::Device},
        {L"\\\\.\\C:\\", paths::PathKind::Device},
        {L"\\\\.\\PhysicalDrive0", paths::PathKind::Device},
        {L"//./pipe/x", paths::PathKind::Device},
        {L"\\??\\C:\\Windows", paths::PathKind::Device},
        {L"C:\\Tools\\NUL", paths::PathKind::Device},
        {L"C:\\Tools\\nul.txt\\", paths::PathKind::Device},
        {L"C:\\CON\\x", paths::PathKind::Device},
        {L"C:\\Tools\\NUL .txt", paths::PathKind::Device},
        {L"C:\\Tools\\COM1", paths::PathKind::Device},
        {L"C:\\Tools\\lpt9.log", paths::PathKind::Device},
        {L"C:\\Tools\\COM\u00B9", paths::PathKind::Device},
        {L"C:\\Tools\\CONIN$", paths::PathKind::Device},
        {L"C:\\Tools\\COM10", paths::PathKind::Local},
        {L"C:\\Tools\\NULL", paths::PathKind::Local},
        {L"C:\\Tools\\CONSOLE", paths::PathKind::Local},
        {L"C:\\Tools\\..\\Windows\\", paths::PathKind::Malformed},
        {L"C:\\Tools\\.\\", paths::PathKind::Malformed},
        {L"C:\\Tools\\\\x", paths::PathKind::Malformed},
        {L"C:\\Tools.\\", paths::PathKind::Malformed},
        {L"C:\\Tools \\", paths::PathKind::Malformed},
        {L"C:\\Tools\\a:b", paths::PathKind::Malformed},
        {L"C:\\Tools/x", paths::PathKind::Malformed},
        {L"C:/Tools", paths::PathKind::Malformed},
        {L"C:\\Tools\\a\tb", paths::PathKind::Malformed},
        {L"C:\\Tools\\a\"b", paths::PathKind::Malformed},
        {L"C:\\Tools\\a|b", paths::PathKind::Malformed},
        {L"C:\\Tools\\a*b", paths::PathKind::Malformed},
        {L"C:\\Tools\\a?b", paths::PathKind::Malformed},
        {L"C:\\Tools\\a<b>", paths::PathKind::Malformed},
        {L"C:\\" + std::wstring(256, L'x'), paths::PathKind::Malformed},
        {L"C:\\" + std::wstring(255, L'x'), paths::PathKind::Local},
        {ManyNames(32767), paths::PathKind::Local},
        {ManyNames(32768), paths::PathKind::Malformed},
    };
    for (const Case& c : cases) {
        // Gives the length instead of the text, which keeps the rows of over 32000 units out of
        // the log.
        SCOPED_TRACE(testing::Message() << "path of " << c.path.size() << " units, expected " << Name(c.kind));
        // Compares characters, as EXPECT_EQ on two const char* would compare addresses. A mismatch
        // doesn't end the loop, so one run reports every wrong row.
        EXPECT_STREQ(Name(paths::ClassifyPath(c.path)), Name(c.kind));
    }
}

TEST(PathKind, NamesAndFoldersOfPaths) {
    EXPECT_EQ(paths::NameOf(L"C:\\a\\b.lnk"), L"b.lnk");
    // The name is what follows the last backslash, so a path ending in one has an empty name.
    EXPECT_EQ(paths::NameOf(L"C:\\a\\"), L"");
    EXPECT_EQ(paths::NameOf(L"name"), L"name");
    // The folder keeps its backslash: "C:\a\" and "b.lnk" joined give the path back with nothing
    // added.
    EXPECT_EQ(paths::FolderOf(L"C:\\a\\b.lnk"), L"C:\\a\\");
    EXPECT_EQ(paths::FolderOf(L"name"), L"");
    EXPECT_TRUE(paths::SamePathText(L"c:\\TOOLS\\禾岚物流网.ICO", L"C:\\tools\\禾岚物流网.ico"));
    EXPECT_FALSE(paths::SamePathText(L"C:\\Tools", L"C:\\Tools\\"));
    // Only A-Z fold: "À" and "à" are two letters here.
    EXPECT_FALSE(paths::SamePathText(L"C:\\\u00C0", L"C:\\\u00E0"));
}

}  // namespace
