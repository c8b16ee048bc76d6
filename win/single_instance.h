// One installation at a time on the machine. Two copies that install at
// once mix their shortcuts and lose each other's log, whoever started them
// and in whichever session. A named mutex in the Global\ namespace marks a
// running copy; standard users cannot create objects there, so none can
// squat the name to stop installations, and the object goes when the last
// copy holding it ends, however it ends.
#pragma once

#include <windows.h>

#include "win/handles.h"

namespace win {

// The name every copy of the program uses.
constexpr wchar_t kInstallationMutexName[] = L"Global\\HelanSetup.Installation.{5B0C6A8E-3F7D-4C1B-9E5A-2D84F1C7B306}";

enum class InstanceState {
    Acquired,       // this is the only copy: go ahead
    HeldElsewhere,  // another copy runs (exit with 1618, or bring it to the front)
    // The mark cannot be taken (`error`): another kind of object holds its
    // name (ERROR_INVALID_HANDLE), or the system refused. Nothing then
    // guards the installation, so this counts as another copy running.
    Unavailable,
};

struct SingleInstance {
    InstanceState state = InstanceState::Unavailable;
    DWORD error = ERROR_SUCCESS;
    handles::UniqueHandle mutex;  // held until the program ends
};

// Takes the machine-wide mark `name`. A second acquisition, from this
// process or any other, finds it held for as long as the first one's handle
// is open.
SingleInstance AcquireSingleInstance(const wchar_t* name = kInstallationMutexName);

// Brings the first copy's window to the front: its top-level window of
// class `windowClass` in this session, restored if minimised, or the
// dialog it shows (the folder browser, a message box). False when no such
// window is found: the other copy runs without a window, or in another
// session.
bool BringFirstCopyToFront(const wchar_t* windowClass);

}  // namespace win
