#include "win/deadline_call.h"

#include <objbase.h>

#include <utility>

#include "win/handles.h"

namespace win {
namespace {

// Shared by the caller and the worker; whichever lets go last frees it, so
// a worker that outlives its deadline still writes into live memory.
struct CallState {
    std::function<HRESULT()> work;
    HRESULT hr = E_PENDING;
    LONG references = 2;
};

void Release(CallState* state) {
    if (InterlockedDecrement(&state->references) == 0) delete state;
}

DWORD WINAPI Worker(void* parameter) {
    auto* state = static_cast<CallState*>(parameter);
    HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    state->hr = SUCCEEDED(init) ? state->work() : init;
    // What the work captured may hold COM objects of this apartment: they go
    // before it does.
    state->work = nullptr;
    if (SUCCEEDED(init)) CoUninitialize();
    Release(state);
    return 0;
}

// Waits for `object` up to `milliseconds` while dispatching this thread's
// messages. A quit request is taken out of the queue (it would wake every
// wait at once) and handed back in `quitCode`; the wait then goes on without
// dispatching, as the main loop is ending.
bool WaitDispatching(HANDLE object, DWORD milliseconds, bool* quit, WPARAM* quitCode) {
    const ULONGLONG start = GetTickCount64();
    for (;;) {
        ULONGLONG elapsed = GetTickCount64() - start;
        DWORD remaining = elapsed >= milliseconds ? 0 : static_cast<DWORD>(milliseconds - elapsed);
        DWORD woke = *quit ? WaitForSingleObject(object, remaining)
                           : MsgWaitForMultipleObjectsEx(1, &object, remaining, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (woke == WAIT_OBJECT_0) return true;
        if (woke != WAIT_OBJECT_0 + 1 || *quit) return false;  // the deadline, or a failed wait
        MSG msg;
        while (!*quit && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                *quit = true;
                *quitCode = msg.wParam;
                break;
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

}  // namespace

DeadlineResult CallWithDeadline(std::function<HRESULT()> work, DWORD deadlineMs) {
    DeadlineResult result;
    auto* state = new CallState;
    state->work = std::move(work);
    handles::UniqueHandle thread(CreateThread(nullptr, 0, Worker, state, 0, nullptr));
    if (!thread) {
        result.hr = HRESULT_FROM_WIN32(GetLastError());
        delete state;
        return result;
    }
    bool quit = false;
    WPARAM quitCode = 0;
    if (WaitDispatching(thread.get(), deadlineMs, &quit, &quitCode)) {
        result.outcome = CallOutcome::Finished;
        result.hr = state->hr;
    } else {
        result.outcome = CallOutcome::TimedOut;
        result.hr = HRESULT_FROM_WIN32(ERROR_TIMEOUT);
    }
    Release(state);
    if (quit) PostQuitMessage(static_cast<int>(quitCode));
    return result;
}

}  // namespace win
