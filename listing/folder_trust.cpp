#include "listing/folder_trust.h"

#include <algorithm>
#include <string_view>

namespace install {
namespace {

// Access rights, as winnt.h defines them.
constexpr std::uint32_t kAddFile = 0x2, kAddSubfolder = 0x4, kWriteEa = 0x10, kDeleteChild = 0x40,
                        kWriteAttributes = 0x100, kDelete = 0x10000, kWriteDac = 0x40000, kWriteOwner = 0x80000,
                        kMaximumAllowed = 0x2000000, kGenericAll = 0x10000000, kGenericWrite = 0x40000000;
constexpr std::uint32_t kTakeOver = kDelete | kWriteDac | kWriteOwner | kDeleteChild | kGenericAll | kMaximumAllowed;
constexpr std::uint32_t kChange =
    kTakeOver | kAddFile | kAddSubfolder | kWriteEa | kWriteAttributes | kGenericWrite;

constexpr std::wstring_view kWideGroups[] = {
    L"S-1-1-0",       // Everyone
    L"S-1-5-32-545",  // Users
    L"S-1-5-11",      // Authenticated Users
    L"S-1-5-4",       // Interactive
    L"S-1-5-32-546",  // Guests
    L"S-1-5-7",       // Anonymous
    L"S-1-3-0",       // Creator Owner: stands for whoever creates something inside
};

bool IsIn(const std::vector<std::wstring>& list, std::wstring_view sid) {
    return std::find(list.begin(), list.end(), sid) != list.end();
}

bool IsWide(std::wstring_view sid) {
    return std::find(std::begin(kWideGroups), std::end(kWideGroups), sid) != std::end(kWideGroups);
}

TrustJudgement Judge(const SecurityFacts& facts, const std::vector<std::wstring>& trusted, std::uint32_t rights) {
    if (!facts.read) return {TrustVerdict::Unreadable, {}};
    if (facts.owner.empty() || !IsIn(trusted, facts.owner)) return {TrustVerdict::OwnerNotTrusted, facts.owner};
    if (!facts.hasDacl) return {TrustVerdict::NoAccessList, {}};
    // Deny entries are passed over: they only ever take rights away, so
    // reading past them errs towards refusing.
    for (const AceFact& ace : facts.aces) {
        if (ace.type == AceFact::Type::Deny || ace.inheritOnly || !(ace.mask & rights)) continue;
        if (!IsIn(trusted, ace.sid)) return {TrustVerdict::WritableByOthers, ace.sid};
    }
    return {TrustVerdict::AdminOnly, {}};
}

}  // namespace

const wchar_t* const kAdministrativeSids[3] = {
    L"S-1-5-18",      // SYSTEM
    L"S-1-5-32-544",  // Administrators
    L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464",  // TrustedInstaller
};

std::vector<std::wstring> TrustedPrincipals(const SecurityFacts& windowsFolder) {
    std::vector<std::wstring> trusted(std::begin(kAdministrativeSids), std::end(kAdministrativeSids));
    auto add = [&trusted](const std::wstring& sid) {
        if (!sid.empty() && !IsWide(sid) && !IsIn(trusted, sid)) trusted.push_back(sid);
    };
    if (!windowsFolder.read) return trusted;
    add(windowsFolder.owner);
    for (const AceFact& ace : windowsFolder.aces)
        if (ace.type != AceFact::Type::Deny && !ace.inheritOnly && (ace.mask & kChange)) add(ace.sid);
    return trusted;
}

TrustJudgement JudgeObject(const SecurityFacts& facts, const std::vector<std::wstring>& trusted) {
    return Judge(facts, trusted, kChange);
}

TrustJudgement JudgeAncestor(const SecurityFacts& facts, const std::vector<std::wstring>& trusted) {
    return Judge(facts, trusted, kTakeOver);
}

}  // namespace install
