// Whose desktop the shortcuts go to, from the facts of the run.
#include "app/install_scope.h"

#include <gtest/gtest.h>

namespace {

constexpr wchar_t kUser[] = L"S-1-5-21-1004336348-1177238915-682003330-1001";
constexpr wchar_t kAdmin[] = L"S-1-5-21-1004336348-1177238915-682003330-500";
constexpr wchar_t kSystem[] = L"S-1-5-18";

TEST(InstallScope, FromTheFacts) {
    struct Case {
        const char* what;
        ScopeFacts facts;
        bool allUsers;
        ScopeReason reason;
    };
    auto facts = [](bool asked, bool system, bool elevated, const wchar_t* program, const wchar_t* desktop) {
        ScopeFacts f;
        f.allUsersAsked = asked;
        f.localSystem = system;
        f.elevated = elevated;
        f.programAccount = program;
        f.desktopAccount = desktop;
        return f;
    };
    const Case cases[] = {
        {"an administrator at their own desktop", facts(false, false, true, kAdmin, kAdmin), false,
         ScopeReason::CurrentUser},
        {"a standard user who gave an administrator's password", facts(false, false, true, kAdmin, kUser), true,
         ScopeReason::AnotherDesktopUser},
        {"SID texts in another case", facts(false, false, true, L"s-1-5-21-7-500", L"S-1-5-21-7-500"), false,
         ScopeReason::CurrentUser},
        {"another account, not elevated: cannot write every user's places", facts(false, false, false, kAdmin, kUser),
         false, ScopeReason::CurrentUser},
        {"the desktop's account unknown", facts(false, false, true, kAdmin, L""), false, ScopeReason::CurrentUser},
        {"the program's account unknown", facts(false, false, true, L"", kUser), false, ScopeReason::CurrentUser},
        {"/ALLUSERS", facts(true, false, true, kAdmin, kAdmin), true, ScopeReason::Asked},
        {"/ALLUSERS from another account", facts(true, false, true, kAdmin, kUser), true, ScopeReason::Asked},
        {"LocalSystem, no desktop", facts(false, true, true, kSystem, L""), true, ScopeReason::LocalSystem},
        {"LocalSystem beside a signed-in user", facts(false, true, true, kSystem, kUser), true,
         ScopeReason::LocalSystem},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const InstallScope scope = DecideInstallScope(c.facts);
        EXPECT_EQ(scope.allUsers, c.allUsers);
        EXPECT_EQ(scope.reason, c.reason);
        EXPECT_EQ(ScopeNotice(scope).empty(), c.reason != ScopeReason::AnotherDesktopUser);
    }
}

}  // namespace
