// How an installation went, as its exit code (the silent run), its log line
// and the finish page's notice say it. One decision, FirstShortfall, tells
// what is missing for all of them. Pure, no Windows headers.
#pragma once

#include <string>

#include "setup/installation.h"

// What an installation left undone, the first one that counts, in the order
// the products depend on each other.
enum class Shortfall {
    None,
    NotStarted,          // the folder was refused: nothing was written
    Folder,              // the install folder could not be made
    Icon,                // no icon file, so no shortcut either
    Browser,             // no browser found, and a desktop shortcut is missing
    DesktopShortcut,     // a desktop shortcut could not be written
    StartMenuFolder,     // asked for, and not made
    StartMenuShortcut,   // a shortcut in that folder could not be written
};

// `startMenu`: the Start-menu folder was asked for and counts.
Shortfall FirstShortfall(const install::Outcome& outcome, bool startMenu);

// The exit code of an installation, with the reason in `why`: 0 when
// everything asked for was made; 87 for a folder refused before anything
// was made; 1603 when the folder, the icon file or a shortcut could not be
// made (no browser found included).
int InstallExitCode(const install::Outcome& outcome, bool startMenu, std::wstring* why);

// What is missing once the installation has run, in one line that fits the
// finish page; "" when everything on the desktop is there.
std::wstring FinishNotice(const install::Outcome& outcome);
