// Whose places an installation writes: the user's own desktop, Start menu
// and Apps & features, or every user's. Pure, no Windows headers; the facts
// come from win/system_info.h.
#pragma once

#include <string>

struct ScopeFacts {
    bool allUsersAsked = false;  // /ALLUSERS
    bool localSystem = false;    // run as LocalSystem, by a deployment tool
    bool elevated = false;       // with an administrator's full rights
    // The accounts, as SID texts ("S-1-5-21-…"); "" where unknown: the
    // program's own, and the one the desktop's shell runs as (none under a
    // deployment tool, or its process could not be read).
    std::wstring programAccount;
    std::wstring desktopAccount;
};

enum class ScopeReason {
    CurrentUser,        // the user's own places
    Asked,              // every user's: /ALLUSERS
    LocalSystem,        // every user's: nobody sees the system's desktop
    AnotherDesktopUser, // every user's: the person at the desktop is someone else
};

struct InstallScope {
    bool allUsers = false;
    ScopeReason reason = ScopeReason::CurrentUser;
};

// Every user's places when asked for, as LocalSystem, or when the program
// runs elevated as another account than the desktop's (a standard user who
// gave an administrator's password: the administrator's desktop is not the
// one in front of them, and only every user's places reach them). Else the
// user's own, also when either account is unknown, or when the program is
// not elevated and so cannot write every user's places.
InstallScope DecideInstallScope(const ScopeFacts& facts);

// The one line the finish page and the log give when the scope is not what
// the person at the desktop would expect; "" otherwise.
std::wstring ScopeNotice(const InstallScope& scope);
