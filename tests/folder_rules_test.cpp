// The folder chooser's normalising steps and the custom folder check, as
// tables over UTF-16 texts: names beyond the BMP, surrogates without their
// partner, and "淺" and "乗", whose GBK trail byte once passed for "\".
#include "product/paths.h"
#include "setup/folder_rules.h"

#include <gtest/gtest.h>

#include "tests/support/wide.h"

#include <string>
#include <vector>

namespace {

using product::kDefaultInstallFolder;
using std::nullopt;

// 𠨌 (U+20A0C) as its two units, and each alone: a native wchar_t has 32 bits.
#define PAIR L"\xD842\xDE0C"
#define HIGH L"\xD842"
#define LOW L"\xDE0C"

TEST(TextAfterLast, Cases) {
    struct Case { const wchar_t* text; const wchar_t* sep; std::optional<int> start; bool ignoreCase; const wchar_t* want; };
    const Case cases[] = {
        {L"C:\\Program Files\\", L"\\", nullopt, false, L"Program Files\\"},
        {L"C:\\", L"\\", nullopt, false, L""},           // the only separator is the last unit
        {L"abc", L"\\", nullopt, false, L""},
        {L"", L"\\", nullopt, false, L""},
        {L"C:\\a\\\\", L"\\", nullopt, false, L"\\"},    // two final backslashes give "\"
        {L"C:\\淺", L"\\", nullopt, false, L"淺"},
        {L"a\\b\\c", L"\\", 4, false, L"b\\c"},          // the part at or after start is kept
        {L"xSEPySepz", L"sep", nullopt, true, L"z"},
        {L"xSEPySepz", L"sep", nullopt, false, L""},
        {L"a::b::c", L"::", nullopt, false, L"c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.text));
        EXPECT_EQ(install::TextAfterLast(c.text, c.sep, c.start, c.ignoreCase), c.want);
    }
}

// A box that records every write, as the edit box would hold them.
class RecordingBox : public install::FolderBox {
public:
    explicit RecordingBox(std::wstring content) : content_(std::move(content)) {}
    std::wstring Read() override { return content_; }
    void Write(const std::wstring& content) override {
        content_ = content;
        writes.push_back(content);
    }
    std::vector<std::wstring> writes;

private:
    std::wstring content_;
};

TEST(NormaliseChosenFolder, WhatTheBoxHoldsAfterwards) {
    struct Case { const wchar_t* chosen; const wchar_t* want; };
    const Case cases[] = {
        {L"", product::kDefaultInstallFolder},                        // cancelled / no file-system path
        {L"C:\\", L"C:\\"},                                   // drive root keeps its one backslash
        {L"D:\\Apps\\Helan", L"D:\\Apps\\Helan\\"},
        {L"\\\\server\\share\\dir", L"\\\\server\\share\\dir\\"},  // network path keeps "\\"
        {L"\\\\server\\share\\\\dir", L"\\\\server\\share\\dir\\"},
        {L"C:\\dir\\\\", product::kDefaultInstallFolder},            // ends in two backslashes
        {L"C:\\dir\\\\\\", product::kDefaultInstallFolder},
        {L"x", product::kDefaultInstallFolder},                       // a single unit
        {L"C:\\a\\\\b", L"C:\\a\\b\\"},                       // a run of 2 keeps 1
        {L"C:\\a\\\\\\b", L"C:\\a\\\\b\\"},                   // a run of 3 keeps 2
        {L"C:\\a\\\\\\\\\\b", L"C:\\a\\\\\\b\\"},             // a run of 5 keeps 3
        {L"C:\\淺", L"C:\\淺\\"},
        {L"C:\\乗\\淺\\x", L"C:\\乗\\淺\\x\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.chosen));
        RecordingBox box(c.chosen);
        install::NormaliseChosenFolder(box);
        EXPECT_EQ(box.Read(), c.want);
    }
}

TEST(NormaliseChosenFolder, EveryStepWorksOnWhatTheBoxReturns) {
    // A box that keeps only its first 8 units, as a box with a limit would:
    // the steps must go on from what it kept, not from what they wrote.
    class ShortBox : public install::FolderBox {
    public:
        std::wstring Read() override { return content; }
        void Write(const std::wstring& c) override { content = c.substr(0, 8); }
        std::wstring content = L"D:\\abcdef\\\\";
    } box;
    install::NormaliseChosenFolder(box);
    // "D:\abcdef\\" ends in two backslashes -> default, cut to 8 units.
    EXPECT_EQ(box.Read(), L"C:\\Progr");
}

TEST(CustomInstallFolder, AbsoluteFoldersOnly) {
    struct Case { const wchar_t* typed; std::optional<std::wstring> want; };
    const Case cases[] = {
        {L"C:\\Program Files\\", std::wstring(L"C:\\Program Files\\")},
        {L"C:\\Apps", std::wstring(L"C:\\Apps\\")},
        {L"d:\\", std::wstring(L"d:\\")},
        {L"C:\\禾岚\\淺", std::wstring(L"C:\\禾岚\\淺\\")},
        {L"C:\\淺\\", std::wstring(L"C:\\淺\\")},
        {L"\\\\server\\share", std::wstring(L"\\\\server\\share\\")},
        {L"\\\\server\\share\\dir\\", std::wstring(L"\\\\server\\share\\dir\\")},
        {L"", nullopt},
        {L"Apps", nullopt},
        {L"Apps\\Helan\\", nullopt},
        {L"C:", nullopt},
        {L"C:Apps", nullopt},                                  // relative to drive C's current folder
        {L"\\Apps", nullopt},                                  // relative to the current drive
        {L"\\\\server", nullopt},
        {L"\\\\server\\", nullopt},
        {L"\\\\\\share", nullopt},
        {L"1:\\x", nullopt},
        {L"C:\\Jörg 䶮" PAIR, std::wstring(L"C:\\Jörg 䶮" PAIR L"\\")},
        {L"\\\\srv" PAIR L"\\share", std::wstring(L"\\\\srv" PAIR L"\\share\\")},
        {L"C:\\" HIGH, std::wstring(L"C:\\" HIGH L"\\")},
        {L"\xD842:\\x", nullopt},  // no drive letter
        // "/" separates folders as "\" does, wherever it stands.
        {L"C:\\fw/sl/x", std::wstring(L"C:\\fw\\sl\\x\\")},
        {L"C:/Apps/", std::wstring(L"C:\\Apps\\")},
        {L"//server/share", std::wstring(L"\\\\server\\share\\")},
        {L"/Apps", nullopt},
        {L"C:Apps/x", nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.typed));
        EXPECT_EQ(install::CustomInstallFolder(c.typed), c.want);
    }
}

TEST(RefusalOf, WhatWindowsRefusesBeforeAnythingIsMade) {
    using install::FolderRefusal;
    const std::wstring icon = L"禾岚物流网.ico";  // 9 units
    // 250 + 9 = 259 units: fits with its zero; one more does not.
    const std::wstring fits = L"C:\\" + std::wstring(246, L'a') + L"\\";
    const std::wstring tooLong = L"C:\\" + std::wstring(247, L'a') + L"\\";
    // A character beyond the BMP counts two.
    const std::wstring fitsRare = L"C:\\" + std::wstring(244, L'a') + PAIR L"\\";
    const std::wstring tooLongRare = L"C:\\" + std::wstring(245, L'a') + PAIR L"\\";
    std::wstring wide = L"C:\\";
    for (int i = 0; i < 140; ++i) wide += PAIR;
    wide += L"\\";
    struct Case { std::wstring folder; FolderRefusal want; };
    const Case cases[] = {
        {L"C:\\Program Files\\禾岚物流网\\", FolderRefusal::None},
        {L"\\\\server\\share\\x\\", FolderRefusal::None},
        {L"C:\\a\\\\b\\", FolderRefusal::None},            // doubled backslash: read as one
        {L"C:\\.hidden\\", FolderRefusal::None},
        {L"C:\\CONSOLE\\COM10\\NULL\\", FolderRefusal::None},
        {L"C:\\x\\" HIGH L"\\" LOW L"\\" PAIR L"\\", FolderRefusal::None},  // Windows takes any surrogate
        {L"C:\\Jörg 䶮" PAIR L"\\", FolderRefusal::None},
        {fits, FolderRefusal::None},
        {tooLong, FolderRefusal::TooLong},
        {fitsRare, FolderRefusal::None},
        {tooLongRare, FolderRefusal::TooLong},
        {L"C:\\" + std::wstring(270, L'a') + L"\\", FolderRefusal::TooLong},
        {wide, FolderRefusal::TooLong},                     // 140 x 𠨌 = 280 units
        {L"C:\\a<b\\", FolderRefusal::ForbiddenCharacter},
        {L"C:\\a>b\\", FolderRefusal::ForbiddenCharacter},
        {L"C:\\a|b\\", FolderRefusal::ForbiddenCharacter},
        {L"C:\\a\"b\\", FolderRefusal::ForbiddenCharacter},
        {L"C:\\a?\\", FolderRefusal::ForbiddenCharacter},
        {L"C:\\*\\", FolderRefusal::ForbiddenCharacter},
        {L"C:\\a:b\\", FolderRefusal::ForbiddenCharacter},  // ":" only after the drive
        {L"C:\\a\tb\\", FolderRefusal::ForbiddenCharacter},
        {L"\\\\server\\share\\a:b\\", FolderRefusal::ForbiddenCharacter},
        {L"C:\\CON\\", FolderRefusal::ReservedName},
        {L"C:\\x\\nul\\", FolderRefusal::ReservedName},
        {L"C:\\x\\Aux.txt\\", FolderRefusal::ReservedName},  // with an extension too
        {L"C:\\x\\PRN .log\\", FolderRefusal::ReservedName},
        {L"C:\\COM1\\", FolderRefusal::ReservedName},
        {L"C:\\com9\\y\\", FolderRefusal::ReservedName},
        {L"C:\\LPT1\\", FolderRefusal::ReservedName},
        {L"C:\\lpt9.x\\", FolderRefusal::ReservedName},
        // Windows opens a device for these too, as removal and the writer know.
        {L"C:\\LPT0\\", FolderRefusal::ReservedName},
        {L"C:\\COM0\\", FolderRefusal::ReservedName},
        {L"C:\\CONIN$\\", FolderRefusal::ReservedName},
        {L"C:\\COM\x00B9\\", FolderRefusal::ReservedName},
        {L"C:\\a \\", FolderRefusal::ReservedName},         // ends in a space
        {L"C:\\a.\\", FolderRefusal::ReservedName},         // ends in a dot
        {L"C:\\a\\..\\", FolderRefusal::ReservedName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.folder));
        EXPECT_EQ(install::RefusalOf(c.folder, icon), c.want);
    }
}

TEST(FoldersAlong, EveryFolderBelowTheRoot) {
    using V = std::vector<std::wstring>;
    struct Case { const wchar_t* folder; V want; };
    const Case cases[] = {
        {L"C:\\a\\b\\", {L"C:\\a", L"C:\\a\\b"}},
        {L"C:\\a\\b", {L"C:\\a", L"C:\\a\\b"}},
        {L"C:\\", {}},
        {L"C:\\a\\\\b\\", {L"C:\\a", L"C:\\a\\\\b"}},
        {L"C:\\淺\\乗\\", {L"C:\\淺", L"C:\\淺\\乗"}},
        {L"\\\\server\\share\\x\\y\\", {L"\\\\server\\share\\x", L"\\\\server\\share\\x\\y"}},
        {L"\\\\server\\share\\", {}},
        {L"x\\y\\", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.folder));
        EXPECT_EQ(paths::FoldersAlong(c.folder), c.want);
    }
}

TEST(IsAbsolutePath, DriveOrShare) {
    EXPECT_TRUE(paths::IsAbsolutePath(L"C:\\B\\b.exe"));
    EXPECT_TRUE(paths::IsAbsolutePath(L"\\\\srv\\share\\b.exe"));
    for (const wchar_t* relative : {L"", L"b.exe", L"bin\\b.exe", L"\\b.exe", L"C:b.exe", L"%X%\\b.exe", L"\\\\srv", L"\\\\srv\\"}) {
        SCOPED_TRACE(Narrow(relative));
        EXPECT_FALSE(paths::IsAbsolutePath(relative));
    }
}

}  // namespace
