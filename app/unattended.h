// What the program does when its command line asks for more than the
// wizard: a refused command line, the usage, the removal, and the silent
// installation that deployment tools run (without a person, often as
// LocalSystem) and judge by its exit code alone.
#pragma once

#include <optional>

#include "app/command_line.h"
#include "install/installation.h"

// Where the shortcuts go: every user's desktop (and Start menu) for
// /ALLUSERS, and when the program runs as LocalSystem, whose own desktop
// nobody ever sees.
install::ShortcutPlaces ShortcutPlacesFor(const CommandLine& commandLine);

// Runs what the command line asks for when that is not the wizard, and
// gives the exit code; nothing when the wizard is to run. A silent run
// shows no window of any kind: whatever it has to say goes to the log.
std::optional<int> RunWithoutWizard(const CommandLine& commandLine);

// The exit code of an installation, with the reason in `why`: 0 when
// everything asked for was made; 87 for a folder refused before anything
// was made; 1603 when the folder, the icon file or a shortcut could not be
// made (no browser found included).
int InstallExitCode(const install::Outcome& outcome, bool startMenu, std::wstring* why);
