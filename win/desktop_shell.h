// Starting a program as the desktop's user. This program runs elevated; a
// browser it started itself would run with the administrator's rights. The
// desktop's shell (Explorer) runs as the user who is signed in, so the
// program is started by asking it to.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace win {

// Has the desktop's shell start `file` with `arguments` in `directory`
// ("open", shown normally): ShellWindows finds the desktop, its top-level
// browser gives the active view, the view's background object the shell's
// automation object, whose ShellExecute runs in the desktop's process. The
// HRESULT of the first step that failed, S_OK once the shell took the
// request. Needs OLE (or COM) initialised on the calling thread.
HRESULT ShellExecuteFromDesktop(const std::wstring& file, const std::wstring& arguments,
                                const std::wstring& directory);

// Which way StartAsDesktopUser went: the desktop's shell took the request,
// or nothing was started. A program this one started itself would run with
// the administrator's rights: there is no such way.
enum class StartedBy { DesktopShell, Nothing };

// `start` (a request to the desktop's shell) on a worker thread, waited for
// up to `deadlineMs` while this thread's window keeps answering. Logs what
// became of it; DesktopShell only when it returned success in time.
StartedBy StartThroughShell(const std::function<HRESULT()>& start, DWORD deadlineMs);

// ShellExecuteFromDesktop through StartThroughShell, with the deadline the
// desktop's shell is given (win/deadline_call.h).
StartedBy StartAsDesktopUser(const std::wstring& file, const std::wstring& arguments,
                              const std::wstring& directory);

}  // namespace win
