// The program's log: a short plain-text file that support staff read first
// when a user says "the shortcut doesn't work". One line per step, with its
// result. Written as UTF-8 with a byte-order mark, so that Notepad shows the
// names right on any Windows: the one place where the program's UTF-16
// texts are converted. A surrogate without its partner (Windows allows them
// in file names) is written as U+FFFD; the name itself is used exactly.
//
// A log that cannot be written never stops the program or changes its
// result: every call here quietly does nothing then.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace win {

constexpr unsigned long kMaxLogBytes = 1024 * 1024;

// Each log begins with the local date and time and its offset from UTC, and
// each line has its time of day to the millisecond and the time since the
// log was opened. A file holds at most kMaxLogBytes: past them, one line
// says so and the rest of the run is left out.
//
// Starts a new log at `path`, or at the default log when `path` is empty,
// through the checked opener (win/safe_file.h): the logs of the last runs
// at that name move aside first ("HelanSetup.1.log", the run before, up to
// kEarlierLogsKept), a link is never followed. When the file is refused or held by
// another run, the log goes to a fresh name beside it, and its first line
// says so. Closes a log opened before.
void OpenLog(const std::wstring& path = {});

// Goes on with the log at `path` (or the default one), through the same
// checked opener and fallback as OpenProgramLog: the lines are added after
// those already there. A removal's second phase keeps the first's.
void AppendToLog(const std::wstring& path = {});

// The program's log: as OpenLog, and when nothing beside `path` can be
// written either (no such folder, a device such as \\.\C:), the default log
// or a fresh name beside it.
// With `append`, lines already in a checked file at `path` are kept.
void OpenProgramLog(const std::wstring& path, bool append = false);

// The file the log is written to ("" when none is open).
std::wstring LogPath();

// Appends one line: the time since the log was opened, then `line`.
void Log(std::wstring_view line);

// Ends the log.
void CloseLog();

// Results as support staff read them.
std::wstring YesNo(bool value);                 // "是" / "否"
// A Windows error, and an HRESULT that is a failure, come with the system's
// own text for it, in the system's language, where it has one.
std::wstring HexResult(HRESULT hr);             // "0x80070005“拒绝访问。”"
std::wstring ErrorCode(DWORD error);            // "5 (0x00000005)“拒绝访问。”"
std::wstring LastErrorText();                   // ErrorCode(GetLastError())

}  // namespace win
