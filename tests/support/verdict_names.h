// The names of removal's and folder trust's verdicts, for test messages.
// Standard C++ only: native and Win32 tests share it.
#pragma once

#include "listing/folder_trust.h"
#include "removal/removal_rules.h"

// Returns string literals, so the pointer stays valid for the whole run and the caller frees
// nothing.
inline const char* Name(install::Verdict v) {
    using install::Verdict;
    // With no default label, a compiler that warns about unhandled enumerators can point at a
    // verdict added without a name here.
    switch (v) {
        case Verdict::Remove: return "Remove";
        case Verdict::Absent: return "Absent";
        case Verdict::NotOurs: return "NotOurs";
        case Verdict::NotEmpty: return "NotEmpty";
        case Verdict::DriveRoot: return "DriveRoot";
        case Verdict::NetworkOrDevice: return "NetworkOrDevice";
        case Verdict::ShellFolder: return "ShellFolder";
        case Verdict::Malformed: return "Malformed";
        case Verdict::Link: return "Link";
        case Verdict::Unreadable: return "Unreadable";
    }
    // Reached by a value with no case above; without it, control would run off the end of a
    // non-void function.
    return "?";
}

// The argument's enum type picks the overload; "Unreadable" comes from both, so that text alone
// doesn't tell which kind of verdict it was.
inline const char* Name(install::TrustVerdict v) {
    using install::TrustVerdict;
    switch (v) {
        case TrustVerdict::AdminOnly: return "AdminOnly";
        case TrustVerdict::Unreadable: return "Unreadable";
        case TrustVerdict::OwnerNotTrusted: return "OwnerNotTrusted";
        case TrustVerdict::NoAccessList: return "NoAccessList";
        case TrustVerdict::WritableByOthers: return "WritableByOthers";
        case TrustVerdict::NotLocal: return "NotLocal";
    }
    return "?";
}
