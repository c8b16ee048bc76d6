// A helper of the end-to-end tests of the command line, run under Wine.
//
//   exit_code run <command line>
//       Starts the command line exactly as given (one argument: program
//       name and switches, as a deployment tool passes them), waits for it
//       and prints "exit=<code>" with the whole 32-bit exit code. Wine's own
//       exit status keeps only the low 8 bits (1603 would read 67). Each
//       "{U+XXXX}" in it stands for that one UTF-16 unit, so that a line can
//       hold what no UTF-8 argument can: a surrogate without its partner.
//   exit_code hold <file> <marker>
//   exit_code hold-shared <file> <marker>
//       Opens the file for reading, without sharing or sharing reading only
//       (as a viewer would), prints "held" and keeps it open until the file
//       <marker> exists (a minute at most).
//   exit_code link <file.lnk> <target> <icon file> [arguments]
//       Writes a shortcut to <target> (with <arguments>) with the icon
//       <icon file>,0 through IShellLinkW, as another program would: a
//       shortcut that is not ours.
//   exit_code reglink HKCU|HKLM <subkey> <\Registry\… target>
//       Plants a (volatile) registry link at <subkey>, in the 64-bit view,
//       naming <target>, as a hostile program of the user would.
//   exit_code regunlink HKCU|HKLM <subkey>
//       Deletes the registry link at <subkey> itself.
#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "win/handles.h"

namespace {

std::wstring Unescaped(const wchar_t* line) {
    std::wstring out(line);
    for (size_t at = out.find(L"{U+"); at != std::wstring::npos; at = out.find(L"{U+", at + 1)) {
        size_t end = out.find(L'}', at);
        if (end == std::wstring::npos || end - at - 3 != 4) continue;
        wchar_t unit = static_cast<wchar_t>(std::wcstoul(out.substr(at + 3, 4).c_str(), nullptr, 16));
        out.replace(at, end - at + 1, 1, unit);
    }
    return out;
}

int Run(const wchar_t* commandLine) {
    std::wstring line = Unescaped(commandLine);  // CreateProcessW may write into it
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        std::fprintf(stderr, "cannot start the command line: error %lu\n", GetLastError());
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

int Hold(const wchar_t* path, const wchar_t* marker, DWORD sharing) {
    handles::UniqueFile file(CreateFileW(path, GENERIC_READ, sharing, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file) {
        std::fprintf(stderr, "cannot open the file: error %lu\n", GetLastError());
        return 2;
    }
    std::printf("held\n");
    std::fflush(stdout);
    for (int i = 0; i < 1200 && GetFileAttributesW(marker) == INVALID_FILE_ATTRIBUTES; ++i) Sleep(50);
    return 0;
}

int Link(const wchar_t* path, const wchar_t* target, const wchar_t* icon, const wchar_t* arguments) {
    if (FAILED(CoInitialize(nullptr))) return 2;
    HRESULT hr;
    {
        handles::ComPtr<IShellLinkW> link;
        handles::ComPtr<IPersistFile> file;
        hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.put_void());
        if (SUCCEEDED(hr)) hr = link->SetPath(target);
        if (SUCCEEDED(hr)) hr = link->SetIconLocation(icon, 0);
        if (SUCCEEDED(hr) && arguments) hr = link->SetArguments(arguments);
        if (SUCCEEDED(hr)) hr = link.As(&file);
        if (SUCCEEDED(hr)) hr = file->Save(path, TRUE);
    }
    CoUninitialize();
    if (FAILED(hr)) std::fprintf(stderr, "cannot write the shortcut: 0x%08lx\n", static_cast<unsigned long>(hr));
    return FAILED(hr) ? 2 : 0;
}

int RegistryLink(const wchar_t* root, const wchar_t* subkey, const wchar_t* target) {
    const HKEY base = std::wcscmp(root, L"HKLM") == 0 ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    handles::UniqueKey link;
    LSTATUS status = RegCreateKeyExW(base, subkey, 0, nullptr, REG_OPTION_CREATE_LINK | REG_OPTION_VOLATILE,
                                     KEY_ALL_ACCESS | KEY_CREATE_LINK | KEY_WOW64_64KEY, nullptr, link.put(), nullptr);
    if (status == ERROR_SUCCESS)
        status = RegSetValueExW(link.get(), L"SymbolicLinkValue", 0, REG_LINK, reinterpret_cast<const BYTE*>(target),
                                static_cast<DWORD>(std::wcslen(target) * sizeof(wchar_t)));
    if (status != ERROR_SUCCESS) std::fprintf(stderr, "cannot plant the registry link: error %ld\n", status);
    return status == ERROR_SUCCESS ? 0 : 2;
}

int DeleteRegistryLink(const wchar_t* root, const wchar_t* subkey) {
    const HKEY base = std::wcscmp(root, L"HKLM") == 0 ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    handles::UniqueKey link;
    if (RegOpenKeyExW(base, subkey, REG_OPTION_OPEN_LINK, DELETE | KEY_WOW64_64KEY, link.put()) != ERROR_SUCCESS) return 2;
    using NtDeleteKeyFn = LONG(NTAPI*)(HANDLE);
    const auto ntDeleteKey = reinterpret_cast<NtDeleteKeyFn>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtDeleteKey")));
    return ntDeleteKey && ntDeleteKey(link.get()) == 0 ? 0 : 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 3 && std::wcscmp(argv[1], L"run") == 0) return Run(argv[2]);
    if (argc == 4 && std::wcscmp(argv[1], L"hold") == 0) return Hold(argv[2], argv[3], 0);
    if (argc == 4 && std::wcscmp(argv[1], L"hold-shared") == 0) return Hold(argv[2], argv[3], FILE_SHARE_READ);
    if ((argc == 5 || argc == 6) && std::wcscmp(argv[1], L"link") == 0)
        return Link(argv[2], argv[3], argv[4], argc == 6 ? argv[5] : nullptr);
    if (argc == 5 && std::wcscmp(argv[1], L"reglink") == 0) return RegistryLink(argv[2], argv[3], argv[4]);
    if (argc == 4 && std::wcscmp(argv[1], L"regunlink") == 0) return DeleteRegistryLink(argv[2], argv[3]);
    std::fprintf(stderr, "usage: exit_code run <command line> | hold[-shared] <file> <marker> |"
                         " link <lnk> <target> <icon> [arguments] | reglink HKCU|HKLM <subkey> <target> |"
                         " regunlink HKCU|HKLM <subkey>\n");
    return 2;
}
