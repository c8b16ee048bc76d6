// Stands in for the program in the test of self-removal (tests/self_removal_test.cpp),
// through the same two phases:
//
//   self_removal_probe <marker folder>
//       The first phase: runs a copy of itself from a folder of its own in
//       the Windows folder's Temp and exits with the code that copy reports.
//   <copy> /REMOVALCOPY=<...> <marker folder> <first phase's file>
//       The second phase: writes its own path to <marker>\second.txt,
//       reports 4321, waits for the first phase to end, deletes the first
//       phase's file and folder, leaves its own to the next start of Windows
//       and writes what happened to <marker>\done.txt.
//   <any copy> wait <marker file>
//       Runs until the marker file exists (a minute at most), as a copy that
//       runs while another installation replaces it.
#include <windows.h>

#include <string>

#include "listing/installer_copy.h"
#include "product/paths.h"
#include "removal/self_removal.h"

namespace {

constexpr DWORD kReportedCode = 4321;

void WriteText(const std::wstring& path, const std::wstring& text) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &written, nullptr);
    CloseHandle(file);
}

int SecondPhase(const wchar_t* value, const std::wstring& marker, const std::wstring& firstPhase) {
    std::optional<install::FirstPhase> first = install::FirstPhase::FromSwitchValue(value);
    if (!first) return 90;
    WriteText(marker + L"\\second.txt", install::RunningProgram());
    const bool reported = first->Report(kReportedCode);
    const bool ended = first->WaitUntilEnded(60000);
    std::wstring folder(paths::FolderOf(firstPhase));
    folder.pop_back();
    const bool deleted = ended && DeleteFileW(firstPhase.c_str()) && RemoveDirectoryW(folder.c_str());
    const bool scheduled = install::ScheduleOwnDeletion();
    WriteText(marker + L"\\done.txt", L"reported=" + std::to_wstring(reported) + L" ended=" + std::to_wstring(ended) +
                                          L" deleted=" + std::to_wstring(deleted) + L" scheduled=" +
                                          std::to_wstring(scheduled));
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring prefix = install::kSecondPhaseSwitch;
    if (argc == 4 && std::wstring(argv[1]).rfind(prefix, 0) == 0)
        return SecondPhase(argv[1] + prefix.size(), argv[2], argv[3]);
    if (argc == 3 && std::wstring(argv[1]) == L"wait") {
        for (int i = 0; i < 3000 && GetFileAttributesW(argv[2]) == INVALID_FILE_ATTRIBUTES; ++i) Sleep(20);
        return 0;
    }
    if (argc != 2) return 92;
    const std::wstring switches = L"\"" + std::wstring(argv[1]) + L"\" \"" + install::RunningProgram() + L"\"";
    std::optional<DWORD> code = install::RunRemovalFromTemporaryCopy(switches);
    return code ? static_cast<int>(*code) : 91;
}
