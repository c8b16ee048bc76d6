/*
 * Builds the session from the parsed command line; the browser lookup is a separate, later call,
 * so browserPath starts empty.
 */
#include "app/session.h"

#include "install/default_browser.h"
#include "win/system_info.h"

Session StartSession(const CommandLine& commandLine) {
    Session session;
    session.commandLine = commandLine;
    session.places.allUsers = commandLine.allUsers || win::IsLocalSystem();
    session.places.startMenu = commandLine.startMenu;
    return session;
}

void ResolveDefaultBrowser(Session& session) { session.browserPath = DefaultBrowserPath(); }
