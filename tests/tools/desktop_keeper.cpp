// Holds Wine's desktop up for a whole end-to-end test. Wine starts its
// desktop process for the first window a prefix makes and stops it a few
// seconds after the last program has ended; a window made, or a program
// started, while that process starts or stops gets no display driver ("The
// explorer process failed to start"). On Windows the shell's desktop is up
// before any program and stays, and so it is here: this makes one hidden
// top-level window on its only thread, prints "ready" once the window is
// there, and stays until it is ended.
#include <windows.h>

#include <cstdio>

int wmain() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"HelanTestDesktopKeeper";
    HWND window = RegisterClassW(&windowClass)
                      ? CreateWindowExW(0, windowClass.lpszClassName, L"", WS_OVERLAPPED, 0, 0, 1, 1, nullptr,
                                        nullptr, windowClass.hInstance, nullptr)
                      : nullptr;
    if (!window) {
        std::fprintf(stderr, "no window on the desktop: error %lu\n", GetLastError());
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    return 0;
}
