// Removal's decisions from the facts it reads: what counts as ours, which
// folders may go, and the order of the steps.
#include "removal/removal_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/verdict_names.h"

namespace {

using install::FolderReading;
using install::IconReading;
using install::Presence;
using install::RemovalStep;
using install::ShortcutReading;
using install::Verdict;

// Addresses are matched as whole text, so the final slash counts: the cases below refuse this same
// address with one space added.
const std::wstring kSite = L"http://www.helan.example/";
const std::wstring kPortal = L"http://cloud.helan.example/HelanUser/Login";
// The order pairs addresses with shortcut names: the first belongs to the five-character name, the
// second to the seven-character one. Swapping them would turn the site and portal cases of the
// found-shortcut test to NotOurs.
const install::OurAddresses kAddresses{kSite, kPortal};
// Folder texts here end in a separator, so a file name is appended directly.
const std::wstring kDesktop = L"C:\\Users\\u\\Desktop\\";
// A full path on a drive, ending in the product's icon name. Both properties matter, since
// JudgeIconFile and MayReadIcon look at the path as well as at what was read.
const std::wstring kIcon = L"C:\\Windows\\禾岚物流网\\禾岚物流网.ico";

// The reading of a shortcut that passes each check. Cases start from it and spoil a single fact
// where they can, so a changed verdict points to that fact. Only the arguments vary from call to
// call.
ShortcutReading Ours(const std::wstring& arguments) {
    ShortcutReading r;
    r.presence = Presence::File;
    r.loaded = true;
    // Stands for the outcome of comparing the shortcut's target with the record; the reading built
    // here holds no target path. The found-shortcut test sets it back to false.
    r.targetIsRecorded = true;
    r.arguments = arguments;
    r.iconFile = kIcon;
    r.iconIsProductIcon = true;
    return r;
}

// A record alone does not license a deletion. What is at the path now must be a loadable shortcut
// with the recorded target and exactly the recorded arguments, or it is left alone as NotOurs.
TEST(RemovalRules, RecordedShortcutGoesOnlyWhileItReadsBackAsWritten) {
    // In order: the shortcut's path, its target, its arguments. The arguments are the site
    // address, so even the portal's address, which is also the product's own, does not match this
    // record.
    const install::RecordedShortcut recorded{kDesktop + L"禾岚物流网.lnk", L"C:\\b\\browser.exe", kSite};
    struct Case {
        const char* what;
        ShortcutReading reading;
        Verdict verdict;
    };
    // The parameter is auto because each case passes a lambda of its own type. Each call changes a
    // fresh reading and returns it by value, so no case sees another's change.
    auto with = [](auto change) {
        ShortcutReading r = Ours(kSite);
        change(r);
        return r;
    };
    // Presence outranks the other facts: the "gone" and "a link" rows keep a matching target and
    // matching arguments, yet give Absent and Link. Something that is there but is no shortcut
    // file, such as a folder, gives NotOurs.
    const Case cases[] = {
        {"as written", Ours(kSite), Verdict::Remove},
        {"another target", with([](ShortcutReading& r) { r.targetIsRecorded = false; }), Verdict::NotOurs},
        {"other arguments", Ours(L"C:\\notes.txt"), Verdict::NotOurs},
        {"the portal's address", Ours(kPortal), Verdict::NotOurs},
        {"arguments with a space more", Ours(kSite + L" "), Verdict::NotOurs},
        {"no shortcut the shell loads", with([](ShortcutReading& r) { r.loaded = false; }), Verdict::NotOurs},
        // With a record the icon is not asked: the target and arguments decide.
        {"icon changed", with([](ShortcutReading& r) { r.iconIsProductIcon = false; }), Verdict::Remove},
        {"gone", with([](ShortcutReading& r) { r.presence = Presence::Missing; }), Verdict::Absent},
        {"a folder by that name", with([](ShortcutReading& r) { r.presence = Presence::Folder; }), Verdict::NotOurs},
        {"a link", with([](ShortcutReading& r) { r.presence = Presence::Link; }), Verdict::Link},
        {"cannot be read", with([](ShortcutReading& r) { r.presence = Presence::Unreadable; }), Verdict::Unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Verdicts are compared by name, so a failure prints words such as NotOurs instead of enum
        // numbers. EXPECT_STREQ is needed because the names are C strings: EXPECT_EQ would compare
        // pointers.
        EXPECT_STREQ(Name(install::JudgeRecordedShortcut(recorded, c.reading)), Name(c.verdict));
    }
    // A record naming a network path is never followed there, whatever the
    // caller read.
    EXPECT_STREQ(Name(install::JudgeRecordedShortcut({L"\\\\srv\\s\\禾岚物流网.lnk", recorded.target, kSite},
                                                     Ours(kSite))),
                 "NetworkOrDevice");
}

// Without a record (an earlier version installed): the name, the address
// the name stands for, and the product icon's bytes must all agree.
TEST(RemovalRules, FoundShortcutIsOursOnlyWithOurAddressAndIcon) {
    // The two file names that can be ours. Each stands for one address only, which is why the
    // site's name with the portal's address is refused.
    const std::wstring site = kDesktop + L"禾岚物流网.lnk", portal = kDesktop + L"禾岚物流云管理.lnk";
    struct Case {
        const char* what;
        std::wstring path;
        ShortcutReading reading;
        Verdict verdict;
    };
    // Takes the arguments as well as a change, since here they are judged against kAddresses and
    // not against a record. The change runs last, so it can override what was set before it.
    auto with = [](const std::wstring& arguments, auto change) {
        ShortcutReading r = Ours(arguments);
        r.targetIsRecorded = false;  // nothing is recorded
        change(r);
        return r;
    };
    // Leaves the reading as it is, for cases that differ only in path or arguments.
    auto same = [](ShortcutReading&) {};
    // Two forms of arguments pass: the bare address, or the FileProtocolHandler prefix with the
    // address directly after it and nothing behind. A matching icon is needed too, and
    // iconIsProductIcon alone is not enough: several refused rows leave it true while the icon's
    // path is on a server, behind a device prefix, relative or of another name.
    const Case cases[] = {
        {"site", site, with(kSite, same), Verdict::Remove},
        {"portal", portal, with(kPortal, same), Verdict::Remove},
        {"site's name, portal's address", site, with(kPortal, same), Verdict::NotOurs},
        {"every user's: the site handed to the shell", site, with(L"url.dll,FileProtocolHandler " + kSite, same),
         Verdict::Remove},
        {"every user's: the portal handed to the shell", portal, with(L"url.dll,FileProtocolHandler " + kPortal, same),
         Verdict::Remove},
        {"handed to the shell, the other address", site, with(L"url.dll,FileProtocolHandler " + kPortal, same),
         Verdict::NotOurs},
        {"handed to another entry point", site, with(L"url.dll,OpenURL " + kSite, same), Verdict::NotOurs},
        {"handed to the shell with more after it", site, with(L"url.dll,FileProtocolHandler " + kSite + L" x", same),
         Verdict::NotOurs},
        {"the hand-off alone", site, with(L"url.dll,FileProtocolHandler ", same), Verdict::NotOurs},
        {"notepad with C:\\notes.txt", site, with(L"C:\\notes.txt", same), Verdict::NotOurs},
        {"no arguments", site, with(L"", same), Verdict::NotOurs},
        {"a foreign icon file of our name", site,
         with(kSite, [](ShortcutReading& r) { r.iconFile = L"C:\\Other\\禾岚物流网.ico"; r.iconIsProductIcon = false; }),
         Verdict::NotOurs},
        {"an icon of another name", site,
         with(kSite, [](ShortcutReading& r) { r.iconFile = L"C:\\Other\\notes.ico"; }), Verdict::NotOurs},
        {"an icon on a server, even if said to match", site,
         with(kSite, [](ShortcutReading& r) { r.iconFile = L"\\\\srv\\s\\禾岚物流网.ico"; }), Verdict::NotOurs},
        {"an icon behind a device path", site,
         with(kSite, [](ShortcutReading& r) { r.iconFile = L"\\\\?\\C:\\x\\禾岚物流网.ico"; }), Verdict::NotOurs},
        {"a relative icon", site, with(kSite, [](ShortcutReading& r) { r.iconFile = L"禾岚物流网.ico"; }),
         Verdict::NotOurs},
        {"another file name", kDesktop + L"notes.lnk", with(kSite, same), Verdict::NotOurs},
        {"not loaded", site, with(kSite, [](ShortcutReading& r) { r.loaded = false; }), Verdict::NotOurs},
        {"gone", site, with(kSite, [](ShortcutReading& r) { r.presence = Presence::Missing; }), Verdict::Absent},
        {"unreadable", site, with(kSite, [](ShortcutReading& r) { r.presence = Presence::Unreadable; }),
         Verdict::Unreadable},
        {"on a server", L"\\\\srv\\d\\禾岚物流网.lnk", with(kSite, same), Verdict::NetworkOrDevice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_STREQ(Name(install::JudgeFoundShortcut(c.path, c.reading, kAddresses)), Name(c.verdict));
    }
    // A build without a portal address matches no empty arguments.
    EXPECT_STREQ(Name(install::JudgeFoundShortcut(portal, with(L"", same), {kSite, L""})), "NotOurs");
}

// An icon has no target or arguments to compare, so its path, its file name and whether its
// content matched decide. The second half covers MayReadIcon, which judges the path alone.
TEST(RemovalRules, IconFilesAndWhereTheyMayBeRead) {
    struct Case {
        std::wstring path;
        // Presence first, then whether the content matched: for the same path, File with true
        // gives Remove and File with false gives NotOurs.
        IconReading reading;
        Verdict verdict;
    };
    // A true match cannot rescue a bad path. The last three rows all read as a matching file, yet
    // give NotOurs for the other name, NetworkOrDevice for the server and Malformed for the path
    // with "..". A link is reported as Link even when its content matches.
    const Case cases[] = {
        {kIcon, {Presence::File, true}, Verdict::Remove},
        {kIcon, {Presence::File, false}, Verdict::NotOurs},
        {kIcon, {Presence::Missing, false}, Verdict::Absent},
        {kIcon, {Presence::Folder, false}, Verdict::NotOurs},
        {kIcon, {Presence::Link, true}, Verdict::Link},
        {kIcon, {Presence::Unreadable, false}, Verdict::Unreadable},
        {L"C:\\Windows\\禾岚物流网\\other.ico", {Presence::File, true}, Verdict::NotOurs},
        {L"\\\\srv\\s\\禾岚物流网.ico", {Presence::File, true}, Verdict::NetworkOrDevice},
        {L"C:\\a\\..\\禾岚物流网.ico", {Presence::File, true}, Verdict::Malformed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << Name(c.verdict) << " for a path of " << c.path.size() << " units");
        EXPECT_STREQ(Name(install::JudgeIconFile(c.path, c.reading)), Name(c.verdict));
    }
    EXPECT_TRUE(install::MayReadIcon(kIcon));
    // Neither the drive letter nor the extension has to match in case, and the folder does not
    // matter as long as the path starts at a drive.
    EXPECT_TRUE(install::MayReadIcon(L"d:\\x\\禾岚物流网.ICO"));
    // The name alone does not open the way: five of these carry the product's icon name and fail
    // by their form, as a share in either slash style, a pipe, a device prefix or a relative path.
    // win.ini is on a local drive but has the wrong name, and an empty path is refused too.
    for (const wchar_t* refused : {L"\\\\srv\\s\\禾岚物流网.ico", L"//srv/s/禾岚物流网.ico", L"\\\\.\\pipe\\禾岚物流网.ico",
                                   L"\\\\?\\C:\\禾岚物流网.ico", L"C:\\Windows\\win.ini", L"禾岚物流网.ico", L""})
        EXPECT_FALSE(install::MayReadIcon(refused)) << std::wstring(refused).size();
}

// A folder has to pass several independent checks: the form of its path, what is there now,
// whether it is a shell folder, whether it is ours and whether it is empty. Each row fails one of
// them, or two to show which verdict wins.
TEST(RemovalRules, FoldersGoOnlyWhenOursEmptyAndNoShellFolder) {
    // The reading that allows removal: a real folder, empty, no shell folder, and one that held
    // only our things. The cases change copies of it.
    FolderReading empty{Presence::Folder, true, false, true};
    auto with = [&empty](auto change) {
        FolderReading r = empty;
        change(r);
        return r;
    };
    struct Case {
        const char* what;
        std::wstring path;
        // haveRecord says whether there is a record at all, recorded whether it lists this folder.
        // With a record, only the list counts: "existed before" gives NotOurs although
        // heldOnlyOurs is true. Without one, recorded stays false and heldOnlyOurs takes its
        // place.
        bool haveRecord, recorded;
        FolderReading reading;
        Verdict verdict;
    };
    const std::wstring tools = L"C:\\Tools\\";
    // Where two reasons apply, the order shows. Documents is both a shell folder and full, and
    // gives ShellFolder, not NotEmpty. A drive root, share, device or ".." path is refused even
    // when it is recorded and the reading is perfect.
    const Case cases[] = {
        {"recorded, empty", tools, true, true, empty, Verdict::Remove},
        // C:\Tools existed before the installation: not recorded as made.
        {"existed before", tools, true, false, empty, Verdict::NotOurs},
        {"recorded, holds a file", tools, true, true, with([](FolderReading& r) { r.empty = false; }),
         Verdict::NotEmpty},
        {"recorded, but a shell folder", L"C:\\Users\\u\\Desktop\\", true, true,
         with([](FolderReading& r) { r.shellFolder = true; }), Verdict::ShellFolder},
        {"a shell folder holding files", L"C:\\Users\\u\\Documents\\", true, true,
         with([](FolderReading& r) { r.shellFolder = true; r.empty = false; }), Verdict::ShellFolder},
        {"recorded, now a link", tools, true, true, with([](FolderReading& r) { r.presence = Presence::Link; }),
         Verdict::Link},
        {"recorded, gone", tools, true, true, with([](FolderReading& r) { r.presence = Presence::Missing; }),
         Verdict::Absent},
        {"recorded, now a file", tools, true, true, with([](FolderReading& r) { r.presence = Presence::File; }),
         Verdict::NotOurs},
        {"recorded, unreadable", tools, true, true,
         with([](FolderReading& r) { r.presence = Presence::Unreadable; }), Verdict::Unreadable},
        {"drive root, even recorded and empty", L"C:\\", true, true, empty, Verdict::DriveRoot},
        {"a share", L"\\\\srv\\share\\", true, true, empty, Verdict::NetworkOrDevice},
        {"a share by ?\\UNC", L"\\\\?\\UNC\\srv\\share\\x\\", true, true, empty, Verdict::NetworkOrDevice},
        {"a device", L"\\\\.\\C:\\x\\", true, true, empty, Verdict::NetworkOrDevice},
        {"another spelling with ..", L"C:\\Users\\u\\nothing\\..\\Desktop\\", true, true, empty, Verdict::Malformed},
        {"relative", L"Tools\\", true, true, empty, Verdict::Malformed},
        // Without a record: only a folder that held nothing but our things.
        {"no record, held only our icon", tools, false, false, empty, Verdict::Remove},
        {"no record, held more", tools, false, false, with([](FolderReading& r) { r.heldOnlyOurs = false; }),
         Verdict::NotOurs},
        {"no record, held only ours, not empty now", tools, false, false,
         with([](FolderReading& r) { r.empty = false; }), Verdict::NotEmpty},
        {"no record, shell folder", L"C:\\Users\\u\\Downloads\\", false, false,
         with([](FolderReading& r) { r.shellFolder = true; }), Verdict::ShellFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_STREQ(Name(install::JudgeFolder(c.path, c.haveRecord, c.recorded, c.reading)), Name(c.verdict));
    }
}

// A path with each character past ASCII shown as "#".
std::string Shown(const std::wstring& path) {
    std::string text;
    // One "#" for each wchar_t keeps the length visible: the site's shortcut becomes "#####.lnk"
    // and the portal's "#######.lnk", so the expected texts below stay plain ASCII and still tell
    // the two apart.
    for (wchar_t c : path) text += c < 0x80 ? static_cast<char>(c) : '#';
    return text + "\n";
}

std::string Steps(const std::vector<RemovalStep>& steps) {
    std::string text;
    for (const RemovalStep& s : steps)
        text += (s.kind == RemovalStep::Kind::Shortcut ? "S:" : s.kind == RemovalStep::Kind::IconFile ? "I:" : "F:") +
                Shown(s.path);
    return text;
}

// A folder is removed only when it is empty, so the files in it and the folders below it must have
// their turn first. The three plans and lists checked here need no disk: they are worked out from
// paths.
TEST(RemovalRules, StepsEmptyEachFolderBeforeItIsLookedAt) {
    install::InstallRecord record;
    record.createdFolders = {L"D:\\A\\", L"D:\\A\\B\\", L"C:\\P\\", L"D:\\A\\B\\C\\", L"\\\\srv\\s\\x\\"};
    record.iconFiles = {L"D:\\A\\B\\C\\禾岚物流网.ico"};
    // Planning uses the path only: the arguments "x" match no address, and the step is still
    // listed. Whether the shortcut may go is for JudgeRecordedShortcut to say.
    record.shortcuts = {{L"C:\\D\\禾岚物流网.lnk", L"C:\\b.exe", L"x"}};
    EXPECT_EQ(Steps(install::PlanFromRecord(record)),
              "S:C:\\D\\#####.lnk\n"
              "I:D:\\A\\B\\C\\#####.ico\n"
              "F:D:\\A\\B\\C\\\n"
              "F:D:\\A\\B\\\n"
              "F:D:\\A\\\n"
              "F:C:\\P\\\n");

    std::string looked;
    // The first list is desktops, searched directly; the second is programs folders, searched in
    // the product's subfolder. Two names in each of the two local places give four paths, and the
    // desktop on a server gives none.
    for (const std::wstring& path : install::ShortcutsToLookFor({L"C:\\U\\Desktop\\", L"\\\\srv\\d\\"}, {L"C:\\P\\"}))
        looked += Shown(path);
    EXPECT_EQ(looked,
              "C:\\U\\Desktop\\#####.lnk\n"
              "C:\\U\\Desktop\\#######.lnk\n"
              "C:\\P\\#####\\#####.lnk\n"
              "C:\\P\\#####\\#######.lnk\n");
    EXPECT_EQ(Steps(install::PlanWithoutRecord(
                  {L"C:\\P\\"}, {L"C:\\W\\Q\\", L"c:\\w\\q\\", L"\\\\srv\\s\\", L"C:\\", L"D:\\X\\Y\\"})),
              "I:C:\\W\\Q\\#####.ico\n"
              "I:D:\\X\\Y\\#####.ico\n"
              "F:C:\\P\\#####\\\n"
              "F:C:\\W\\Q\\\n"
              "F:D:\\X\\Y\\\n");
}

// The copy's own folder, then the two above it, and only for a folder
// shaped as CopyFolderFor makes it: removal deletes these by name.
TEST(RemovalRules, CopyFoldersAreTheCopysOwnAndTheTwoAboveIt) {
    using V = std::vector<std::wstring>;
    const std::wstring product = L"C:\\Windows\\禾岚物流网\\";
    // An empty want means the folder is refused outright, with no partial list. Otherwise the
    // folders run from the innermost outwards, so each can be emptied before the one above it is
    // tried.
    struct Case { const char* what; std::wstring folder; V want; };
    // The shape is read from the end: a final separator, any of the copy folders used here, then
    // Uninstall, then the product's folder. Names match in any case, but the result keeps the
    // spelling given, as in "uninstall". "Too short" has an Uninstall folder but no product folder
    // above it.
    const Case cases[] = {
        {"the user's", product + L"Uninstall\\S-1-5-21-1\\",
         {product + L"Uninstall\\S-1-5-21-1\\", product + L"Uninstall\\", product}},
        {"every user's, in other case", L"D:\\WIN\\禾岚物流网\\uninstall\\AllUsers\\",
         {L"D:\\WIN\\禾岚物流网\\uninstall\\AllUsers\\", L"D:\\WIN\\禾岚物流网\\uninstall\\",
          L"D:\\WIN\\禾岚物流网\\"}},
        {"the product's folder straight below a drive", L"C:\\禾岚物流网\\Uninstall\\AllUsers\\",
         {L"C:\\禾岚物流网\\Uninstall\\AllUsers\\", L"C:\\禾岚物流网\\Uninstall\\", L"C:\\禾岚物流网\\"}},
        {"no final separator", product + L"Uninstall\\AllUsers", {}},
        {"not below Uninstall", product + L"Other\\AllUsers\\", {}},
        {"not below the product's folder", L"C:\\Windows\\Other\\Uninstall\\AllUsers\\", {}},
        {"the Uninstall folder itself", product + L"Uninstall\\", {}},
        {"too short", L"C:\\Uninstall\\AllUsers\\", {}},
        {"a drive root", L"C:\\", {}},
        {"a network path", L"\\\\srv\\s\\禾岚物流网\\Uninstall\\AllUsers\\", {}},
        {"no folder", L"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Vector equality covers the order as well as the contents.
        EXPECT_EQ(install::CopyFoldersOf(c.folder), c.want);
    }
}

// A record's lines are checked against where installations put things: a
// tampered record cannot send removal into the Windows folder, to a folder
// that holds no place of the installation, or to a shortcut elsewhere.
TEST(RemovalRules, RecordLinesNameOnlyWhatAnInstallationCouldMake) {
    const std::wstring w = L"C:\\Windows\\";
    const std::wstring product = w + L"禾岚物流网\\";
    const std::wstring programs = L"C:\\Users\\u\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\";
    // The product's own subfolder of the programs folder: a shortcut is accepted here, but not one
    // level higher.
    const std::wstring menu = programs + L"禾岚物流网\\";
    // In order: the Windows folder, the desktops, the programs folders. Below the first only the
    // product's own folders are accepted, while the other two say where a shortcut may lie.
    const install::InstallPlaces places{w, {kDesktop, L"C:\\Users\\Public\\Desktop\\"}, {programs}};
    struct Case {
        std::wstring path;
        bool kept;
    };
    const Case folders[] = {
        {L"D:\\Apps\\", true},  // made above the install folder
        {L"D:\\Apps\\禾岚物流网\\", true},
        {L"d:\\apps\\禾岚物流网\\", true},
        {L"E:\\Old\\", true},  // an earlier installation's, named by its icon
        {product, true},
        {product + L"Uninstall\\", true},
        {product + L"Uninstall\\S-1-5-21-1\\", true},
        {menu, true},
        {w, false},
        {L"C:\\Windows\\Logs\\", false},
        {L"c:\\WINDOWS\\Tasks\\", false},
        {L"C:\\Windows\\System32\\Tasks\\", false},
        {L"C:\\Windows\\System32\\spool\\PRINTERS\\", false},
        {L"C:\\Program Files\\Common Files\\Microsoft Shared\\TextConv\\", false},
        {L"C:\\Users\\u\\AppData\\Roaming\\Microsoft\\Windows\\Themes\\", false},
        {L"D:\\Apps\\Other\\", false},      // beside the install folder, not above it
        {L"D:\\Apps\\禾岚物流网\\x\\", false}, // inside it: an installation makes nothing there
        {L"D:\\App\\", false},              // a prefix of the text, not a parent
    };
    // All of these rows carry a product shortcut name, so the place alone decides. The file must
    // lie directly on a desktop or in the product's menu folder: a subfolder of the desktop is
    // already too deep.
    const Case shortcuts[] = {
        {kDesktop + L"禾岚物流网.lnk", true},
        {L"C:\\Users\\Public\\Desktop\\禾岚物流云管理.lnk", true},
        {menu + L"禾岚物流网.lnk", true},
        {L"C:\\Users\\u\\Documents\\禾岚物流网.lnk", false},
        {product + L"禾岚物流网.lnk", false},
        {programs + L"禾岚物流网.lnk", false},  // the programs folder itself, not the product's
        {kDesktop + L"sub\\禾岚物流网.lnk", false},
    };
    install::InstallRecord record;
    record.installFolder = L"D:\\Apps\\禾岚物流网\\";
    record.iconFiles = {L"D:\\Apps\\禾岚物流网\\禾岚物流网.ico", L"E:\\Old\\禾岚物流网.ico",
                        L"C:\\Windows\\Logs\\禾岚物流网.ico"};
    for (const Case& c : folders) record.createdFolders.push_back(c.path);
    for (const Case& c : shortcuts) record.shortcuts.push_back({c.path, L"C:\\b\\browser.exe", kSite});
    // Copied first, because KeepOnlyInstallPlaces trims the record in place; the checks at the end
    // need the untouched values.
    const install::InstallRecord before = record;

    // What is left in the record and what is returned must together account for each folder and
    // shortcut put in, so both sides are compared below.
    const std::vector<std::wstring> dropped = install::KeepOnlyInstallPlaces(record, places);

    std::string kept, wanted, droppedText, wantedDropped, droppedShortcuts;
    for (const std::wstring& folder : record.createdFolders) kept += Shown(folder);
    for (const install::RecordedShortcut& s : record.shortcuts) kept += Shown(s.path);
    for (const std::wstring& path : dropped) droppedText += Shown(path);
    // Kept: the folders, then the shortcuts; dropped: the shortcuts first.
    for (const Case& c : folders) (c.kept ? wanted : wantedDropped) += Shown(c.path);
    for (const Case& c : shortcuts) (c.kept ? wanted : droppedShortcuts) += Shown(c.path);
    // The loop over the folders has already filled wantedDropped, so the shortcuts are put in
    // front to match the order of the returned list.
    wantedDropped = droppedShortcuts + wantedDropped;
    EXPECT_EQ(kept, wanted);
    EXPECT_EQ(droppedText, wantedDropped);
    // An icon goes by its bytes wherever it lies; the rest of the record is as it was.
    EXPECT_EQ(record.iconFiles, before.iconFiles);
    EXPECT_EQ(record.installFolder, before.installFolder);

    // Without a Windows folder to compare with, only the other rules hold.
    install::InstallRecord noWindows;
    noWindows.installFolder = product;
    noWindows.createdFolders = {product, L"C:\\Windows\\Logs\\"};
    EXPECT_EQ(install::KeepOnlyInstallPlaces(noWindows, {L"", {}, {}}), std::vector<std::wstring>{L"C:\\Windows\\Logs\\"});
    EXPECT_EQ(noWindows.createdFolders, std::vector<std::wstring>{product});
}

}  // namespace

namespace {

using install::RemovedItem;
using install::RemovedKind;

// The one count: the total is the number of things gone, each kind is
// listed with its own number in a fixed order, kinds with none are left out.
TEST(RemovalRules, TheCountListsWhatWentByKind) {
    // One sample of each kind. Cases repeat them to get counts above one, and a repeated path
    // counts again each time, since the text counts items and not distinct paths.
    const RemovedItem shortcut{RemovedKind::Shortcut, L"C:\\Users\\u\\Desktop\\禾岚物流网.lnk"};
    const RemovedItem icon{RemovedKind::IconFile, L"C:\\Windows\\禾岚物流网\\禾岚物流网.ico"};
    const RemovedItem folder{RemovedKind::Folder, L"C:\\Windows\\禾岚物流网\\"};
    const RemovedItem entry{RemovedKind::Entry, L"HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\HelanSetup"};
    const RemovedItem copy{RemovedKind::InstallerCopy, L"C:\\Users\\u\\AppData\\Local\\禾岚物流网\\Uninstall\\HelanSetup.exe"};
    const RemovedItem record{RemovedKind::Record, L"C:\\Users\\u\\AppData\\Local\\禾岚物流网\\Uninstall\\HelanSetup-record.txt"};
    struct Case {
        const char* name;
        std::vector<RemovedItem> removed;
        // Changes the text only when nothing was removed: with no failures it says nothing was
        // found, with one it says 0 items were deleted. Where two shortcuts went and two things
        // failed, the text mentions only the two that went.
        size_t failed;
        std::wstring text;
    };
    // In the whole installation the nine items are shuffled and begin with the record, yet the
    // text runs shortcuts 2, icons 1, folders 3, entries 1, copies 1, record 1, which adds up to
    // the 9 at its head.
    const Case cases[] = {
        {"nothing there", {}, 0, L"没有找到需要删除的内容。"},
        {"nothing removed, one failure", {}, 1, L"已删除 0 项。"},
        {"a whole installation, in any order",
         {record, folder, shortcut, copy, entry, icon, shortcut, folder, folder},
         0,
         L"已删除 9 项：快捷方式 2 个、图标文件 1 个、文件夹 3 个、“应用和功能”中的条目 1 个、卸载程序副本 1 个、安装记录 1 个。"},
        {"only the shortcuts", {shortcut, shortcut}, 2, L"已删除 2 项：快捷方式 2 个。"},
        {"both entries and a copy", {entry, entry, copy}, 0, L"已删除 3 项：“应用和功能”中的条目 2 个、卸载程序副本 1 个。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(install::RemovedCountText(c.removed, c.failed), c.text);
    }
}

// KindOfCopyItem gets nothing but a path, so the last name in it must decide. It is compared whole
// and in any case: "helansetup-RECORD.txt" is the record, while "HelanSetup.exe.old" is not the
// copy and falls to Folder, like the paths that end in a separator.
TEST(RemovalRules, WhatTheCopysRemovalTookIsToldByName) {
    EXPECT_EQ(install::KindOfCopyItem(L"C:\\P\\禾岚物流网\\Uninstall\\HelanSetup.exe"), RemovedKind::InstallerCopy);
    EXPECT_EQ(install::KindOfCopyItem(L"C:\\P\\禾岚物流网\\Uninstall\\helansetup-RECORD.txt"), RemovedKind::Record);
    EXPECT_EQ(install::KindOfCopyItem(L"C:\\P\\禾岚物流网\\Uninstall\\"), RemovedKind::Folder);
    EXPECT_EQ(install::KindOfCopyItem(L"C:\\P\\禾岚物流网\\"), RemovedKind::Folder);
    EXPECT_EQ(install::KindOfCopyItem(L"C:\\P\\HelanSetup.exe.old"), RemovedKind::Folder);
}

// The question names the installations there are, and only those.
TEST(RemovalRules, TheQuestionNamesWhatIsInstalled) {
    struct Case {
        bool currentUser;
        bool allUsers;
        const wchar_t* named;
        // Texts that must not appear. A question naming an installation that is not there would
        // ask the user to agree to something that cannot happen.
        std::vector<const wchar_t*> absent;
    };
    // With both installed there is nothing to leave out, so the list is empty. With neither, the
    // question says that no record was found and does not mention the apps list, but it still asks
    // whether to go on.
    const Case cases[] = {
        {true, false, L"（当前用户的安装）", {L"所有用户"}},
        {false, true, L"（所有用户的安装）", {L"当前用户"}},
        {true, true, L"（当前用户的安装和所有用户的安装）", {}},
        {false, false, L"没有找到禾岚物流网的安装记录", {L"“应用和功能”"}},
    };
    for (const Case& c : cases) {
        // Labels the case by its two flags as digits, "10" being the current user only.
        SCOPED_TRACE(std::to_string(c.currentUser) + std::to_string(c.allUsers));
        const std::wstring question = install::RemovalQuestion(c.currentUser, c.allUsers);
        EXPECT_NE(question.find(c.named), std::wstring::npos);
        for (const wchar_t* absent : c.absent) EXPECT_EQ(question.find(absent), std::wstring::npos);
        // The last nine units are two line breaks of two units each and the five characters of the
        // closing question, so each variant must end with the same question in a paragraph of its
        // own.
        EXPECT_EQ(question.substr(question.size() - 9), L"\r\n\r\n是否继续？");
    }
}

}  // namespace
