// Calls that can hang, made off the window's thread with a deadline. A call
// into another process (Explorer, through the desktop's shell) waits for as
// long as that process takes; a hung Explorer would freeze the window for
// ever. The call runs on a worker thread instead, and the window thread
// waits for it up to a deadline while it keeps dispatching its messages:
// the window paints, moves and answers meanwhile.
#pragma once

#include <windows.h>

#include <functional>

namespace win {

// How long the desktop's shell is given to start a program.
constexpr DWORD kExplorerDeadline = 10000;

enum class CallOutcome {
    Finished,    // `hr` is what the work returned
    TimedOut,    // the deadline passed first; the work goes on alone
    NotStarted,  // no worker thread (`hr` says why)
};

struct DeadlineResult {
    CallOutcome outcome = CallOutcome::NotStarted;
    HRESULT hr = E_FAIL;
};

// Runs `work` on a new thread, in a single-threaded COM apartment of its
// own, and waits up to `deadlineMs` for it, dispatching this thread's
// messages meanwhile. A quit request that arrives during the wait is kept
// for the main loop. After a timeout the work may still finish at any time:
// it owns what it uses (capture by value, no references into the caller's
// frame, no COM objects from this thread), and what it captured is released
// on its own thread when it ends. The window's handlers run during the wait,
// so the caller keeps them from starting the same call again.
DeadlineResult CallWithDeadline(std::function<HRESULT()> work, DWORD deadlineMs);

}  // namespace win
