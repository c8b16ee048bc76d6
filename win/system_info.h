// Facts about the running system, for the log's first lines.
#pragma once

#include <string>

namespace win {

// "Windows 10.0.19045" as the system itself reports it (not the version
// compatibility shims would show the program).
std::wstring WindowsVersionText();

// True when the process runs with an administrator's full rights.
bool IsElevated();

// True when the process runs as LocalSystem (S-1-5-18), as deployment tools
// start it: a desktop of its own that nobody ever sees.
bool IsLocalSystem();

// The account this process runs as, as a SID text ("S-1-5-21-…"); "" when
// it cannot be read.
std::wstring ProcessAccount();

// The account a SID text names, as "DOMAIN\user" ("NT AUTHORITY\SYSTEM");
// "" when the system cannot name it (an account of a domain out of reach).
std::wstring AccountName(const std::wstring& sidText);

// This computer's name, with its full DNS name where it has one of its own:
// "PC-0412（pc-0412.corp.example）".
std::wstring ComputerNameText();

// The Windows session the process runs in, for the log: its number, and
// whether it is the console's, a remote one or session 0 (services, and
// deployment tools running as LocalSystem), where nobody sees a window.
std::wstring SessionText();

// The account the desktop's shell (the process of GetShellWindow) runs as:
// the person signed in at this desktop. Read without opening the shell's
// token, which an elevated administrator may not do for another account's
// process: the process list's user of the shell's process
// (WTSEnumerateProcessesW), else the user signed in to the shell's session
// (WTSQuerySessionInformationW, looked up by LookupAccountNameW). "" when
// there is no shell (a deployment tool's session), or nobody is signed in
// to its session.
std::wstring DesktopShellAccount();

// The two readings DesktopShellAccount makes, each a SID text, "" where it
// gives none: the user the process list gives for process `pid`, and the
// user signed in to Terminal Services session `session`.
std::wstring ListedAccountOf(unsigned long pid);
std::wstring SessionUserAccount(unsigned long session);

// True when this is a 32-bit process on 64-bit Windows (WoW64), which shows
// it the 32-bit views of System32 and of the Program Files variables.
bool RunsUnderWow64();

// The path through which this process reaches `path` as Windows' own
// programs do: under WoW64, a path in the Windows folder's System32 goes
// through Sysnative (win/wow64_paths.h); elsewhere `path` as it stands. For
// every path the program did not make itself (the browser, a shortcut's
// icon) before the file system is asked about it; the path written into a
// shortcut or the record stays as read.
std::wstring NativeFileSystemPath(const std::wstring& path);

// `text` with its environment references expanded, as a 64-bit process
// expands them: under WoW64, %ProgramFiles% and %CommonProgramFiles% give
// the native folders wherever Windows keeps their native values. "" when
// expansion fails.
std::wstring ExpandEnvironment(const std::wstring& text);

}  // namespace win
