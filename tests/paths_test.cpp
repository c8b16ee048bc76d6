// Every question about a path's text has one answer: the custom page's
// folder rule, removal's classification and the checked writer agree on
// each name, because they all ask product/paths.h.
#include "product/paths.h"

#include <gtest/gtest.h>

#include <string>

#include "setup/folder_rules.h"
#include "product/paths.h"
#include "tests/support/wide.h"
#include "win/file_names.h"

namespace {

TEST(Paths, DeviceNamesAreOneAnswerForTheCustomPageRemovalAndTheWriter) {
    struct Case {
        std::wstring name;
        bool device;
    };
    // What counts is the part before the first dot, without trailing spaces: "NUL .txt" gives NUL,
    // "AUX.tar.gz" gives AUX. COM and LPT need exactly one more character, a digit or a
    // superscript 1 to 3; superscript 4 (2074) and the full-width 1 (FF11) don't count. A \x
    // escape takes in every hex digit after it, so a letter from A to F can't follow one directly.
    const Case cases[] = {
        {L"CON", true},       {L"con", true},          {L"Con.txt", true},      {L"NUL .txt", true},
        {L"AUX.tar.gz", true}, {L"PRN", true},          {L"CONIN$", true},       {L"conout$", true},
        {L"COM0", true},      {L"COM9", true},         {L"LPT0", true},         {L"lpt5.log", true},
        {L"COM\x00B9", true}, {L"LPT\x00B2", true},    {L"COM\x00B3.x", true},
        {L"COM10", false},    {L"COM", false},         {L"COMA", false},        {L"CONX", false},
        {L"CONIN", false},    {L"CON_", false},        {L"COM\x2074", false},   {L"COM\xFF11", false},
        {L"NULL", false},     {L"xCON", false},        {L"禾岚", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.name));
        EXPECT_EQ(paths::IsDeviceName(c.name), c.device);
        const std::wstring folder = L"C:\\" + c.name + L"\\";
        // Only ReservedName counts as a yes; a false row would also pass with some other refusal.
        EXPECT_EQ(install::RefusalOf(folder, L"禾岚物流网.ico") == install::FolderRefusal::ReservedName, c.device);
        EXPECT_EQ(paths::ClassifyPath(folder) == paths::PathKind::Device, c.device);
        // Stricter than the two checks above: for a false row the writer must accept the path, so
        // such a name has to be valid in every other respect too.
        EXPECT_EQ(!win::PlainFilePath(folder + L"f.txt").has_value(), c.device);
    }
}

TEST(Paths, FolderNameExtensionAndTheFinalSeparator) {
    EXPECT_EQ(paths::FolderOf(L"C:\\a\\b.txt"), L"C:\\a\\");
    EXPECT_EQ(paths::FolderOf(L"C:\\b.txt"), L"C:\\");
    EXPECT_EQ(paths::FolderOf(L"b.txt"), L"");
    EXPECT_EQ(paths::NameOf(L"C:\\a\\b.txt"), L"b.txt");
    EXPECT_EQ(paths::NameOf(L"C:\\a\\"), L"");
    // The extension starts at the last dot and includes it.
    EXPECT_EQ(paths::ExtensionOf(L"a.tar.gz"), L".gz");
    EXPECT_EQ(paths::ExtensionOf(L"Logs"), L"");
    EXPECT_EQ(paths::WithFinalBackslash(L"C:\\a"), L"C:\\a\\");
    EXPECT_EQ(paths::WithFinalBackslash(L"C:\\a\\"), L"C:\\a\\");
    EXPECT_EQ(paths::WithFinalBackslash(L""), L"");  // an unknown folder never becomes a drive's root
    EXPECT_EQ(paths::WithoutFinalBackslash(L"C:\\a\\"), L"C:\\a");
    // A root keeps its backslash, since "C:" alone means the current folder on that drive.
    EXPECT_EQ(paths::WithoutFinalBackslash(L"C:\\"), L"C:\\");
    EXPECT_EQ(paths::WithoutFinalBackslash(L"C:\\a"), L"C:\\a");
}

TEST(Paths, ComparisonFoldsOnlyAToZ) {
    EXPECT_TRUE(paths::SamePathText(L"C:\\Windows\\", L"c:\\WINDOWS\\"));
    EXPECT_FALSE(paths::SamePathText(L"C:\\Jörg\\", L"C:\\JÖRG\\"));  // told apart by the file system's identity
    EXPECT_FALSE(paths::SamePathText(L"C:\\a", L"C:\\a\\"));
    EXPECT_TRUE(paths::IsAtOrIn(L"C:\\Windows\\Logs\\", L"c:\\windows\\"));
    EXPECT_TRUE(paths::IsAtOrIn(L"C:\\Windows\\", L"C:\\Windows\\"));
    // The folder's final backslash decides this: the eleventh character is "A" in one text and "\"
    // in the other. Without it, "C:\Windows" would be a prefix of "C:\WindowsApps\".
    EXPECT_FALSE(paths::IsAtOrIn(L"C:\\WindowsApps\\", L"C:\\Windows\\"));
    EXPECT_FALSE(paths::IsAtOrIn(L"C:\\Windows\\x", L"C:\\Windows"));  // a folder ends in "\"
}

}  // namespace
