// What writing a desktop shortcut through the program's writer costs (the
// shell's shortcut object, saved into memory, read back, then written through
// the checked writer), against writing the same shortcut straight through
// IShellLinkW + IPersistFile in the same run. Prints the median time of each
// (kCalls calls, interleaved so that drift hits both alike), their ratio, and
// the median of making the shortcut object alone so that a high ratio can be
// traced. Run it under Wine:
//   build/win64/wine-run build/win64/shortcut_bench.exe
#include <windows.h>
#include <objbase.h>
#include <ole2.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "win/handles.h"
#include "setup/shortcut.h"
#include "win/special_folders.h"

namespace {

using handles::ComPtr;

constexpr int kCalls = 60;
constexpr int kWarmUp = 3;
constexpr wchar_t kTarget[] = L"C:\\Program Files\\Browser\\browser.exe";
constexpr wchar_t kWorkingDirectory[] = L"C:\\Program Files\\Browser\\";
constexpr wchar_t kArguments[] = L"http://www.helan.example/";
constexpr wchar_t kDescription[] = L"禾岚物流网";

double Now() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) * 1e6 / static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

bool WriteDirectly(const std::wstring& path) {
    ComPtr<IShellLinkW> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.put_void())))
        return false;
    link->SetPath(kTarget);
    link->SetWorkingDirectory(kWorkingDirectory);
    link->SetIconLocation(kTarget, 0);
    link->SetShowCmd(SW_SHOWNORMAL);
    link->SetDescription(kDescription);
    link->SetArguments(kArguments);
    ComPtr<IPersistFile> file;
    if (FAILED(link.As(&file))) return false;
    return SUCCEEDED(file->Save(path.c_str(), TRUE));
}

template <typename F>
double TimeOnce(F f) {
    double start = Now();
    f();
    return Now() - start;
}

}  // namespace

int main() {
    if (FAILED(OleInitialize(nullptr))) {
        std::fprintf(stderr, "OleInitialize failed\n");
        return 1;
    }
    const std::wstring desktop = win::GetShellFolder(win::SpecialFolder::Desktop);
    const std::wstring writerPath = desktop + L"HelanBench writer.lnk";
    const std::wstring directPath = desktop + L"HelanBench direct.lnk";
    const std::wstring directPathWide(directPath.begin(), directPath.end());  // ASCII only

    bool ok = true;
    auto writer = [&] {
        std::wstring name = L"HelanBench writer";
        ok &= CreateShortcutIn(desktop, name, kTarget, kArguments, std::nullopt, SW_SHOWNORMAL, kDescription);
    };
    auto direct = [&] { ok &= WriteDirectly(directPathWide); };
    // The writer's first step on its own.
    auto createLink = [&] {
        ComPtr<IShellLinkW> link;
        ok &= SUCCEEDED(
            CoCreateInstance(kShellLinkClass, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.put_void()));
    };

    for (int i = 0; i < kWarmUp; ++i) {
        writer();
        direct();
    }
    std::vector<double> writerTimes, directTimes, linkTimes;
    for (int i = 0; i < kCalls; ++i) {
        writerTimes.push_back(TimeOnce(writer));
        directTimes.push_back(TimeOnce(direct));
        linkTimes.push_back(TimeOnce(createLink));
    }
    DeleteFileW(writerPath.c_str());
    DeleteFileW(directPath.c_str());
    OleUninitialize();
    if (!ok) {
        std::fprintf(stderr, "a call failed; the figures mean nothing\n");
        return 1;
    }

    double writerMedian = Median(writerTimes);
    double directMedian = Median(directTimes);
    std::printf("calls each                          %d\n", kCalls);
    std::printf("CreateShortcutIn median             %8.1f us\n", writerMedian);
    std::printf("IShellLinkW + IPersistFile median   %8.1f us\n", directMedian);
    std::printf("ratio                               %8.2f x (goal <= 1.50)\n", writerMedian / directMedian);
    std::printf("  of which: shortcut object made    %8.1f us\n", Median(linkTimes));
    return 0;
}
