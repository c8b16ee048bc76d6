// The values of the program's entry in Apps & features.
#include "listing/uninstall_entry.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using install::EntryFacts;
using install::EntryValue;

// Sound baseline facts for the tests below. It returns a fresh copy on each call, so a case can
// change one field without affecting the next case. With the other fields valid, a changed result
// comes from that one change.
EntryFacts Quick() {
    EntryFacts f;
    f.productVersion = L"1.0.0.0";
    f.iconFile = L"C:\\Windows\\禾岚物流网\\禾岚物流网.ico";
    f.installFolder = L"C:\\Windows\\禾岚物流网\\";
    // A leap day, so changing the year alone can make the date invalid: 2023 and 1900 have no 29
    // February, while 2000 does.
    f.year = 2024, f.month = 2, f.day = 29;
    f.installedBytes = 26622 + 1536000;
    f.siteAddress = L"http://www.helan.example/";
    f.installerCopy = L"C:\\Windows\\禾岚物流网\\Uninstall\\AllUsers\\HelanSetup.exe";
    return f;
}

// "name=text" or "name=#number" for each value, keyed by name.
std::map<std::wstring, std::wstring> Shown(const std::vector<EntryValue>& values) {
    // Flattens the list into a map, so the tests compare content and not the order in which the
    // values were produced.
    std::map<std::wstring, std::wstring> shown;
    for (const EntryValue& v : values) {
        // Checked before the assignment, because operator[] would overwrite a repeated name and
        // hide the duplicate.
        EXPECT_EQ(shown.count(v.name), 0u) << "written twice";
        // The mark keeps the two types apart: the number 1 shows as "#1" and the text "1" as "1",
        // so a value of the wrong type fails the comparison.
        shown[v.name] = v.type == EntryValue::Type::Number ? L"#" + std::to_wstring(v.number) : v.text;
    }
    return shown;
}

TEST(UninstallEntry, ValuesOfAQuickInstallation) {
    std::optional<std::vector<EntryValue>> values = install::UninstallEntryValues(Quick());
    ASSERT_TRUE(values);
    const std::wstring copy = L"\"C:\\Windows\\禾岚物流网\\Uninstall\\AllUsers\\HelanSetup.exe\"";
    const std::map<std::wstring, std::wstring> expected = {
        {L"DisplayName", L"禾岚物流网"},
        {L"DisplayVersion", L"1.0.0.0"},
        {L"Publisher", L"禾岚物流网"},  // the version block names no company
        {L"DisplayIcon", L"C:\\Windows\\禾岚物流网\\禾岚物流网.ico"},
        {L"InstallLocation", L"C:\\Windows\\禾岚物流网\\"},
        {L"InstallDate", L"20240229"},
        {L"EstimatedSize", L"#1526"},  // 1,562,622 bytes: 1525.998 KiB, rounded up
        {L"URLInfoAbout", L"http://www.helan.example/"},
        {L"UninstallString", copy + L" /UNINSTALL"},
        {L"QuietUninstallString", copy + L" /UNINSTALL /S"},
        {L"NoModify", L"#1"},
        {L"NoRepair", L"#1"},
    };
    // Comparing whole maps also catches a value that is missing and one that nobody expected.
    EXPECT_EQ(Shown(*values), expected);
}

TEST(UninstallEntry, FactsShapeTheValues) {
    struct Case {
        const char* what;
        void (*change)(EntryFacts&);
        const wchar_t* name;
        const wchar_t* value;
    };
    // The size is counted in KiB, rounded up: 1 byte gives 1, 1024 bytes give 1 and 0 stays 0. The
    // largest 64-bit count would come to 2^54 KiB, so the expected number is the DWORD maximum.
    const Case cases[] = {
        {"a company in the version block", [](EntryFacts& f) { f.companyName = L"禾岚科技"; }, L"Publisher", L"禾岚科技"},
        {"exactly 1 KiB", [](EntryFacts& f) { f.installedBytes = 1024; }, L"EstimatedSize", L"#1"},
        {"one byte", [](EntryFacts& f) { f.installedBytes = 1; }, L"EstimatedSize", L"#1"},
        {"nothing", [](EntryFacts& f) { f.installedBytes = 0; }, L"EstimatedSize", L"#0"},
        {"beyond a DWORD", [](EntryFacts& f) { f.installedBytes = ~0ull; }, L"EstimatedSize", L"#4294967295"},
        {"single digits padded", [](EntryFacts& f) { f.year = 2025, f.month = 1, f.day = 5; }, L"InstallDate",
         L"20250105"},
        {"a custom folder with spaces", [](EntryFacts& f) { f.installerCopy = L"D:\\My Apps\\HelanSetup.exe"; },
         L"QuietUninstallString", L"\"D:\\My Apps\\HelanSetup.exe\" /UNINSTALL /S"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EntryFacts facts = Quick();
        c.change(facts);
        std::optional<std::vector<EntryValue>> values = install::UninstallEntryValues(facts);
        ASSERT_TRUE(values);
        // A name missing from the map yields an empty string here, which differs from the expected
        // texts and so fails the case.
        EXPECT_EQ(Shown(*values)[c.name], c.value);
    }
}

// No entry rather than one whose command line runs something else.
TEST(UninstallEntry, NoEntryFromUnsoundFacts) {
    struct Case {
        const char* what;
        void (*change)(EntryFacts&);
    };
    // Each change spoils one fact and leaves the rest of Quick() sound, so the refusal can be
    // traced to it. The year cases rely on the baseline's 29 February: 1900 is divisible by 100
    // but not by 400, hence a common year.
    const Case cases[] = {
        {"no copy", [](EntryFacts& f) { f.installerCopy.clear(); }},
        {"a quote in the copy's path", [](EntryFacts& f) { f.installerCopy = L"C:\\a\" /c calc \"\\HelanSetup.exe"; }},
        {"a copy on a server", [](EntryFacts& f) { f.installerCopy = L"\\\\srv\\s\\HelanSetup.exe"; }},
        {"a relative copy", [](EntryFacts& f) { f.installerCopy = L"HelanSetup.exe"; }},
        {"another program", [](EntryFacts& f) { f.installerCopy = L"C:\\Windows\\System32\\cmd.exe"; }},
        {"no version", [](EntryFacts& f) { f.productVersion.clear(); }},
        {"29 February of a common year", [](EntryFacts& f) { f.year = 2023; }},
        {"29 February 1900", [](EntryFacts& f) { f.year = 1900; }},
        {"month 13", [](EntryFacts& f) { f.month = 13; }},
        {"day 0", [](EntryFacts& f) { f.day = 0; }},
        {"31 April", [](EntryFacts& f) { f.month = 4, f.day = 31; }},
        {"year 10000", [](EntryFacts& f) { f.year = 10000; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EntryFacts facts = Quick();
        c.change(facts);
        EXPECT_FALSE(install::UninstallEntryValues(facts));
    }
    // The counterpart of the 1900 case: 2000 is divisible by 400, so the same day and month must
    // be accepted. It guards against a check that refuses century years altogether.
    EntryFacts leap = Quick();
    leap.year = 2000;
    EXPECT_TRUE(install::UninstallEntryValues(leap)) << "2000 was a leap year";
}

}  // namespace
