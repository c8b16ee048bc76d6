#include "app/session.h"

#include "setup/default_browser.h"
#include "win/system_info.h"

Session StartSession(const CommandLine& commandLine) {
    Session session;
    session.commandLine = commandLine;
    session.scopeFacts.allUsersAsked = commandLine.allUsers;
    session.scopeFacts.localSystem = win::IsLocalSystem();
    session.scopeFacts.elevated = win::IsElevated();
    session.scopeFacts.programAccount = win::ProcessAccount();
    session.scopeFacts.desktopAccount = win::DesktopShellAccount();
    session.scope = DecideInstallScope(session.scopeFacts);
    session.places.allUsers = session.scope.allUsers;
    session.places.startMenu = commandLine.startMenu;
    return session;
}

void ResolveDefaultBrowser(Session& session) {
    // One account's browser reaches nobody else: every user's shortcuts,
    // and 立即运行 beside them, hand the address to each user's own.
    session.browser = session.places.allUsers ? EveryUserBrowser() : DefaultBrowser();
}
