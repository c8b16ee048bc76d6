// A second copy of the program's safety pieces, for the Win32 tests that
// need another process.
//
//   safety_probe instance <mutex name>
//       Takes the single-instance mark: exit code 0 when acquired (it then
//       prints "acquired" and holds it until killed), 1618 when another copy
//       holds it, 1 when it failed.
//   safety_probe squat <name>
//       Holds <name> with an event, as any program may: prints "held" and
//       keeps it until killed.
//   safety_probe pending <path>
//       Starts writing <path> through the checked writer: prints the
//       temporary file's path once some bytes are in it, then waits to be
//       killed before it commits.
#include <windows.h>

#include <cstdio>
#include <string>

#include "win/safe_file.h"
#include "win/single_instance.h"

namespace {

void Say(const std::wstring& line) {
    std::string utf8(static_cast<size_t>(line.size() * 3 + 1), '\0');
    int n = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), utf8.data(),
                                static_cast<int>(utf8.size()), nullptr, nullptr);
    utf8.resize(static_cast<size_t>(n > 0 ? n : 0));
    std::printf("%s\n", utf8.c_str());
    std::fflush(stdout);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) return 2;
    std::wstring mode = argv[1];
    if (mode == L"instance") {
        win::SingleInstance instance = win::AcquireSingleInstance(argv[2]);
        if (instance.state == win::InstanceState::HeldElsewhere) return ERROR_INSTALL_ALREADY_RUNNING;
        if (instance.state != win::InstanceState::Acquired) return 1;
        Say(L"acquired");
        Sleep(INFINITE);
    }
    if (mode == L"squat") {
        HANDLE event = CreateEventW(nullptr, TRUE, FALSE, argv[2]);
        if (!event) return 1;
        Say(L"held");
        Sleep(INFINITE);
    }
    if (mode == L"pending") {
        win::PendingFile file;
        const char bytes[] = "half of a file";
        if (!file.Create(argv[2]) || !file.Write(bytes, sizeof bytes - 1)) return 1;
        Say(file.temporaryPath());
        Sleep(INFINITE);
    }
    return 2;
}
