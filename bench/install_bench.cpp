// A quick installation against the real main window, timed from the click
// to the finish page: wall time and the process's CPU time over the same
// span (the two waits should leave the processor idle). Prints figures for
// several runs; each run removes what the one before installed.
// Run: build/win64/wine-run build/win64/install_bench.exe [runs]
#include <windows.h>
#include <ole2.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/session.h"
#include "win/special_folders.h"
#include "ui/main_window.h"
#include "app/page_flow.h"
#include "app/wizard_system.h"

namespace {

// FILETIME counts 100 ns units in two 32-bit halves; joined, 15,000,000 units give 1.5 s.
double Seconds(const FILETIME& ft) {
    ULARGE_INTEGER v;
    v.LowPart = ft.dwLowDateTime;
    v.HighPart = ft.dwHighDateTime;
    return static_cast<double>(v.QuadPart) / 1e7;
}

// Sums the time of all the process's threads, so with several cores busy it can exceed the wall
// time.
double ProcessCpuSeconds() {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    return Seconds(kernel) + Seconds(user);
}

// Failures are ignored, as a file may be missing. The icon goes before its folder, because
// RemoveDirectoryW takes only an empty one.
void RemoveProducts() {
    const std::wstring desktop = win::GetShellFolder(win::SpecialFolder::Desktop);
    const std::wstring folder = win::GetShellFolder(win::SpecialFolder::Windows) + L"禾岚物流网\\";
    DeleteFileW((desktop + L"禾岚物流网.lnk").c_str());
    DeleteFileW((desktop + L"禾岚物流云管理.lnk").c_str());
    DeleteFileW((folder + L"禾岚物流网.ico").c_str());
    RemoveDirectoryW(folder.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    OleInitialize(nullptr);
    Session session;
    session.browser.program = L"C:\\windows\\system32\\winebrowser.exe";
    ui::MainWindow window;
    WindowsWizardSystem system(window);
    Wizard wizard(session, window, system);
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    std::vector<double> walls, cpus;
    for (int i = 0; i < runs; ++i) {
        HWND hwnd = window.Create(GetModuleHandleW(nullptr), {}, SW_SHOWNOACTIVATE);
        if (!hwnd) {
            std::fprintf(stderr, "cannot create the main window\n");
            return 1;
        }
        LARGE_INTEGER t0, t1;
        double cpu0 = ProcessCpuSeconds();
        QueryPerformanceCounter(&t0);
        wizard.OnQuickInstallClicked();
        QueryPerformanceCounter(&t1);
        double cpu = ProcessCpuSeconds() - cpu0;
        double wall = static_cast<double>(t1.QuadPart - t0.QuadPart) / static_cast<double>(frequency.QuadPart);
        if (window.CurrentPage() != ui::PageNumber(ui::Page::Finish)) std::fprintf(stderr, "run %d did not end on the finish page\n", i + 1);
        std::printf("run %d: wall %.1f ms, cpu %.1f ms (%.1f%% of wall)\n", i + 1, wall * 1e3, cpu * 1e3,
                    100.0 * cpu / wall);
        walls.push_back(wall);
        cpus.push_back(cpu);
        DestroyWindow(hwnd);
        RemoveProducts();
    }
    std::sort(walls.begin(), walls.end());
    std::sort(cpus.begin(), cpus.end());
    double wall = walls[walls.size() / 2], cpu = cpus[cpus.size() / 2];
    std::printf("median of %d: wall %.1f ms (%.1f ms beyond the two 500 ms waits), cpu %.1f ms (%.1f%% of wall)\n",
                runs, wall * 1e3, wall * 1e3 - 1000.0, cpu * 1e3, 100.0 * cpu / wall);
    OleUninitialize();
    return 0;
}
