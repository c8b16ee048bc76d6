// Starting a program as the desktop's user. This program runs elevated; a
// browser it started itself would run with the administrator's rights. The
// desktop's shell (Explorer) runs as the user who is signed in, so the
// program is started by asking it to.
#pragma once

#include <windows.h>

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

// ShellExecuteExW in this process ("open", shown normally), done by the time
// it returns; the program then runs with this program's rights. False, with
// the last error set, when nothing was started.
bool ShellExecuteFromThisProcess(const std::wstring& file, const std::wstring& arguments,
                                 const std::wstring& directory);

// Which way StartAsDesktopUser started the program.
enum class StartedBy { DesktopShell, ThisProcess, Nothing };

// ShellExecuteFromDesktop; where the desktop's shell cannot be reached,
// ShellExecuteFromThisProcess. Logs which way it went and why.
StartedBy StartAsDesktopUser(const std::wstring& file, const std::wstring& arguments,
                              const std::wstring& directory);

}  // namespace win
