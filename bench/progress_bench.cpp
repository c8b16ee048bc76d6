// What the installation's progress loop costs: 100 position writes, each
// followed by its caption write, on the progress page of the real main
// window, without dispatching messages in between (as the installation
// does). Each write paints at once; prints milliseconds per write pair.
// Run it on a display (bench/startup_bench.sh does, on its Xvfb screen).
#include "ui/main_window.h"

#include <windows.h>
#include <ole2.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

double Now() {
    LARGE_INTEGER frequency, counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    return counter.QuadPart * 1000.0 / frequency.QuadPart;
}

void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

}  // namespace

int main() {
    if (FAILED(OleInitialize(nullptr))) return 1;
    ui::MainWindowEvents events;
    ui::MainWindow window;
    if (!window.Create(GetModuleHandleW(nullptr), events, SW_SHOWNORMAL)) return 1;
    window.SetCurrentPage(ui::Page::Progress);
    Pump();

    std::vector<double> rounds;
    for (int round = 0; round < 5; ++round) {
        window.SetProgressPosition(0);
        window.SetProgressCaption(L"0%");
        Pump();
        std::vector<double> writes;
        double start = Now();
        for (int i = 1; i <= 100; ++i) {
            double t = Now();
            window.SetProgressPosition(i);
            window.SetProgressCaption(std::to_wstring(window.ProgressPosition()) + L"%");
            writes.push_back(Now() - t);
        }
        double total = Now() - start;
        std::sort(writes.begin(), writes.end());
        std::printf("round %d: 100 writes of position and caption in %.1f ms: median %.3f ms, slowest %.3f ms\n",
                    round + 1, total, writes[50], writes.back());
        rounds.push_back(total);
    }
    std::sort(rounds.begin(), rounds.end());
    std::printf("median round: %.1f ms for 100 writes (%.3f ms per write pair)\n", rounds[2], rounds[2] / 100);
    window.Close();
    OleUninitialize();
    return 0;
}
