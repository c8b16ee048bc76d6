#include "win/dpi.h"

#include "win/dll_safety.h"
#include "win/proc_address.h"

namespace win {
namespace {

// Each is looked up, never imported: the program must start on Windows 7.
using SetProcessDpiAwarenessContextFn = BOOL(WINAPI*)(HANDLE);
using SetProcessDpiAwareFn = BOOL(WINAPI*)();
using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);

// DPI_AWARENESS_CONTEXT values, as the headers of Windows 10 define them.
const HANDLE kPerMonitorAwareV2 = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4));
const HANDLE kPerMonitorAware = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-3));
constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI

HMODULE User32() { return GetModuleHandleW(L"user32.dll"); }

int ScreenDpi() {
    HDC screen = GetDC(nullptr);
    int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : kDefaultDpi;
}

// shcore is no KnownDLL: from the system folder, at its first use only
// (Windows 10 answers through user32 and never needs it), then kept.
GetDpiForMonitorFn DpiForMonitorFunction() {
    static handles::UniqueModule shcore = LoadSystemLibrary(L"shcore.dll");
    return ProcAddress<GetDpiForMonitorFn>(shcore.get(), "GetDpiForMonitor");
}

}  // namespace

void MakeProcessDpiAware() {
    HMODULE user32 = User32();
    if (auto setContext = ProcAddress<SetProcessDpiAwarenessContextFn>(user32, "SetProcessDpiAwarenessContext")) {
        if (setContext(kPerMonitorAwareV2) || setContext(kPerMonitorAware)) return;
        // Refused: awareness was already set, by the manifest or an earlier call.
        if (GetLastError() == ERROR_ACCESS_DENIED) return;
    }
    if (auto setAware = ProcAddress<SetProcessDpiAwareFn>(user32, "SetProcessDPIAware")) setAware();
}

int DpiOfMonitor(HMONITOR monitor) {
    if (monitor) {
        if (GetDpiForMonitorFn forMonitor = DpiForMonitorFunction()) {
            UINT x = 0, y = 0;
            if (SUCCEEDED(forMonitor(monitor, kEffectiveDpi, &x, &y)) && x > 0) return static_cast<int>(x);
        }
    }
    return ScreenDpi();
}

int DpiOfWindow(HWND hwnd) {
    if (auto forWindow = ProcAddress<GetDpiForWindowFn>(User32(), "GetDpiForWindow")) {
        UINT dpi = forWindow(hwnd);
        if (dpi > 0) return static_cast<int>(dpi);
    }
    return DpiOfMonitor(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST));
}

}  // namespace win
