// A helper of the end-to-end tests, run under Wine beside the program.
//
//   process_probe windows
//       One line per running copy of the program (a visible top-level window
//       titled 禾岚物流网安装程序): "<pid>\t<program file>\t<current directory>",
//       UTF-8, read from the process's own parameters block.
//   process_probe load [--restricted] <dll>...
//       Loads each DLL by bare name, as careless code would, after
//       RestrictDllSearch when --restricted is given; prints "<dll>\t<path>"
//       or "<dll>\tnot loaded".
//   process_probe refuse-main-window <seconds>
//       Installs window_blocker.dll (beside the probe) as a global CBT hook
//       that refuses the program's main window, prints "ready" and keeps it
//       installed for the given time.
//   process_probe close
//       Posts WM_CLOSE to the program's main window only, as another
//       program's close request does (taskkill without /F posts it to each
//       top-level window of the process, its dialogs too, in no set order).
//       Ends with 0 when one window was asked, 1 otherwise.
//   process_probe icon <size> <file.ico>
//       The first image of the icon file drawn at size x size, as the
//       program draws its icon for the window: "<size>, <size>, <pixel>, ..."
//       with each pixel 0xAARRGGBB in decimal, top row first, the form of an
//       X window's _NET_WM_ICON.
#include <windows.h>
#include <winternl.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <string>
#include <vector>

#include "win/dll_safety.h"
#include "win/handles.h"
#include "win/proc_address.h"

namespace {

constexpr wchar_t kMainWindowTitle[] = L"禾岚物流网安装程序";

// Where RTL_USER_PROCESS_PARAMETERS keeps CurrentDirectory.DosPath
// (winternl.h leaves the field unnamed): after nine fields, of which six
// are pointers or handles. The probe reads a process of its own kind.
constexpr size_t kCurrentDirectoryOffset = sizeof(void*) == 8 ? 0x38 : 0x24;

std::string Utf8(std::wstring_view s) {
    if (s.empty()) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n, nullptr, nullptr);
    return out;
}

template <typename T>
bool ReadRemote(HANDLE process, const void* address, T* out) {
    SIZE_T read = 0;
    return ReadProcessMemory(process, address, out, sizeof *out, &read) && read == sizeof *out;
}

bool ReadRemoteString(HANDLE process, const UNICODE_STRING& s, std::wstring* out) {
    out->assign(s.Length / sizeof(wchar_t), L'\0');
    SIZE_T read = 0;
    return s.Length == 0 ||
           (ReadProcessMemory(process, s.Buffer, out->data(), s.Length, &read) && read == s.Length);
}

// The program file and current directory of process `pid`, from its PEB.
bool DescribeProcess(DWORD pid, std::wstring* image, std::wstring* currentDirectory) {
    using QueryFn = NTSTATUS(NTAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);
    auto query = ProcAddress<QueryFn>(GetModuleHandleA("ntdll.dll"), "NtQueryInformationProcess");
    handles::UniqueHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid));
    if (!query || !process) return false;
    PROCESS_BASIC_INFORMATION info = {};
    if (query(process.get(), ProcessBasicInformation, &info, sizeof info, nullptr) != 0) return false;
    PEB peb = {};
    RTL_USER_PROCESS_PARAMETERS params = {};
    UNICODE_STRING directory = {};
    const char* paramsAddress = nullptr;
    if (!ReadRemote(process.get(), info.PebBaseAddress, &peb)) return false;
    paramsAddress = reinterpret_cast<const char*>(peb.ProcessParameters);
    return ReadRemote(process.get(), paramsAddress, &params) &&
           ReadRemote(process.get(), paramsAddress + kCurrentDirectoryOffset, &directory) &&
           ReadRemoteString(process.get(), params.ImagePathName, image) &&
           ReadRemoteString(process.get(), directory, currentDirectory);
}

BOOL CALLBACK CollectMainWindow(HWND hwnd, LPARAM param) {
    wchar_t title[64] = L"";
    GetWindowTextW(hwnd, title, 64);
    if (IsWindowVisible(hwnd) && std::wcscmp(title, kMainWindowTitle) == 0)
        reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
    return TRUE;
}

std::vector<HWND> MainWindows() {
    std::vector<HWND> windows;
    EnumWindows(CollectMainWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

int CloseMainWindow() {
    const std::vector<HWND> windows = MainWindows();
    if (windows.size() != 1) {
        std::fprintf(stderr, "%u main windows\n", static_cast<unsigned>(windows.size()));
        return 1;
    }
    return PostMessageW(windows.front(), WM_CLOSE, 0, 0) ? 0 : 1;
}

int ListWindows() {
    for (HWND window : MainWindows()) {
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        std::wstring image, directory;
        if (!DescribeProcess(pid, &image, &directory)) {
            std::fprintf(stderr, "cannot read process %lu: error %lu\n", pid, GetLastError());
            return 1;
        }
        std::printf("%lu\t%s\t%s\n", pid, Utf8(image).c_str(), Utf8(directory).c_str());
    }
    return 0;
}

int LoadByName(int argc, wchar_t** argv) {
    int first = 0;
    if (argc > 0 && std::wcscmp(argv[0], L"--restricted") == 0) {
        RestrictDllSearch();
        first = 1;
    }
    for (int i = first; i < argc; ++i) {
        HMODULE module = LoadLibraryW(argv[i]);
        wchar_t path[MAX_PATH] = L"not loaded";
        if (module) GetModuleFileNameW(module, path, MAX_PATH);
        std::printf("%s\t%s\n", Utf8(argv[i]).c_str(), Utf8(path).c_str());
    }
    return 0;
}

// The first image of an ICO file, as CreateIconFromResourceEx takes it.
std::vector<BYTE> IcoImage(const wchar_t* path) {
    handles::UniqueFile file(
        CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return {};
    std::vector<BYTE> bytes(GetFileSize(file.get(), nullptr));
    DWORD read = 0;
    if (!ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
        read != bytes.size() || bytes.size() < 22)
        return {};
    auto dword = [&](size_t at) {
        return static_cast<size_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24);
    };
    size_t size = dword(6 + 8), offset = dword(6 + 12);  // ICONDIRENTRY: dwBytesInRes, dwImageOffset
    if (offset > bytes.size() || size > bytes.size() - offset) return {};
    return std::vector<BYTE>(bytes.begin() + offset, bytes.begin() + offset + size);
}

int PrintIcon(int size, const wchar_t* icoPath) {
    std::vector<BYTE> image = IcoImage(icoPath);
    if (image.empty()) return 1;
    handles::UniqueIcon icon(CreateIconFromResourceEx(image.data(), static_cast<DWORD>(image.size()), TRUE,
                                                      0x00030000, size, size, LR_DEFAULTCOLOR));
    ICONINFO info = {};
    if (!icon || !GetIconInfo(icon.get(), &info)) return 1;
    handles::UniqueGdi<HBITMAP> color(info.hbmColor), mask(info.hbmMask);
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    bmi.bmiHeader.biWidth = size;
    bmi.bmiHeader.biHeight = -size;  // top row first
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    std::vector<DWORD> pixels(static_cast<size_t>(size) * size);
    handles::UniqueDc dc(CreateCompatibleDC(nullptr));
    if (GetDIBits(dc.get(), color.get(), 0, size, pixels.data(), &bmi, DIB_RGB_COLORS) != size) return 1;
    std::printf("%d, %d", size, size);
    for (DWORD p : pixels) std::printf(", %lu", p);
    std::printf("\n");
    return 0;
}

int RefuseMainWindow(int seconds) {
    wchar_t path[MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    wchar_t* slash = length ? std::wcsrchr(path, L'\\') : nullptr;
    if (!slash || slash - path + std::size(L"\\window_blocker.dll") > MAX_PATH) return 1;
    std::wcscpy(slash, L"\\window_blocker.dll");
    handles::UniqueModule blocker(LoadLibraryExW(path, nullptr, 0));
    auto hook = ProcAddress<HOOKPROC>(blocker.get(), "RefuseMainWindow");
    if (!hook) return 1;
    HHOOK installed = SetWindowsHookExW(WH_CBT, hook, blocker.get(), 0);
    if (!installed) return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    // Hooks are called through this thread's queue: keep it pumping.
    DWORD end = GetTickCount() + static_cast<DWORD>(seconds) * 1000;
    MSG msg;
    while (static_cast<LONG>(end - GetTickCount()) > 0) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
    UnhookWindowsHookEx(installed);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc >= 2 && std::wcscmp(argv[1], L"windows") == 0) return ListWindows();
    if (argc >= 2 && std::wcscmp(argv[1], L"load") == 0) return LoadByName(argc - 2, argv + 2);
    if (argc == 2 && std::wcscmp(argv[1], L"close") == 0) return CloseMainWindow();
    if (argc == 4 && std::wcscmp(argv[1], L"icon") == 0) return PrintIcon(_wtoi(argv[2]), argv[3]);
    if (argc == 3 && std::wcscmp(argv[1], L"refuse-main-window") == 0) return RefuseMainWindow(_wtoi(argv[2]));
    std::fprintf(stderr, "usage: process_probe windows | load [--restricted] <dll>... | close | icon <size> <file.ico> | refuse-main-window <seconds>\n");
    return 2;
}
