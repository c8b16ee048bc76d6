// Whether only administrators can change a folder, from access lists as
// Windows (and Wine) report them.
#include "listing/folder_trust.h"
#include "tests/support/verdict_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using install::AceFact;
using install::SecurityFacts;
using install::TrustVerdict;

// The access facts carry principals as SID strings, so these are compared as text. kUsers,
// kAuthenticated and kEveryone are the wide groups; kCreatorOwner is a placeholder that Windows
// replaces with the creator's SID when a child inherits the entry.
const std::wstring kSystem = L"S-1-5-18", kAdmins = L"S-1-5-32-544", kUsers = L"S-1-5-32-545",
                   kAuthenticated = L"S-1-5-11", kEveryone = L"S-1-1-0", kCreatorOwner = L"S-1-3-0",
                   kTrustedInstaller = L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464",
                   kPackages = L"S-1-15-2-1", kAlice = L"S-1-5-21-1-2-3-1001", kWineUser = L"S-1-5-21-0-0-0-1000";
// kModify is kFull without 0xC0040, that is without kDeleteChild, kWriteDac and 0x80000.
// kWriteData (0x116) contains both bits of kCreateFilesAndFolders (0x6), whose 0x4 is
// kAddSubfolder. kReadExecute shares no bit with any of these three.
constexpr std::uint32_t kFull = 0x1F01FF, kModify = 0x1301BF, kReadExecute = 0x1200A9, kGenericAll = 0x10000000,
                        kGenericReadExecute = 0xA0000000, kAddSubfolder = 0x4, kCreateFilesAndFolders = 0x6,
                        kWriteData = 0x116, kDeleteChild = 0x40, kWriteDac = 0x40000;

AceFact Allow(const std::wstring& sid, std::uint32_t mask, bool inheritOnly = false) {
    // The aggregate takes inheritOnly before mask and sid, unlike this helper's parameters.
    return {AceFact::Type::Allow, inheritOnly, mask, sid};
}

// C:\Windows on Windows 10: owned by TrustedInstaller; SYSTEM and
// Administrators may modify it, Users read it.
SecurityFacts WindowsFolder() {
    // Several principals appear twice: an inherit-only entry that acts on children alone, and one
    // for the folder itself. kCreatorOwner has only the first kind, so its kGenericAll gives
    // nobody a right on this folder.
    return {true, kTrustedInstaller, true,
            {Allow(kCreatorOwner, kGenericAll, true), Allow(kSystem, kGenericAll, true), Allow(kSystem, kModify),
             Allow(kAdmins, kGenericAll, true), Allow(kAdmins, kModify), Allow(kUsers, kGenericReadExecute, true),
             Allow(kUsers, kReadExecute), Allow(kTrustedInstaller, kGenericAll, true), Allow(kTrustedInstaller, kFull),
             Allow(kPackages, kReadExecute), Allow(kPackages, kGenericReadExecute, true)}};
}

// A folder an elevated administrator made in C:\Windows: owned by the
// Administrators group, the Windows folder's entries inherited.
SecurityFacts MadeInWindows() {
    // The cases below start from this passing folder and change one thing, so a different verdict
    // can only come from that change.
    return {true, kAdmins, true,
            {Allow(kTrustedInstaller, kFull), Allow(kSystem, kFull), Allow(kAdmins, kFull), Allow(kUsers, kReadExecute),
             Allow(kCreatorOwner, kGenericAll, true), Allow(kPackages, kReadExecute)}};
}

// Under Wine: every file belongs to the one user; the entries follow the
// Unix mode bits.
SecurityFacts Wine(std::uint32_t everyone) {
    // Only the mask for kEveryone varies. Neither kAdmins nor kTrustedInstaller has an entry here.
    return {true, kWineUser, true, {Allow(kSystem, kFull), Allow(kWineUser, kFull), Allow(kEveryone, everyone)}};
}

TEST(FolderTrust, OnlyFoldersAdministratorsAloneCanChange) {
    const std::vector<std::wstring> trusted = install::TrustedPrincipals(WindowsFolder());
    // The order is part of the comparison. The owner, kTrustedInstaller, is one of the three
    // already and must not be listed a second time.
    EXPECT_EQ(trusted, (std::vector<std::wstring>{kSystem, kAdmins, kTrustedInstaller}))
        << "on Windows nobody but the three can change the Windows folder";
    // The facts come in by value, so the entry is added to a copy.
    auto with = [](SecurityFacts facts, AceFact ace) {
        facts.aces.push_back(ace);
        return facts;
    };
    // The entries stay as they were and none names kAlice: the owner alone must decide, since
    // Windows lets an owner rewrite the access list.
    SecurityFacts byUser = MadeInWindows();
    byUser.owner = kAlice;
    // The entries are left in place, so the verdict has to come from hasDacl. To Windows, an
    // object without an access list is open to everyone.
    SecurityFacts noList = MadeInWindows();
    noList.hasDacl = false;
    // With the mask kFull for kUsers, this entry would give WritableByOthers if its type were
    // ignored.
    SecurityFacts denyOnly = MadeInWindows();
    denyOnly.aces.push_back({AceFact::Type::Deny, false, kFull, kUsers});
    // who is the SID the verdict blames, and stays empty where no single principal is at fault.
    struct Case {
        const char* what;
        SecurityFacts facts;
        TrustVerdict verdict;
        std::wstring who;
    };
    // In the TEMP case kAlice both owns the folder and holds kFull; OwnerNotTrusted is expected,
    // so the owner is judged before the entries. An inherit-only kFull for kUsers still passes,
    // while kAddSubfolder alone in an OtherAllow entry does not.
    const Case cases[] = {
        {"made in the Windows folder", MadeInWindows(), TrustVerdict::AdminOnly, L""},
        {"the Windows folder", WindowsFolder(), TrustVerdict::AdminOnly, L""},
        {"made as LocalSystem", [] { SecurityFacts f = MadeInWindows(); f.owner = kSystem; return f; }(),
         TrustVerdict::AdminOnly, L""},
        // %ProgramData%: Users may add folders and files.
        {"ProgramData",
         {true, kSystem, true,
          {Allow(kSystem, kFull), Allow(kAdmins, kFull), Allow(kCreatorOwner, kGenericAll, true),
           Allow(kUsers, kReadExecute), Allow(kUsers, kCreateFilesAndFolders), Allow(kUsers, kWriteData, true)}},
         TrustVerdict::WritableByOthers, kUsers},
        // %TEMP%: the user's own.
        {"TEMP", {true, kAlice, true, {Allow(kSystem, kFull), Allow(kAdmins, kFull), Allow(kAlice, kFull)}},
         TrustVerdict::OwnerNotTrusted, kAlice},
        // A custom folder on D:, made elevated: Authenticated Users may modify.
        {"a custom folder",
         {true, kAdmins, true,
          {Allow(kAdmins, kFull), Allow(kSystem, kFull), Allow(kUsers, kReadExecute), Allow(kAuthenticated, kModify)}},
         TrustVerdict::WritableByOthers, kAuthenticated},
        {"owned by a user", byUser, TrustVerdict::OwnerNotTrusted, kAlice},
        {"no access list", noList, TrustVerdict::NoAccessList, L""},
        {"a denying entry only takes away", denyOnly, TrustVerdict::AdminOnly, L""},
        {"Everyone may write", with(MadeInWindows(), Allow(kEveryone, kWriteData)), TrustVerdict::WritableByOthers,
         kEveryone},
        {"a user may change the access list", with(MadeInWindows(), Allow(kAlice, kWriteDac)),
         TrustVerdict::WritableByOthers, kAlice},
        {"a user may delete what is inside", with(MadeInWindows(), Allow(kAlice, kDeleteChild)),
         TrustVerdict::WritableByOthers, kAlice},
        {"generic all to Users", with(MadeInWindows(), Allow(kUsers, kGenericAll)), TrustVerdict::WritableByOthers,
         kUsers},
        {"an entry of another layout", with(MadeInWindows(), {AceFact::Type::OtherAllow, false, kAddSubfolder, kUsers}),
         TrustVerdict::WritableByOthers, kUsers},
        {"only for what is made inside", with(MadeInWindows(), Allow(kUsers, kFull, true)), TrustVerdict::AdminOnly,
         L""},
        {"not read", SecurityFacts{}, TrustVerdict::Unreadable, L""},
        {"Wine, not trusted by Windows' rule", Wine(kReadExecute), TrustVerdict::OwnerNotTrusted, kWineUser},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        install::TrustJudgement judged = install::JudgeObject(c.facts, trusted);
        // Comparing the names makes a failure print the verdicts in words.
        EXPECT_STREQ(Name(judged.verdict), Name(c.verdict));
        EXPECT_EQ(judged.who, c.who);
    }
}

// Above the folder, adding is harmless; taking a folder away is not.
TEST(FolderTrust, FoldersAboveMustNotLetAnyoneReplaceIt) {
    const std::vector<std::wstring> trusted = install::TrustedPrincipals(WindowsFolder());
    // C:\ lets Authenticated Users make folders in it.
    SecurityFacts root{true, kTrustedInstaller, true,
                       {Allow(kSystem, kFull), Allow(kAdmins, kFull), Allow(kUsers, kReadExecute),
                        Allow(kAuthenticated, kAddSubfolder), Allow(kAuthenticated, kModify, true)}};
    // The entry with kAddSubfolder separates the two judgements: accepted above the folder,
    // refused on the folder itself. The kModify entry is inherit-only and counts in neither.
    EXPECT_EQ(install::JudgeAncestor(root, trusted).verdict, TrustVerdict::AdminOnly);
    EXPECT_EQ(install::JudgeObject(root, trusted).verdict, TrustVerdict::WritableByOthers);
    // The u suffixes are needed: a braced list in a range-for must hold one type, and the named
    // masks are unsigned.
    for (std::uint32_t mask : {0x10000u, kWriteDac, 0x80000u, kDeleteChild, kGenericAll, 0x2000000u}) {
        SCOPED_TRACE(mask);
        // A fresh copy each round keeps the masks from piling up, so each must be refused by
        // itself.
        SecurityFacts above = root;
        above.aces.push_back(Allow(kAuthenticated, mask));
        EXPECT_EQ(install::JudgeAncestor(above, trusted).verdict, TrustVerdict::WritableByOthers);
    }
    // The same entries passed above, which leaves the owner as the only reason to refuse.
    SecurityFacts ownedByUser = root;
    ownedByUser.owner = kAlice;
    EXPECT_EQ(install::JudgeAncestor(ownedByUser, trusted).verdict, TrustVerdict::OwnerNotTrusted);
}

// Under Wine the Windows folder belongs to the one user, who thereby counts
// as an administrator; a folder others could write still does not pass.
// Wide groups never count, whatever the Windows folder lets them do.
TEST(FolderTrust, WhoCountsFollowsTheWindowsFolder) {
    const std::vector<std::wstring> wine = install::TrustedPrincipals(Wine(kReadExecute));
    // kTrustedInstaller is expected although the Wine facts never mention it: the three are fixed,
    // and the Windows folder's owner is added behind them.
    EXPECT_EQ(wine, (std::vector<std::wstring>{kSystem, kAdmins, kTrustedInstaller, kWineUser}));
    EXPECT_EQ(install::JudgeObject(Wine(kReadExecute), wine).verdict, TrustVerdict::AdminOnly);
    // kWineUser now counts, but kEveryone does not, so its kFull is still refused.
    EXPECT_EQ(install::JudgeObject(Wine(kFull), wine).verdict, TrustVerdict::WritableByOthers);

    // Here a wide group owns the Windows folder and two more may change it; none of them may join
    // the list.
    SecurityFacts open = WindowsFolder();
    open.owner = kUsers;
    open.aces.push_back(Allow(kEveryone, kFull));
    open.aces.push_back(Allow(kAuthenticated, kModify));
    EXPECT_EQ(install::TrustedPrincipals(open), (std::vector<std::wstring>{kSystem, kAdmins, kTrustedInstaller}));
    // Facts that were never read add nobody and still leave the fixed three.
    EXPECT_EQ(install::TrustedPrincipals(SecurityFacts{}).size(), 3u);
}

}  // namespace
