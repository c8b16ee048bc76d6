// The program's switches, for deployment tools that install and remove it
// without a person (Intune, Configuration Manager, PDQ, start-up scripts).
// Pure text work on the raw command line, no Windows headers.
//
//   /S (/SILENT, /VERYSILENT, /QUIET)   no window at all
//   /D=<folder>                          custom install folder; last, unquoted
//   /ALLUSERS                            shortcuts for every user
//   /STARTMENU                           also a Start-menu folder
//   /LOG=<file>                          the log there
//   /UNINSTALL                           remove what an installation made
//   /NORESTART                           taken and ignored: the program never restarts Windows
//   /? or /HELP                          the usage
//
// Switch names ignore ASCII case. A switch given twice counts once; of two
// /LOG= the last one wins.
#pragma once

#include <string>
#include <string_view>

struct CommandLine {
    bool silent = false;
    bool uninstall = false;
    bool allUsers = false;
    bool startMenu = false;
    bool help = false;
    // /NORESTART, which deployment templates add: nothing to do.
    bool noRestart = false;
    // /MSI: given by HelanSetup.msi to the program it runs, whose removal
    // then leaves the package's registration to Windows Installer.
    bool fromPackage = false;
    // /D=: absolute, ending in "\"; "" when not given.
    std::wstring installFolder;
    // /REMOVALCOPY=: given by the program itself to the temporary copy that
    // carries out a removal; "" when not given.
    std::wstring removalCopy;
    // /LOG= as given; "" for the default log.
    std::wstring logPath;
    // Why the command line is refused (for the log and the message box); ""
    // when it is fine. The other fields still hold what could be read, so
    // that a refused silent run stays silent.
    std::wstring error;
};

// The arguments behind the program name of a whole command line (as
// GetCommandLineW gives it). The name ends at the first space or tab outside
// quotation marks, as the C runtime reads it.
std::wstring_view ArgumentsOf(std::wstring_view commandLine);

// Reads the arguments. /D= takes everything behind it to the end of the line
// (spaces included, trailing blanks dropped), so it must come last: a word
// behind it that starts with "/" is a switch after /D= and refuses the
// line, and so does a quotation mark in it. Other words may be quoted
// ("/LOG=C:\my logs\a.log"); the quotation marks are dropped.
CommandLine ParseCommandLine(std::wstring_view arguments);

// The usage, several lines separated by "\r\n".
std::wstring UsageText();

// Exit codes, as Windows Installer gives them: deployment tools read these.
constexpr int kExitSuccess = 0;
constexpr int kExitInvalidParameter = 87;  // ERROR_INVALID_PARAMETER
constexpr int kExitUserCancelled = 1602;   // ERROR_INSTALL_USEREXIT
constexpr int kExitFailure = 1603;         // ERROR_INSTALL_FAILURE
constexpr int kExitAnotherInstallation = 1618;  // ERROR_INSTALL_ALREADY_RUNNING: deployment tools retry
constexpr int kExitWindowFailed = -1;           // the main window could not be created
