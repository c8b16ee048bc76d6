#include "win/message_pump.h"

#include <windows.h>

namespace win {
namespace {

// Dispatches what is waiting, as the main loop does, but leaves a quit
// request in the queue. Returns false when a quit request is at the head.
bool DispatchWaitingEvents() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        if (msg.message == WM_QUIT) return false;
        // Take exactly the kind of message that was seen; the filter keeps
        // a quit request that arrived meanwhile in the queue.
        if (!PeekMessageW(&msg, nullptr, msg.message, msg.message, PM_REMOVE)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return true;
}

}  // namespace

void WaitProcessingEvents(int milliseconds) {
    if (milliseconds <= 0) return;
    const DWORD start = GetTickCount();
    const DWORD length = static_cast<DWORD>(milliseconds);
    for (;;) {
        bool quitWaiting = !DispatchWaitingEvents();
        // Unsigned difference: right across the clock's wrap-around.
        DWORD elapsed = GetTickCount() - start;
        if (elapsed > length) return;
        DWORD remaining = length - elapsed + 1;
        if (quitWaiting) {
            // Only the quit request is left and it stays for the main loop;
            // there is nothing to dispatch, so just let the time pass.
            Sleep(remaining);
        } else {
            MsgWaitForMultipleObjectsEx(0, nullptr, remaining, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        }
    }
}

}  // namespace win
