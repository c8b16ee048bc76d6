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

void ResolveDefaultBrowser(Session& session) { session.browser = DefaultBrowser(); }
