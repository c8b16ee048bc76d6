// Removal that takes the program's own copy too. A running program cannot
// delete its own file, so removal started from the installed copy runs in
// two phases:
//
//   1. The copy puts a second copy of itself into a new folder of its own
//      in the Windows folder's Temp (only administrators may change it),
//      starts it with the same switches and waits for its report.
//   2. The second copy removes the installation and reports how that ended
//      (the exit code); the first phase exits with that code at once, so
//      whoever started it (Settings, a deployment tool) learns the outcome.
//      The second copy then waits for the first to be gone, deletes the
//      installed copy, the record and their folders, and leaves its own file
//      and folder to the next start of Windows (MOVEFILE_DELAY_UNTIL_REBOOT,
//      which Wine's wineboot honours too).
//
// So nothing of the program stays after removal and a restart, and the
// exit code is the removal's.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "win/handles.h"

namespace install {

// The switch that tells the second phase the first one's handles; it goes
// first on the second phase's command line (/D= must stay last).
inline constexpr wchar_t kSecondPhaseSwitch[] = L"/REMOVALCOPY=";


// The first phase: starts a copy of the running program from a new folder
// in the Windows folder's Temp with kSecondPhaseSwitch and `switches` behind
// it, and waits for the removal's exit code (ERROR_INSTALL_FAILURE, 1603,
// when it ended without a report). Nothing when the second phase could not
// be started: the removal then runs in this process, and the copy can only
// go at the next start of Windows.
std::optional<DWORD> RunRemovalFromTemporaryCopy(const std::wstring& switches);

// The second phase's hold on the first: the handles the switch names.
class FirstPhase {
public:
    // From the switch's value; nothing unless the value names the first
    // phase's process (by its ID too) and a pipe, as the first phase gave
    // them. Bad values never close or write anything.
    static std::optional<FirstPhase> FromSwitchValue(std::wstring_view value);

    // Whether the switch's value names a first phase this process may trust,
    // checked without taking its handles: it names the process that started
    // this one, that process runs the installed copy of the program (one of
    // `installedCopies`), and this process runs from a temporary copy's
    // folder in the Windows folder's Temp. Anything else (a program that
    // starts the program with handles of its own) is no second phase.
    static bool IsGenuine(std::wstring_view value, const std::vector<std::wstring>& installedCopies);

    // Hands the removal's exit code to the first phase, which then ends.
    bool Report(DWORD exitCode);

    // True once the first phase has ended, within `milliseconds`.
    bool WaitUntilEnded(DWORD milliseconds);

private:
    FirstPhase(HANDLE process, HANDLE pipe) : process_(process), pipe_(pipe) {}
    handles::UniqueHandle process_;
    handles::UniqueHandle pipe_;
};

// The second phase's own file and folder, at the next start of Windows;
// false (and nothing scheduled) unless the program runs from a folder that
// RunRemovalFromTemporaryCopy makes.
bool ScheduleOwnDeletion();

}  // namespace install
