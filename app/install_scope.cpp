#include "app/install_scope.h"

#include "text/text.h"

InstallScope DecideInstallScope(const ScopeFacts& facts) {
    if (facts.allUsersAsked) return {true, ScopeReason::Asked};
    if (facts.localSystem) return {true, ScopeReason::LocalSystem};
    const bool known = !facts.programAccount.empty() && !facts.desktopAccount.empty();
    // SID texts are ASCII; their letters ("S") compare in any case.
    if (known && facts.elevated && !text::EqualIgnoringCase(facts.programAccount, facts.desktopAccount))
        return {true, ScopeReason::AnotherDesktopUser};
    return {false, ScopeReason::CurrentUser};
}

std::wstring ScopeNotice(const InstallScope& scope) {
    return scope.reason == ScopeReason::AnotherDesktopUser ? L"本程序以另一账户运行，已为所有用户安装（公用桌面）" : L"";
}
