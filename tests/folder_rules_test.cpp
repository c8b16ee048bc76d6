// The folder chooser's normalising steps and the custom folder check, as
// tables over texts (including GBK names whose trail byte is 0x5C).
#include "install/folder_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using install::kDefaultInstallFolder;
using std::nullopt;

TEST(TextAfterLast, Cases) {
    struct Case { const char* text; const char* sep; std::optional<int> start; bool ignoreCase; const char* want; };
    const Case cases[] = {
        {"C:\\Program Files\\", "\\", nullopt, false, "Program Files\\"},
        {"C:\\", "\\", nullopt, false, ""},           // the only separator is the last byte
        {"abc", "\\", nullopt, false, ""},
        {"", "\\", nullopt, false, ""},
        {"C:\\a\\\\", "\\", nullopt, false, "\\"},    // two final backslashes give "\"
        {"C:\\淺", "\\", nullopt, false, "淺"},       // the trail byte 5C is no separator
        {"a\\b\\c", "\\", 4, false, "b\\c"},          // the part at or after start is kept
        {"xSEPySepz", "sep", nullopt, true, "z"},
        {"xSEPySepz", "sep", nullopt, false, ""},
        {"a::b::c", "::", nullopt, false, "c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(install::TextAfterLast(c.text, c.sep, c.start, c.ignoreCase), c.want);
    }
}

TEST(ReplacePairs, Cases) {
    EXPECT_EQ(install::ReplacePairs("a\\\\b\\\\\\c", nullopt, 1, false, "\\\\", "\\"), "a\\b\\\\c");
    EXPECT_EQ(install::ReplacePairs("abcabc", nullopt, 0, false, "a", "1", "b", "2", "c", "3"), "123123");
    // Each pass works on the output of the one before.
    EXPECT_EQ(install::ReplacePairs("ab", nullopt, 1, false, "a", "b", "b", "c"), "cc");
    // count and start apply to each pass separately.
    EXPECT_EQ(install::ReplacePairs("aabb", 1, 1, false, "a", "x", "b", "y"), "xayb");
    EXPECT_EQ(install::ReplacePairs("aAbB", nullopt, 1, false, "a", ""), "bB");
    EXPECT_EQ(install::ReplacePairs("aAbB", nullopt, 1, true, "a", ""), "AbB");
    EXPECT_EQ(install::ReplacePairs("a-b-c", -1, 3, false, "-", "+"), "a-b+c");
    // Unchanged: every find text empty, count 0, start beyond the end.
    EXPECT_EQ(install::ReplacePairs("a\\\\b", nullopt, 1, false, "", "x"), "a\\\\b");
    EXPECT_EQ(install::ReplacePairs("a\\\\b", 0, 1, false, "\\\\", "\\"), "a\\\\b");
    EXPECT_EQ(install::ReplacePairs("a\\\\b", nullopt, 5, false, "\\\\", "\\"), "a\\\\b");
    // 淺 is 9C 5C: followed by one backslash, there is no pair to collapse.
    EXPECT_EQ(install::ReplacePairs("C:\\淺\\", nullopt, 1, false, "\\\\", "\\"), "C:\\淺\\");
}

// A box that records every write, as the edit box would hold them.
class RecordingBox : public install::FolderBox {
public:
    explicit RecordingBox(std::string content) : content_(std::move(content)) {}
    std::string Read() override { return content_; }
    void Write(const std::string& content) override {
        content_ = content;
        writes.push_back(content);
    }
    std::vector<std::string> writes;

private:
    std::string content_;
};

TEST(NormaliseChosenFolder, WhatTheBoxHoldsAfterwards) {
    struct Case { const char* chosen; const char* want; };
    const Case cases[] = {
        {"", kDefaultInstallFolder},                        // cancelled / no file-system path
        {"C:\\", "C:\\"},                                   // drive root keeps its one backslash
        {"D:\\Apps\\Helan", "D:\\Apps\\Helan\\"},
        {"\\\\server\\share\\dir", "\\\\server\\share\\dir\\"},  // network path keeps "\\"
        {"\\\\server\\share\\\\dir", "\\\\server\\share\\dir\\"},
        {"C:\\dir\\\\", kDefaultInstallFolder},            // ends in two backslashes
        {"C:\\dir\\\\\\", kDefaultInstallFolder},
        {"x", kDefaultInstallFolder},                       // a single byte
        {"C:\\a\\\\b", "C:\\a\\b\\"},                       // a run of 2 keeps 1
        {"C:\\a\\\\\\b", "C:\\a\\\\b\\"},                   // a run of 3 keeps 2
        {"C:\\a\\\\\\\\\\b", "C:\\a\\\\\\b\\"},             // a run of 5 keeps 3
        {"C:\\淺", "C:\\淺\\"},                             // trail byte 5C is neither split nor altered
        {"C:\\乗\\淺\\x", "C:\\乗\\淺\\x\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        RecordingBox box(c.chosen);
        install::NormaliseChosenFolder(box);
        EXPECT_EQ(box.Read(), c.want);
    }
}

TEST(NormaliseChosenFolder, EveryStepWorksOnWhatTheBoxReturns) {
    // A box that keeps only its first 8 bytes, as a box with a limit would:
    // the steps must go on from what it kept, not from what they wrote.
    class ShortBox : public install::FolderBox {
    public:
        std::string Read() override { return content; }
        void Write(const std::string& c) override { content = c.substr(0, 8); }
        std::string content = "D:\\abcdef\\\\";
    } box;
    install::NormaliseChosenFolder(box);
    // "D:\abcdef\\" ends in two backslashes -> default, cut to 8 bytes.
    EXPECT_EQ(box.Read(), "C:\\Progr");
}

TEST(CustomInstallFolder, AbsoluteFoldersOnly) {
    struct Case { const char* typed; std::optional<std::string> want; };
    const Case cases[] = {
        {"C:\\Program Files\\", std::string("C:\\Program Files\\")},
        {"C:\\Apps", std::string("C:\\Apps\\")},
        {"d:\\", std::string("d:\\")},
        {"C:\\禾岚\\淺", std::string("C:\\禾岚\\淺\\")},       // 淺 ends in 5C, yet no backslash
        {"C:\\淺\\", std::string("C:\\淺\\")},
        {"\\\\server\\share", std::string("\\\\server\\share\\")},
        {"\\\\server\\share\\dir\\", std::string("\\\\server\\share\\dir\\")},
        {"", nullopt},
        {"Apps", nullopt},
        {"Apps\\Helan\\", nullopt},
        {"C:", nullopt},
        {"C:Apps", nullopt},                                  // relative to drive C's current folder
        {"\\Apps", nullopt},                                  // relative to the current drive
        {"\\\\server", nullopt},
        {"\\\\server\\", nullopt},
        {"\\\\\\share", nullopt},
        {"1:\\x", nullopt},
        {"\\\\srv\x80\\share", std::string("\\\\srv\x80\\share\\")},  // 0x80 is no lead byte
        {"C:\\\x80\\", std::string("C:\\\x80\\")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(install::CustomInstallFolder(c.typed), c.want);
    }
}

TEST(RefusalOf, WhatWindowsRefusesBeforeAnythingIsMade) {
    using install::FolderRefusal;
    const std::string icon = "禾岚物流网.ico";  // 14 bytes
    // 245 + 14 = 259 bytes: fits with its zero; one more does not.
    const std::string fits = "C:\\" + std::string(241, 'a') + "\\";
    const std::string tooLong = "C:\\" + std::string(242, 'a') + "\\";
    std::string wide = "C:\\";
    for (int i = 0; i < 140; ++i) wide += "禾";
    wide += "\\";
    struct Case { std::string folder; FolderRefusal want; };
    const Case cases[] = {
        {"C:\\Program Files\\禾岚物流网\\", FolderRefusal::None},
        {"\\\\server\\share\\x\\", FolderRefusal::None},
        {"C:\\a\\\\b\\", FolderRefusal::None},            // doubled backslash: read as one
        {"C:\\.hidden\\", FolderRefusal::None},
        {"C:\\CONSOLE\\COM10\\LPT0\\NULL\\", FolderRefusal::None},
        {"C:\\x\\\x81|\\", FolderRefusal::None},          // "|" as a trail byte is part of a character
        {fits, FolderRefusal::None},
        {tooLong, FolderRefusal::TooLong},
        {"C:\\" + std::string(270, 'a') + "\\", FolderRefusal::TooLong},
        {wide, FolderRefusal::TooLong},                     // 140 x 禾 = 280 bytes
        {"C:\\a<b\\", FolderRefusal::ForbiddenCharacter},
        {"C:\\a>b\\", FolderRefusal::ForbiddenCharacter},
        {"C:\\a|b\\", FolderRefusal::ForbiddenCharacter},
        {"C:\\a\"b\\", FolderRefusal::ForbiddenCharacter},
        {"C:\\a?\\", FolderRefusal::ForbiddenCharacter},
        {"C:\\*\\", FolderRefusal::ForbiddenCharacter},
        {"C:\\a:b\\", FolderRefusal::ForbiddenCharacter},  // ":" only after the drive
        {"C:\\a\tb\\", FolderRefusal::ForbiddenCharacter},
        {"\\\\server\\share\\a:b\\", FolderRefusal::ForbiddenCharacter},
        {"C:\\CON\\", FolderRefusal::ReservedName},
        {"C:\\x\\nul\\", FolderRefusal::ReservedName},
        {"C:\\x\\Aux.txt\\", FolderRefusal::ReservedName},  // with an extension too
        {"C:\\x\\PRN .log\\", FolderRefusal::ReservedName},
        {"C:\\COM1\\", FolderRefusal::ReservedName},
        {"C:\\com9\\y\\", FolderRefusal::ReservedName},
        {"C:\\LPT1\\", FolderRefusal::ReservedName},
        {"C:\\lpt9.x\\", FolderRefusal::ReservedName},
        {"C:\\a \\", FolderRefusal::ReservedName},         // ends in a space
        {"C:\\a.\\", FolderRefusal::ReservedName},         // ends in a dot
        {"C:\\a\\..\\", FolderRefusal::ReservedName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(install::RefusalOf(c.folder, icon), c.want);
    }
}

TEST(FoldersAlong, EveryFolderBelowTheRoot) {
    using V = std::vector<std::string>;
    struct Case { const char* folder; V want; };
    const Case cases[] = {
        {"C:\\a\\b\\", {"C:\\a", "C:\\a\\b"}},
        {"C:\\a\\b", {"C:\\a", "C:\\a\\b"}},
        {"C:\\", {}},
        {"C:\\a\\\\b\\", {"C:\\a", "C:\\a\\\\b"}},
        {"C:\\淺\\乗\\", {"C:\\淺", "C:\\淺\\乗"}},            // trail byte 5C cuts nothing
        {"\\\\server\\share\\x\\y\\", {"\\\\server\\share\\x", "\\\\server\\share\\x\\y"}},
        {"\\\\server\\share\\", {}},
        {"x\\y\\", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(install::FoldersAlong(c.folder), c.want);
    }
}

TEST(IsAbsolutePath, DriveOrShare) {
    EXPECT_TRUE(install::IsAbsolutePath("C:\\B\\b.exe"));
    EXPECT_TRUE(install::IsAbsolutePath("\\\\srv\\share\\b.exe"));
    for (const char* relative : {"", "b.exe", "bin\\b.exe", "\\b.exe", "C:b.exe", "%X%\\b.exe", "\\\\srv", "\\\\srv\\"}) {
        SCOPED_TRACE(relative);
        EXPECT_FALSE(install::IsAbsolutePath(relative));
    }
}

}  // namespace
