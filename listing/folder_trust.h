// Whether only administrators can change a folder or a file, decided from
// its owner and its access list (and those of the folders above it). The
// copy of the program that Apps & features starts with administrator rights
// must live in such a folder: a user who could replace it would have his
// program run elevated. Portable: the caller reads the security
// descriptors (listing/installer_copy.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace install {

// One entry of an access list.
struct AceFact {
    enum class Type {
        Allow,
        Deny,
        OtherAllow,  // an allowing entry of another layout (object, callback): taken as allowing
    };
    Type type = Type::Allow;
    bool inheritOnly = false;  // applies to what is created inside, not to this one
    std::uint32_t mask = 0;
    std::wstring sid;  // "S-1-5-32-544"
};

struct SecurityFacts {
    bool read = false;      // the descriptor could be read
    std::wstring owner;     // its owner's SID
    bool hasDacl = false;   // without one (a null access list) anyone may do anything
    std::vector<AceFact> aces;
};

// The SIDs of SYSTEM, the Administrators group and TrustedInstaller.
extern const wchar_t* const kAdministrativeSids[3];

// The principals that count as administrators: SYSTEM, Administrators,
// TrustedInstaller, and whoever owns or can change the Windows folder
// itself (that one controls the system already; under Wine, which keeps no
// access lists, that is the one user every file belongs to). Groups as wide
// as Everyone, Users or Authenticated Users never count.
std::vector<std::wstring> TrustedPrincipals(const SecurityFacts& windowsFolder);

enum class TrustVerdict {
    AdminOnly,
    Unreadable,       // the descriptor could not be read
    OwnerNotTrusted,  // an owner may rewrite the access list
    NoAccessList,     // a null access list lets anyone in
    WritableByOthers, // an entry lets someone else change it
    NotLocal,         // a network or device path, or behind a link: not judged at all
};

struct TrustJudgement {
    TrustVerdict verdict = TrustVerdict::Unreadable;
    std::wstring who;  // the SID that makes it so, for the log
};

// The folder (or file) itself: nobody but `trusted` may add, change,
// delete, or change the owner or access list of, anything in it.
TrustJudgement JudgeObject(const SecurityFacts& facts, const std::vector<std::wstring>& trusted);

// A folder above it: nobody but `trusted` may delete or rename what is in
// it, delete it, or change its owner or access list. (Adding to it is
// harmless: nothing can take the place of a folder that is there.)
TrustJudgement JudgeAncestor(const SecurityFacts& facts, const std::vector<std::wstring>& trusted);

}  // namespace install
