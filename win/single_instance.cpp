#include "win/single_instance.h"

namespace win {

SingleInstance AcquireSingleInstance(const wchar_t* name) {
    SingleInstance instance;
    // The mark is the object itself, not its ownership: ownership is per
    // thread, and a second acquisition on the same thread would be granted.
    // The default security keeps it to administrators and SYSTEM, who alone
    // run this program.
    instance.mutex.reset(CreateMutexW(nullptr, FALSE, name));
    DWORD error = GetLastError();
    if (!instance.mutex) {
        // It exists, made by an account whose object this one may not open.
        instance.state = error == ERROR_ACCESS_DENIED ? InstanceState::HeldElsewhere : InstanceState::Unavailable;
        instance.error = error;
        return instance;
    }
    if (error == ERROR_ALREADY_EXISTS) {
        instance.mutex.reset();
        instance.state = InstanceState::HeldElsewhere;
        instance.error = error;
        return instance;
    }
    instance.state = InstanceState::Acquired;
    return instance;
}

bool BringFirstCopyToFront(const wchar_t* windowClass) {
    HWND window = FindWindowW(windowClass, nullptr);
    if (!window) return false;
    if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
    // A modal dialog of that window (the folder browser, a message box) is
    // what the user has to answer.
    HWND popup = GetLastActivePopup(window);
    HWND front = popup && IsWindowVisible(popup) ? popup : window;
    SetForegroundWindow(front);
    return true;
}

}  // namespace win
