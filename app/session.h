// One run of the program: what it was asked for, what it found, where it
// installs and how it ends. RunProgram owns the one Session; everything else
// gets it by reference.
#pragma once

#include <optional>
#include <string>

#include "app/command_line.h"
#include "app/install_scope.h"
#include "setup/browser_command.h"
#include "setup/installation.h"

struct Session {
    CommandLine commandLine;
    // The default browser, found once the main window exists (or before a
    // silent installation); none (not Found()) when the lookup fails.
    Browser browser;
    // The folder of the current installation, set when an installation
    // starts; empty until then.
    std::wstring installFolder;
    // Where every shortcut of this run goes, the installation's and the
    // finish page's alike.
    install::ShortcutPlaces places;
    // Why places.allUsers is what it is, and the facts it was decided from.
    InstallScope scope;
    ScopeFacts scopeFacts;
    // How the program ends, once that is known; RunProgram returns it.
    std::optional<int> exitCode;
};

// The session for `commandLine`: shortcuts for every user with /ALLUSERS,
// when the program runs as LocalSystem, whose own desktop nobody ever sees,
// and when it runs elevated as another account than the desktop's
// (DecideInstallScope); a Start-menu folder with /STARTMENU.
Session StartSession(const CommandLine& commandLine);

// Stores in session.browser what the shortcuts start: for every user's
// places the system's hand-off to each user's own browser (EveryUserBrowser),
// else the user's default browser (none when there is none that a shortcut
// could start).
void ResolveDefaultBrowser(Session& session);
