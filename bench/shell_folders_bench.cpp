// What telling shell folders by identity costs removal: gathering every
// known folder of every profile (opening each one), then one question per
// folder removal looks at. Prints figures; asserts nothing.
//
//   build/win64/wine-run build/win64/shell_folders_bench.exe [rounds]
#include <windows.h>
#include <objbase.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "removal/shell_folder_identity.h"

namespace {

// Takes two performance counter readings; at 10,000,000 ticks a second, 25,000 ticks apart gives
// 2.5 ms.
double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

}  // namespace

int main(int argc, char** argv) {
    // An argument that is no number reads as 0 and is raised to 1, so the means below never divide
    // by zero.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
    wchar_t windows[MAX_PATH];
    GetWindowsDirectoryW(windows, MAX_PATH);
    const std::wstring asked[] = {std::wstring(windows) + L"\\禾岚物流网\\", L"C:\\Tools\\", std::wstring(windows)};
    double gather = 0, first = 0, ask = 0;
    size_t count = 0;
    int questions = 0;
    for (int round = 0; round < rounds; ++round) {
        LARGE_INTEGER start, gathered, asked_;
        QueryPerformanceCounter(&start);
        // Built anew in each round, so every round pays for the whole gathering, and destroyed at
        // the round's end, before COM is closed.
        const install::ShellFolders folders = install::ShellFolders::Collect();
        QueryPerformanceCounter(&gathered);
        // The volatile store keeps the compiler from discarding the answer; the loop's own small
        // cost is timed with it.
        for (const std::wstring& path : asked) { volatile bool shell = folders.IsShellFolder(path); (void)shell; ++questions; }
        QueryPerformanceCounter(&asked_);
        const double took = Milliseconds(start, gathered);
        // Shown apart because caches may be cold in the first round; the mean still includes it.
        if (round == 0) first = took;
        gather += took;
        ask += Milliseconds(gathered, asked_);
        count = folders.Paths().size();
    }
    std::printf("shell folders gathered: %zu\n", count);
    std::printf("gathering: first %.1f ms, mean of %d %.1f ms\n", first, rounds, gather / rounds);
    // Divides by questions, not rounds: the default 5 rounds of 3 paths make 15.
    std::printf("one question: %.3f ms (mean of %d)\n", ask / questions, questions);
    CoUninitialize();
    return 0;
}
