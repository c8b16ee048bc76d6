// A helper of the end-to-end tests of the command line, run under Wine.
//
//   exit_code run <command line>
//       Starts the command line exactly as given (one argument: program
//       name and switches, as a deployment tool passes them), waits for it
//       and prints "exit=<code>" with the whole 32-bit exit code. Wine's own
//       exit status keeps only the low 8 bits (1603 would read 67).
//   exit_code hold <file> <marker>
//   exit_code hold-shared <file> <marker>
//       Opens the file for reading, without sharing or sharing reading only
//       (as a viewer would), prints "held" and keeps it open until the file
//       <marker> exists (a minute at most).
//   exit_code link <file.lnk> <target> <icon file>
//       Writes a shortcut to <target> with the icon <icon file>,0 through
//       IShellLinkA, as another program would: a shortcut that is not ours.
#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "win/handles.h"

namespace {

int Run(const char* commandLine) {
    std::string line = commandLine;  // CreateProcessA may write into it
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        std::fprintf(stderr, "cannot start %s: error %lu\n", commandLine, GetLastError());
        return 2;
    }
    handles::UniqueHandle processHandle(process.hProcess);
    handles::UniqueHandle threadHandle(process.hThread);
    WaitForSingleObject(processHandle.get(), INFINITE);
    DWORD code = 0;
    if (!GetExitCodeProcess(processHandle.get(), &code)) return 2;
    std::printf("exit=%lu\n", code);
    return 0;
}

int Hold(const char* path, const char* marker, DWORD sharing) {
    handles::UniqueFile file(CreateFileA(path, GENERIC_READ, sharing, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file) {
        std::fprintf(stderr, "cannot open %s: error %lu\n", path, GetLastError());
        return 2;
    }
    std::printf("held\n");
    std::fflush(stdout);
    for (int i = 0; i < 1200 && GetFileAttributesA(marker) == INVALID_FILE_ATTRIBUTES; ++i) Sleep(50);
    return 0;
}

int Link(const char* path, const char* target, const char* icon) {
    if (FAILED(CoInitialize(nullptr))) return 2;
    HRESULT hr;
    {
        handles::ComPtr<IShellLinkA> link;
        handles::ComPtr<IPersistFile> file;
        wchar_t widePath[MAX_PATH];
        hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, link.put_void());
        if (SUCCEEDED(hr)) hr = link->SetPath(target);
        if (SUCCEEDED(hr)) hr = link->SetIconLocation(icon, 0);
        if (SUCCEEDED(hr)) hr = link.As(&file);
        if (SUCCEEDED(hr) && !MultiByteToWideChar(CP_ACP, 0, path, -1, widePath, MAX_PATH)) hr = E_INVALIDARG;
        if (SUCCEEDED(hr)) hr = file->Save(widePath, TRUE);
    }
    CoUninitialize();
    if (FAILED(hr)) std::fprintf(stderr, "cannot write %s: 0x%08lx\n", path, static_cast<unsigned long>(hr));
    return FAILED(hr) ? 2 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "run") == 0) return Run(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "hold") == 0) return Hold(argv[2], argv[3], 0);
    if (argc == 4 && std::strcmp(argv[1], "hold-shared") == 0) return Hold(argv[2], argv[3], FILE_SHARE_READ);
    if (argc == 5 && std::strcmp(argv[1], "link") == 0) return Link(argv[2], argv[3], argv[4]);
    std::fprintf(stderr, "usage: exit_code run <command line> | hold[-shared] <file> <marker> |"
                         " link <lnk> <target> <icon>\n");
    return 2;
}
