// The installation record: written and read back, merged across
// installations, and read from damaged or hostile files without ever naming
// a place the program could not have made.
#include "listing/install_record.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using install::InstallRecord;
using install::ParseRecord;
using install::RecordedShortcut;
using install::RecordProblems;
using install::RecordScope;

const std::wstring kBrowser = L"C:\\Program Files\\Mozilla Firefox\\firefox.exe";
const std::wstring kSite = L"http://www.helan.example/";
const std::wstring kPortal = L"http://cloud.helan.example/HelanUser/Login";

InstallRecord CustomInstallation() {
    InstallRecord r;
    r.scope = RecordScope::CurrentUser;
    r.installFolder = L"D:\\Apps\\禾岚物流网\\";
    r.createdFolders = {L"D:\\Apps\\", L"D:\\Apps\\禾岚物流网\\"};
    r.madeFolders = {{L"D:\\Apps\\", L"1A2B3C4D-1F"}, {L"D:\\Apps\\禾岚物流网\\", L"1A2B3C4D-20"}};
    r.iconFiles = {L"D:\\Apps\\禾岚物流网\\禾岚物流网.ico"};
    r.shortcuts = {{L"C:\\Users\\u\\Desktop\\禾岚物流网.lnk", kBrowser, kSite},
                   {L"C:\\Users\\u\\Desktop\\禾岚物流云管理.lnk", kBrowser, kPortal}};
    r.installerCopy = L"C:\\Windows\\禾岚物流网\\Uninstall\\S-1-5-21-1-2-3-1001\\HelanSetup.exe";
    return r;
}

std::wstring Text(const InstallRecord& r) { return install::RecordText(r); }

TEST(InstallRecord, WrittenIsReadBackExactlyThroughTheFile) {
    InstallRecord all = CustomInstallation();
    all.scope = RecordScope::AllUsers;
    all.createdFolders.push_back(L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\禾岚物流网\\");
    // A character outside the basic plane, whose UTF-16 form is a pair.
    all.shortcuts.push_back({L"C:\\Users\\Public\\Desktop\\𠀋\\禾岚物流网.lnk", L"C:\\𠀋\\b.exe", kSite});
    for (const InstallRecord& record : {CustomInstallation(), all, InstallRecord{}}) {
        std::string bytes = install::RecordFileBytes(Text(record));
        ASSERT_EQ(bytes.substr(0, 2), "\xFF\xFE");
        std::optional<std::wstring> text = install::RecordFileText(bytes);
        ASSERT_TRUE(text);
        RecordProblems problems;
        std::optional<InstallRecord> read = ParseRecord(*text, &problems);
        ASSERT_TRUE(read) << "not read back";
        EXPECT_TRUE(*read == record);
        EXPECT_EQ(problems.droppedLines, 0);
        EXPECT_EQ(problems.unknownLines, 0);
    }
    // UTF-16LE, CRLF: what Notepad shows as it is.
    std::string bytes = install::RecordFileBytes(L"A\r\n禾");
    EXPECT_EQ(bytes, std::string("\xFF\xFE" "A\0\r\0\n\0\xBE\x79", 10));
    std::optional<std::wstring> pair = install::RecordFileText(std::string("\xFF\xFE\x40\xD8\x0B\xDC", 6));
    ASSERT_TRUE(pair);
    EXPECT_EQ(install::RecordFileBytes(*pair), std::string("\xFF\xFE\x40\xD8\x0B\xDC", 6));
}

// Cut anywhere short of its last line end, a record is no record: a part
// of one would leave what the lost lines named behind without a word.
TEST(InstallRecord, EveryTruncationIsNoRecord) {
    const std::wstring text = Text(CustomInstallation());
    ASSERT_TRUE(ParseRecord(text));
    for (size_t length = 0; length < text.size(); ++length) {
        SCOPED_TRACE("cut to " + std::to_string(length) + " of " + std::to_string(text.size()));
        EXPECT_FALSE(ParseRecord(text.substr(0, length)));
    }
    const std::string bytes = install::RecordFileBytes(text);
    EXPECT_FALSE(install::RecordFileText(bytes.substr(0, bytes.size() - 1))) << "an odd byte count";
    EXPECT_FALSE(install::RecordFileText(bytes.substr(2))) << "no byte-order mark";
    EXPECT_FALSE(install::RecordFileText(std::string("\xFE\xFF", 2) + bytes.substr(2))) << "big-endian mark";
    EXPECT_FALSE(install::RecordFileText(std::string(install::kMaxRecordBytes + 2, 'x').replace(0, 2, "\xFF\xFE")));
}

// A hostile or damaged line is dropped alone; what stays names only places
// this program writes.
TEST(InstallRecord, HostileLinesAreDropped) {
    struct Case {
        std::wstring line;
        bool unknown;  // passed over as a later version's key, not dropped
    };
    const Case cases[] = {
        {L"Folder=C:\\", false},
        {L"Folder=C:\\Windows", false},  // a folder is written with its final "\"
        {L"Folder=\\\\server\\share\\x\\", false},
        {L"Folder=\\\\?\\C:\\Windows\\", false},
        {L"Folder=\\\\.\\C:\\", false},
        {L"Folder=C:\\Users\\u\\..\\..\\Windows\\", false},
        {L"Folder=Windows\\", false},
        {L"Folder=C:\\NUL\\", false},
        {L"Folder=", false},
        {L"Icon=C:\\Windows\\System32\\kernel32.dll", false},
        {L"Icon=\\\\server\\share\\禾岚物流网.ico", false},
        {L"Icon=C:\\Windows\\禾岚物流网\\", false},
        {L"Shortcut=C:\\Users\\u\\Desktop\\notes.txt\tC:\\b.exe\thttp://x/", false},
        {L"Shortcut=C:\\Users\\u\\Desktop\\禾岚物流网.lnk\tC:\\b.exe", false},
        {L"Shortcut=C:\\Users\\u\\Desktop\\禾岚物流网.lnk\t\thttp://x/", false},
        {L"Shortcut=C:\\Users\\u\\Desktop\\禾岚物流网.lnk\tC:\\b.exe\t", false},
        {L"Shortcut=C:\\Users\\u\\Desktop\\禾岚物流网.lnk\tC:\\b.exe\thttp://x/\textra", false},
        {L"Shortcut=\\\\server\\d\\禾岚物流网.lnk\tC:\\b.exe\thttp://x/", false},
        {L"Copy=C:\\Windows\\System32\\cmd.exe", false},
        {L"Copy=\\\\server\\share\\HelanSetup.exe", false},
        {L"InstallFolder=C:\\Windows\\禾岚物流网", false},
        {L"Scope=Everyone", false},
        {L"Scope=", false},
        {L"Folder=C:\\" + std::wstring(40000, L'x') + L"\\", false},
        {L"Made=D:\\Apps\\", false},  // no identity
        {L"Made=D:\\Apps\\\t", false},
        {L"Made=D:\\Apps\t1A2B3C4D-1F", false},  // no final "\\"
        {L"Made=D:\\Apps\\\t1a2b3c4d-1f", false},  // written upper case
        {L"Made=D:\\Apps\\\t1A2B3C4D1F", false},
        {L"Made=D:\\Apps\\\t-1F", false},
        {L"Made=D:\\Apps\\\t1A-2B-3C", false},
        {L"Made=D:\\Apps\\\t1A2B3C4D-1F\tx", false},
        {L"Made=\\\\server\\share\\\t1A2B3C4D-1F", false},
        {L"Made=D:\\Apps\\\t" + std::wstring(40, L'A') + L"-1", false},
        {L"Later=C:\\Windows\\", true},
        {L"no equals sign", true},
        {L"=C:\\Windows\\", true},
        {L"folder=C:\\Windows\\", true},  // keys are exact
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "line of " << c.line.size() << " units: "
                                        << std::string(c.line.begin(), c.line.begin() + std::min<size_t>(40, c.line.size())));
        std::wstring text = Text(CustomInstallation());
        text.insert(text.find(L"End\r\n"), c.line + L"\r\n");
        RecordProblems problems;
        std::optional<InstallRecord> read = ParseRecord(text, &problems);
        ASSERT_TRUE(read);
        EXPECT_TRUE(*read == CustomInstallation()) << "the line changed the record";
        EXPECT_EQ(problems.droppedLines, c.unknown ? 0 : 1);
        EXPECT_EQ(problems.unknownLines, c.unknown ? 1 : 0);
    }
}

// Removal takes a folder as one an installation made only when the record
// lists it as created with the identity it had then, and it has that
// identity now. A folder that stood there before has its own; a line with
// no identity (an earlier version's, or one added by hand) proves nothing.
TEST(InstallRecord, AFolderIsMadeByTheInstallationOnlyWithItsIdentity) {
    InstallRecord r = CustomInstallation();
    // C:\Tools\ holds the install folder and is listed, but no identity
    // was recorded for it: it stood there before.
    r.createdFolders.push_back(L"C:\\Tools\\");
    r.createdFolders.push_back(L"C:\\Tools\\Mine\\");
    r.madeFolders.push_back({L"C:\\Tools\\Mine\\", L"1A2B3C4D-99"});
    // Recorded with an identity, not listed as created.
    r.madeFolders.push_back({L"C:\\Users\\u\\Documents\\Keep\\", L"1A2B3C4D-77"});
    struct Case {
        const char* what;
        std::wstring folder;
        std::wstring identityNow;
        bool made;
    };
    const Case cases[] = {
        {"made, and the same folder now", L"D:\\Apps\\", L"1A2B3C4D-1F", true},
        {"spelt in another case", L"d:\\apps\\禾岚物流网\\", L"1A2B3C4D-20", true},
        {"made, but another folder stands there now", L"D:\\Apps\\", L"1A2B3C4D-21", false},
        {"another volume", L"D:\\Apps\\", L"0000AAAA-1F", false},
        {"its identity cannot be read", L"D:\\Apps\\", L"", false},
        {"listed, but no identity: it stood there before", L"C:\\Tools\\", L"1A2B3C4D-1F", false},
        {"listed with an identity of another folder", L"C:\\Tools\\Mine\\", L"1A2B3C4D-98", false},
        {"an identity, but not listed as created", L"C:\\Users\\u\\Documents\\Keep\\", L"1A2B3C4D-77", false},
        {"named by no line", L"C:\\Users\\u\\Documents\\Empty\\", L"1A2B3C4D-1F", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(install::MadeByInstallation(r, c.folder, c.identityNow), c.made);
    }
    // Merged, a later installation's reading of a folder made again wins.
    InstallRecord later;
    later.createdFolders = {L"D:\\Apps\\"};
    later.madeFolders = {{L"D:\\Apps\\", L"1A2B3C4D-40"}};
    const InstallRecord merged = install::MergeRecords(CustomInstallation(), later);
    EXPECT_TRUE(install::MadeByInstallation(merged, L"D:\\Apps\\", L"1A2B3C4D-40"));
    EXPECT_FALSE(install::MadeByInstallation(merged, L"D:\\Apps\\", L"1A2B3C4D-1F"));
    EXPECT_TRUE(install::MadeByInstallation(merged, L"D:\\Apps\\禾岚物流网\\", L"1A2B3C4D-20"));
}

TEST(InstallRecord, NotARecord) {
    const std::wstring whole = Text(CustomInstallation());
    const std::wstring cases[] = {
        L"",
        L"End\r\n",
        L"HelanSetupRecord=2\r\nEnd\r\n",
        L"helansetuprecord=1\r\nEnd\r\n",
        L"\r\nHelanSetupRecord=1\r\nEnd\r\n",
        L"HelanSetupRecord=1\r\nFolder=D:\\Apps\\\r\n",
        L"HelanSetupRecord=1\r\nEnd",
        L"HelanSetupRecord=1\r\nEnd \r\n",
        std::wstring(1000, L'\n'),
    };
    for (const std::wstring& text : cases) {
        SCOPED_TRACE(testing::Message() << text.size() << " units");
        EXPECT_FALSE(ParseRecord(text));
    }
    // What follows the last line is not part of the record.
    std::optional<InstallRecord> read = ParseRecord(whole + L"Folder=C:\\Windows\\\r\n");
    ASSERT_TRUE(read);
    EXPECT_TRUE(*read == CustomInstallation());
    // LF alone, as an editor may save it, and blank lines read the same.
    std::wstring lf = whole;
    for (size_t p = lf.find(L"\r\n"); p != std::wstring::npos; p = lf.find(L"\r\n", p)) lf.replace(p, 2, L"\n\n");
    read = ParseRecord(lf);
    ASSERT_TRUE(read);
    EXPECT_TRUE(*read == CustomInstallation());
}

// What a record cannot hold is never written, so writing then reading
// gives what removal may act on.
TEST(InstallRecord, UnsoundValuesAreNotWritten) {
    InstallRecord r = CustomInstallation();
    r.createdFolders.push_back(L"\\\\server\\share\\");
    r.createdFolders.push_back(L"C:\\");
    r.iconFiles.push_back(L"C:\\Windows\\notepad.exe");
    r.shortcuts.push_back({L"C:\\x\\禾岚物流网.lnk", L"C:\\b.exe\tC:\\evil", kSite});
    r.installerCopy = L"C:\\Windows\\System32\\cmd.exe";
    std::optional<InstallRecord> read = ParseRecord(Text(r));
    ASSERT_TRUE(read);
    InstallRecord expected = CustomInstallation();
    expected.installerCopy.clear();
    EXPECT_TRUE(*read == expected);
}

TEST(InstallRecord, LaterInstallationsAddToTheRecord) {
    const InstallRecord first = CustomInstallation();
    // The second goes into the quick folder for every user, with the Start
    // menu and another browser; D:\Apps\ exists by then, so it made only
    // the Windows folder's product folder.
    InstallRecord second;
    second.scope = RecordScope::AllUsers;
    second.installFolder = L"C:\\Windows\\禾岚物流网\\";
    second.createdFolders = {L"C:\\Windows\\禾岚物流网\\", L"d:\\apps\\"};
    second.iconFiles = {L"C:\\Windows\\禾岚物流网\\禾岚物流网.ico"};
    const std::wstring chrome = L"C:\\Program Files\\Google\\Chrome\\Application\\chrome.exe";
    second.shortcuts = {{L"c:\\users\\U\\desktop\\禾岚物流网.lnk", chrome, kSite},
                        {L"C:\\Users\\Public\\Desktop\\禾岚物流网.lnk", chrome, kSite}};
    second.installerCopy = L"C:\\Windows\\禾岚物流网\\Uninstall\\AllUsers\\HelanSetup.exe";

    InstallRecord merged = install::MergeRecords(first, second);
    EXPECT_EQ(merged.scope, RecordScope::AllUsers);
    EXPECT_EQ(merged.installFolder, second.installFolder);
    EXPECT_EQ(merged.installerCopy, second.installerCopy);
    const std::vector<std::wstring> folders = {L"D:\\Apps\\", L"D:\\Apps\\禾岚物流网\\", L"C:\\Windows\\禾岚物流网\\"};
    EXPECT_EQ(merged.createdFolders, folders) << "a folder made earlier stays, each once";
    EXPECT_EQ(merged.iconFiles.size(), 2u);
    ASSERT_EQ(merged.shortcuts.size(), 3u);
    EXPECT_EQ(merged.shortcuts[0].target, chrome) << "a shortcut written again is recorded as written last";
    EXPECT_EQ(merged.shortcuts[1].target, kBrowser);
    EXPECT_EQ(merged.shortcuts[2].path, L"C:\\Users\\Public\\Desktop\\禾岚物流网.lnk");

    // For the current user after every user: every user's entry stays.
    InstallRecord back = install::MergeRecords(merged, first);
    EXPECT_EQ(back.scope, RecordScope::AllUsers);
    EXPECT_EQ(back.createdFolders, folders);
    EXPECT_EQ(back.shortcuts[0].target, kBrowser);
    // Nothing new keeps the record as it was.
    EXPECT_TRUE(install::MergeRecords(first, InstallRecord{}) == first);
}

}  // namespace
