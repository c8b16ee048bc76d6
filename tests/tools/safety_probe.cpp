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
//   safety_probe forge <program>
//       Plays a program that forges a removal's second phase: starts
//       <program> /REMOVALCOPY=<its own id>,<its own process handle>,<a pipe>
//       /UNINSTALL /S with those handles inheritable, as the installed
//       copy's first phase would, and prints "exit=<code>" and what came
//       down the pipe ("report=<code>" or "report=none").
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
    if (mode == L"forge") {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE readEnd = nullptr, writeEnd = nullptr, self = nullptr;
        if (!CreatePipe(&readEnd, &writeEnd, &inherit, sizeof(DWORD)) ||
            !SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0) ||
            !DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), &self,
                             SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, TRUE, 0))
            return 1;
        std::wstring line = L"\"" + std::wstring(argv[2]) + L"\" /REMOVALCOPY=" + std::to_wstring(GetCurrentProcessId()) +
                            L"," + std::to_wstring(reinterpret_cast<ULONG_PTR>(self)) + L"," +
                            std::to_wstring(reinterpret_cast<ULONG_PTR>(writeEnd)) + L" /UNINSTALL /S";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (!CreateProcessW(argv[2], line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
            return 1;
        CloseHandle(writeEnd);
        DWORD report = 0, read = 0;
        const bool reported = ReadFile(readEnd, &report, sizeof report, &read, nullptr) && read == sizeof report;
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        Say(L"exit=" + std::to_wstring(code));
        Say(reported ? L"report=" + std::to_wstring(report) : std::wstring(L"report=none"));
        return 0;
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
