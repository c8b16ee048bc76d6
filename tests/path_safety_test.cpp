// What a path text is, before anything opens it.
#include "install/path_safety.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using install::ClassifyPath;
using install::PathKind;

// Gives each PathKind a distinct text, so that the table test can compare kinds as strings and a
// failed row shows a word instead of a number.
const char* Name(PathKind kind) {
    switch (kind) {
        case PathKind::Local: return "Local";
        case PathKind::DriveRoot: return "DriveRoot";
        case PathKind::Network: return "Network";
        case PathKind::Device: return "Device";
        case PathKind::NotAbsolute: return "NotAbsolute";
        case PathKind::Malformed: return "Malformed";
    }
    // Reached only by a value without a case above. Two such kinds would both become "?" and
    // compare as equal, so a new kind needs its own case.
    return "?";
}

// "C:\xxx\xxx..." of exactly `length` units, no name longer than allowed.
std::wstring ManyNames(size_t length) {
    // Each pass adds a backslash and up to 200 units. For 32767, 163 full pieces of 201 bring the
    // 2 units of "C:" to 32765, and the last pass adds "\x". The loop condition keeps the
    // subtraction from wrapping below zero.
    std::wstring path = L"C:";
    while (path.size() < length) path += L"\\" + std::wstring(std::min<size_t>(200, length - path.size() - 1), L'x');
    return path;
}

TEST(PathSafety, ClassifiesEverySpellingBeforeTouchingIt) {
    struct Case {
        std::wstring path;
        PathKind kind;
    };
    // Near misses sit in the table on purpose: COM1 is a device but COM10 a plain name, 255 units
    // fit in a name but 256 do not, and "\\?\UNC\" is Network where "\\?\C:\" is Device. Forward
    // slashes count in a leading "//", yet after a drive they make the path Malformed.
    const Case cases[] = {
        {L"C:\\Tools\\", PathKind::Local},
        {L"c:\\Windows\\禾岚物流网\\禾岚物流网.ico", PathKind::Local},
        {L"D:\\a b\\c.d\\", PathKind::Local},
        {L"C:\\", PathKind::DriveRoot},
        {L"z:\\", PathKind::DriveRoot},
        {L"C:", PathKind::NotAbsolute},
        {L"C:Tools", PathKind::NotAbsolute},
        {L"\\Tools", PathKind::NotAbsolute},
        {L"Tools\\", PathKind::NotAbsolute},
        {L"", PathKind::NotAbsolute},
        {L"1:\\Tools", PathKind::NotAbsolute},
        {L"\\\\server\\share\\禾岚物流网\\", PathKind::Network},
        {L"//server/share/", PathKind::Network},
        {L"\\/server\\share", PathKind::Network},
        {L"\\\\?\\UNC\\server\\share\\", PathKind::Network},
        {L"\\\\?\\unc\\server\\share\\", PathKind::Network},
        {L"\\\\", PathKind::Network},
        {L"\\\\?\\C:\\Windows\\", PathKind::Device},
        {L"\\\\.\\C:\\", PathKind::Device},
        {L"\\\\.\\PhysicalDrive0", PathKind::Device},
        {L"//./pipe/x", PathKind::Device},
        {L"\\??\\C:\\Windows", PathKind::Device},
        {L"C:\\Tools\\NUL", PathKind::Device},
        {L"C:\\Tools\\nul.txt\\", PathKind::Device},
        {L"C:\\CON\\x", PathKind::Device},
        {L"C:\\Tools\\NUL .txt", PathKind::Device},
        {L"C:\\Tools\\COM1", PathKind::Device},
        {L"C:\\Tools\\lpt9.log", PathKind::Device},
        {L"C:\\Tools\\COM\u00B9", PathKind::Device},
        {L"C:\\Tools\\CONIN$", PathKind::Device},
        {L"C:\\Tools\\COM10", PathKind::Local},
        {L"C:\\Tools\\NULL", PathKind::Local},
        {L"C:\\Tools\\CONSOLE", PathKind::Local},
        {L"C:\\Tools\\..\\Windows\\", PathKind::Malformed},
        {L"C:\\Tools\\.\\", PathKind::Malformed},
        {L"C:\\Tools\\\\x", PathKind::Malformed},
        {L"C:\\Tools.\\", PathKind::Malformed},
        {L"C:\\Tools \\", PathKind::Malformed},
        {L"C:\\Tools\\a:b", PathKind::Malformed},
        {L"C:\\Tools/x", PathKind::Malformed},
        {L"C:/Tools", PathKind::Malformed},
        {L"C:\\Tools\\a\tb", PathKind::Malformed},
        {L"C:\\Tools\\a\"b", PathKind::Malformed},
        {L"C:\\Tools\\a|b", PathKind::Malformed},
        {L"C:\\Tools\\a*b", PathKind::Malformed},
        {L"C:\\Tools\\a?b", PathKind::Malformed},
        {L"C:\\Tools\\a<b>", PathKind::Malformed},
        {L"C:\\" + std::wstring(256, L'x'), PathKind::Malformed},
        {L"C:\\" + std::wstring(255, L'x'), PathKind::Local},
        {ManyNames(32767), PathKind::Local},
        {ManyNames(32768), PathKind::Malformed},
    };
    for (const Case& c : cases) {
        // The trace gives the length, not the text, because the longest rows run to over 32,000
        // units.
        SCOPED_TRACE(testing::Message() << "path of " << c.path.size() << " units, expected " << Name(c.kind));
        // EXPECT_STREQ compares the characters; EXPECT_EQ on these pointers would compare
        // addresses.
        EXPECT_STREQ(Name(ClassifyPath(c.path)), Name(c.kind));
    }
}

TEST(PathSafety, NamesAndFoldersOfPaths) {
    EXPECT_EQ(install::FileNameOf(L"C:\\a\\b.lnk"), L"b.lnk");
    // A path ending in a backslash has an empty file name.
    EXPECT_EQ(install::FileNameOf(L"C:\\a\\"), L"");
    EXPECT_EQ(install::FileNameOf(L"name"), L"name");
    // The folder keeps its closing backslash, so folder and file name joined give the path back.
    EXPECT_EQ(install::FolderOf(L"C:\\a\\b.lnk"), L"C:\\a\\");
    EXPECT_EQ(install::FolderOf(L"name"), L"");
    EXPECT_TRUE(install::SamePathText(L"c:\\TOOLS\\禾岚物流网.ICO", L"C:\\tools\\禾岚物流网.ico"));
    // The texts are compared as spelled, so a closing backslash makes a difference.
    EXPECT_FALSE(install::SamePathText(L"C:\\Tools", L"C:\\Tools\\"));
    // Only A-Z fold: "À" and "à" are two letters here.
    EXPECT_FALSE(install::SamePathText(L"C:\\\u00C0", L"C:\\\u00E0"));
}

}  // namespace
