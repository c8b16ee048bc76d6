// Another process for the Win32 tests: safety_probe.exe (beside the test
// program), its first line of output read with a deadline, its end awaited
// or forced.
#pragma once

#include <windows.h>

#include <string>

namespace child {

inline std::wstring BesideThisProgram(const std::wstring& name) {
    wchar_t self[MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path(self, length);
    return path.substr(0, path.rfind(L'\\') + 1) + name;
}

class Process {
public:
    Process() = default;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process() {
        Kill();
        if (output_) CloseHandle(output_);
    }

    // Starts `program` with `arguments`, its output into a pipe.
    bool Start(const std::wstring& program, const std::wstring& arguments) {
        SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
        HANDLE write = nullptr;
        if (!CreatePipe(&output_, &write, &inherit, 0)) return false;
        SetHandleInformation(output_, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = write;
        startup.hStdError = write;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        std::wstring command = L"\"" + program + L"\" " + arguments;
        PROCESS_INFORMATION info = {};
        bool started = CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                      nullptr, &startup, &info);
        CloseHandle(write);
        if (!started) return false;
        CloseHandle(info.hThread);
        process_ = info.hProcess;
        id_ = info.dwProcessId;
        return true;
    }

    // The first line the process writes (UTF-8 turned into UTF-16), or ""
    // when it ends or `milliseconds` pass first.
    std::wstring FirstLine(DWORD milliseconds) {
        std::string line;
        const ULONGLONG deadline = GetTickCount64() + milliseconds;
        while (GetTickCount64() < deadline) {
            DWORD available = 0;
            if (!PeekNamedPipe(output_, nullptr, 0, nullptr, &available, nullptr)) break;  // it ended
            if (available == 0) {
                Sleep(10);
                continue;
            }
            char c;
            DWORD read = 0;
            if (!ReadFile(output_, &c, 1, &read, nullptr) || read == 0) break;
            if (c == '\n') break;
            if (c != '\r') line += c;
        }
        std::wstring wide(line.size(), L'\0');
        int n = MultiByteToWideChar(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), wide.data(),
                                    static_cast<int>(wide.size()));
        wide.resize(static_cast<size_t>(n > 0 ? n : 0));
        return wide;
    }

    // Its exit code once it has ended, or STILL_ACTIVE after `milliseconds`.
    DWORD Wait(DWORD milliseconds) {
        if (!process_) return STILL_ACTIVE;
        WaitForSingleObject(process_, milliseconds);
        DWORD code = STILL_ACTIVE;
        GetExitCodeProcess(process_, &code);
        return code;
    }

    void Kill() {
        if (!process_) return;
        TerminateProcess(process_, 9);
        WaitForSingleObject(process_, 10000);
        CloseHandle(process_);
        process_ = nullptr;
    }

    DWORD id() const { return id_; }
    HANDLE handle() const { return process_; }

private:
    HANDLE process_ = nullptr;
    HANDLE output_ = nullptr;
    DWORD id_ = 0;
};

}  // namespace child
