// Where an installation for every user may go, from the facts the program
// reads: the text of the folder, its drive, the folders of the shell and of
// users, and how the nearest folder that exists was judged.
#include "setup/every_user_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using install::DriveKind;
using install::EveryUserFolderFacts;
using install::EveryUserFolderRefusal;
using install::TrustVerdict;

EveryUserFolderFacts Facts(DriveKind drive = DriveKind::Fixed, TrustVerdict trust = TrustVerdict::AdminOnly) {
    EveryUserFolderFacts facts;
    facts.drive = drive;
    facts.refusedFolders = {L"C:\\Users",
                            L"C:\\ProgramData",
                            L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\StartUp",
                            L"C:\\Windows\\system32",
                            L"C:\\Windows\\Temp",
                            L"D:\\Redirected\\Desktop\\"};
    facts.containerFolders = {L"C:\\Windows", L"C:\\Program Files", L"C:\\Program Files (x86)"};
    facts.nearestExisting = L"C:\\";
    facts.trust = {trust, trust == TrustVerdict::AdminOnly ? L"" : L"S-1-5-11"};
    return facts;
}

TEST(EveryUserFolder, TheRuleInItsOrder) {
    struct Case {
        const wchar_t* folder;
        EveryUserFolderFacts facts;
        EveryUserFolderRefusal refusal;
    } cases[] = {
        // Taken: inside the program files folders or the Windows folder, or
        // a folder of its own, where only administrators can write.
        {L"C:\\Program Files (x86)\\禾岚物流网\\", Facts(), EveryUserFolderRefusal::None},
        {L"C:\\Program Files\\Helan\\App\\", Facts(), EveryUserFolderRefusal::None},
        {L"c:\\windows\\禾岚物流网\\", Facts(), EveryUserFolderRefusal::None},
        {L"D:\\Apps\\禾岚物流网\\", Facts(), EveryUserFolderRefusal::None},
        // Another name that begins like a refused one is not inside it.
        {L"C:\\Users2\\Helan\\", Facts(), EveryUserFolderRefusal::None},
        {L"C:\\Windows\\system32x\\Helan\\", Facts(), EveryUserFolderRefusal::None},
        // Network and device paths, before anything else is asked.
        {L"\\\\server\\share\\x\\", Facts(), EveryUserFolderRefusal::NetworkOrDevice},
        {L"\\\\?\\C:\\Apps\\", Facts(), EveryUserFolderRefusal::NetworkOrDevice},
        {L"\\\\.\\C:\\Apps\\", Facts(), EveryUserFolderRefusal::NetworkOrDevice},
        {L"//server/share/x/", Facts(), EveryUserFolderRefusal::NetworkOrDevice},
        // Drives that are not this machine's fixed ones.
        {L"Z:\\Apps\\", Facts(DriveKind::Network), EveryUserFolderRefusal::NotFixedDrive},
        {L"E:\\Apps\\", Facts(DriveKind::Removable), EveryUserFolderRefusal::NotFixedDrive},
        {L"R:\\Apps\\", Facts(DriveKind::Other), EveryUserFolderRefusal::NotFixedDrive},
        {L"Q:\\Apps\\", Facts(DriveKind::Unknown), EveryUserFolderRefusal::NotFixedDrive},
        // The shell's and the users' folders and what lies in them, in any case.
        {L"C:\\Users\\Public\\planted\\", Facts(), EveryUserFolderRefusal::ShellFolder},
        {L"C:\\USERS\\alice\\Desktop\\x\\", Facts(), EveryUserFolderRefusal::ShellFolder},
        {L"C:\\Users\\", Facts(), EveryUserFolderRefusal::ShellFolder},
        {L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\StartUp\\", Facts(),
         EveryUserFolderRefusal::ShellFolder},
        {L"C:\\Windows\\System32\\Helan\\", Facts(), EveryUserFolderRefusal::ShellFolder},
        {L"C:\\Windows\\Temp\\Helan\\", Facts(), EveryUserFolderRefusal::ShellFolder},
        {L"D:\\Redirected\\Desktop\\Helan\\", Facts(), EveryUserFolderRefusal::ShellFolder},
        // The folders that hold installations, themselves.
        {L"C:\\Program Files\\", Facts(), EveryUserFolderRefusal::ShellFolder},
        {L"C:\\windows\\", Facts(), EveryUserFolderRefusal::ShellFolder},
        // The nearest folder there is was known by what it is (a short name,
        // a link to a shell folder), whatever the text says.
        {L"C:\\PUBLIC~1\\planted\\",
         [] {
             EveryUserFolderFacts f = Facts();
             f.nearestExistingIsRefused = true;
             return f;
         }(),
         EveryUserFolderRefusal::ShellFolder},
        // Taken by nobody but administrators: else refused, a link included.
        {L"C:\\Apps\\Helan\\", Facts(DriveKind::Fixed, TrustVerdict::WritableByOthers), EveryUserFolderRefusal::OthersCanWrite},
        {L"C:\\Apps\\Helan\\", Facts(DriveKind::Fixed, TrustVerdict::OwnerNotTrusted), EveryUserFolderRefusal::OthersCanWrite},
        {L"C:\\Apps\\Helan\\", Facts(DriveKind::Fixed, TrustVerdict::NoAccessList), EveryUserFolderRefusal::OthersCanWrite},
        {L"C:\\Apps\\Helan\\", Facts(DriveKind::Fixed, TrustVerdict::Unreadable), EveryUserFolderRefusal::OthersCanWrite},
        {L"C:\\Apps\\Helan\\", Facts(DriveKind::Fixed, TrustVerdict::NotLocal), EveryUserFolderRefusal::OthersCanWrite},
        // A network path is refused before its drive or trust count.
        {L"\\\\server\\share\\x\\", Facts(DriveKind::Unknown, TrustVerdict::Unreadable), EveryUserFolderRefusal::NetworkOrDevice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "folder " << testing::PrintToString(std::wstring(c.folder)));
        EXPECT_EQ(install::JudgeEveryUserFolder(c.folder, c.facts), c.refusal);
        const std::wstring reason = install::EveryUserFolderReason(c.refusal, c.facts);
        EXPECT_FALSE(reason.empty());
        if (c.refusal != EveryUserFolderRefusal::None) {
            EXPECT_NE(reason.find(L"拒绝"), std::wstring::npos);
        }
    }
}

TEST(EveryUserFolder, TheReasonNamesWhoCanWrite) {
    EveryUserFolderFacts facts = Facts(DriveKind::Fixed, TrustVerdict::WritableByOthers);
    facts.nearestExisting = L"C:\\Apps\\";
    const std::wstring reason = install::EveryUserFolderReason(EveryUserFolderRefusal::OthersCanWrite, facts);
    EXPECT_NE(reason.find(L"C:\\Apps\\"), std::wstring::npos);
    EXPECT_NE(reason.find(L"S-1-5-11"), std::wstring::npos);
    // Nobody named (a link, no access list, unreadable): the folder and why.
    for (TrustVerdict verdict : {TrustVerdict::NotLocal, TrustVerdict::NoAccessList, TrustVerdict::Unreadable}) {
        facts.trust = {verdict, L""};
        const std::wstring unnamed = install::EveryUserFolderReason(EveryUserFolderRefusal::OthersCanWrite, facts);
        EXPECT_NE(unnamed.find(L"无法确认 C:\\Apps\\ 只有管理员能更改"), std::wstring::npos);
        EXPECT_EQ(unnamed.find(L"可由"), std::wstring::npos);
    }
}

}  // namespace
