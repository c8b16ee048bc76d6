// A helper of the end-to-end test of a session that ends mid-installation,
// run under Wine: it plays Windows' part at a logoff.
//
//   end_session <folder> <file>...
//       Waits (a minute at most) until <folder> exists, which the wizard
//       makes just before its first pause, then sends the main window
//       WM_QUERYENDSESSION and WM_ENDSESSION, as Windows does, each
//       waiting for its answer. Once WM_ENDSESSION has returned Windows may
//       end the process at any moment: it prints "query=<answer>" and, for
//       each <file>, "present=<n>" or "missing=<n>" (its place among them,
//       from 1) as the disk holds it right then. "ready" comes first, once
//       the window is found: start it before the installation.
#include <windows.h>

#include <cstdio>

namespace {

constexpr wchar_t kMainWindowClass[] = L"HelanSetupMainWindow";

bool Exists(const wchar_t* path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: end_session <folder> <file>...\n");
        return 2;
    }
    const ULONGLONG deadline = GetTickCount64() + 60000;
    HWND window = nullptr;
    while (GetTickCount64() < deadline && !(window = FindWindowW(kMainWindowClass, nullptr))) Sleep(10);
    std::printf("ready\n");
    std::fflush(stdout);
    while (GetTickCount64() < deadline && !Exists(argv[1])) Sleep(5);
    if (!window || !Exists(argv[1])) {
        std::fprintf(stderr, "no main window, or the folder never appeared\n");
        return 2;
    }
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 30000, &answer)) {
        std::fprintf(stderr, "WM_QUERYENDSESSION got no answer: error %lu\n", GetLastError());
        return 2;
    }
    DWORD_PTR ignored = 0;
    if (!SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL, 30000, &ignored)) {
        std::fprintf(stderr, "WM_ENDSESSION got no answer: error %lu\n", GetLastError());
        return 2;
    }
    std::printf("query=%d\n", answer ? 1 : 0);
    for (int i = 2; i < argc; ++i) std::printf("%s=%d\n", Exists(argv[i]) ? "present" : "missing", i - 1);
    return 0;
}
