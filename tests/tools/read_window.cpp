// Reads the program's main window as a screen reader does, from another
// process, for the end-to-end tests. What the window says of itself, not
// what its pixels look like, so that a test can tell one notice from another
// of the same shape, and a page from the next without reading the screen.
//   read_window.exe
//       one line per control the current page shows, "<name>\t<value>" in
//       UTF-8 (a notice is a control named by its text)
//   read_window.exe state
//       one line: "page=N enabled=0|1 foreground=0|1 others=K", where N is
//       the page a reader finds (0 when its controls name none), and K the
//       number of other visible top-level windows of the program (a message
//       box, the folder browser, one still ending)
//   read_window.exe wait PAGE SECONDS [ready]
//       waits until the window shows page PAGE (0: any page); with "ready",
//       also until it can take input: enabled, in front, and no other window
//       of the program on the screen. Prints the last state read.
//   read_window.exe message SECONDS
//       waits until a message box ("#32770") is in front, enabled and
//       visible, and shows a text; prints it (the longest of its static
//       controls), in UTF-8.
//   read_window.exe front CLASS SECONDS
//       waits until the window in front has the class CLASS ("#32770": a
//       message box or the folder browser) and is enabled and visible, so
//       that keys typed now reach it. Prints its class and title.
// Exit code 1 when no main window is open, 2 when it cannot be read, 3 when
// a wait ran out of time.
#include <windows.h>
#include <oleacc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr char kMainWindowClass[] = "HelanSetupMainWindow";

std::string Utf8(BSTR s) {
    if (!s) return {};
    int length = WideCharToMultiByte(CP_UTF8, 0, s, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1) return {};
    std::string out(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, s, -1, out.data(), length, nullptr, nullptr);
    out.resize(static_cast<size_t>(length - 1));
    return out;
}

VARIANT Child(long id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

std::string Read(IAccessible* acc, VARIANT child, HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*)) {
    BSTR s = nullptr;
    std::string text = (acc->*get)(child, &s) == S_OK ? Utf8(s) : std::string();
    SysFreeString(s);
    return text;
}

struct Control {
    std::string name;
    std::string value;
};

// The controls a reader finds on the current page; false when the window
// cannot be read (it is going, or it answers no reader).
bool ReadControls(HWND window, std::vector<Control>* controls) {
    controls->clear();
    IAccessible* acc = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&acc))) ||
        !acc) {
        return false;
    }
    VARIANT at;
    VariantInit(&at);
    HRESULT hr = acc->accNavigate(NAVDIR_FIRSTCHILD, Child(CHILDID_SELF), &at);
    while (hr == S_OK && at.vt == VT_I4) {
        controls->push_back({Read(acc, at, &IAccessible::get_accName), Read(acc, at, &IAccessible::get_accValue)});
        VARIANT next;
        VariantInit(&next);
        hr = acc->accNavigate(NAVDIR_NEXT, at, &next);
        at = next;
    }
    acc->Release();
    return SUCCEEDED(hr);
}

// Each page is told by a control that only it has, as a reader names it.
int PageOf(const std::vector<Control>& controls) {
    static const char* const kOnlyOn[] = {"点击快速安装", "安装进度", "安装到", "完成安装"};
    for (const Control& c : controls) {
        for (int page = 1; page <= 4; ++page) {
            if (c.name == kOnlyOn[page - 1]) return page;
        }
    }
    return 0;
}

struct OtherWindows {
    HWND main;
    DWORD process;
    int count;
};

BOOL CALLBACK CountOther(HWND hwnd, LPARAM lp) {
    auto* others = reinterpret_cast<OtherWindows*>(lp);
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    if (hwnd != others->main && process == others->process && IsWindowVisible(hwnd)) ++others->count;
    return TRUE;
}

struct State {
    int page = 0;
    bool enabled = false;
    bool foreground = false;
    int others = 0;

    bool Ready() const { return enabled && foreground && others == 0; }
    void Print() const {
        std::printf("page=%d enabled=%d foreground=%d others=%d\n", page, enabled, foreground, others);
    }
};

// 1: no main window; 2: it cannot be read; 0: `state` holds what it shows.
int ReadState(State* state) {
    HWND window = FindWindowA(kMainWindowClass, nullptr);
    if (!window) return 1;
    std::vector<Control> controls;
    if (!ReadControls(window, &controls)) return 2;
    state->page = PageOf(controls);
    state->enabled = IsWindowEnabled(window) != FALSE;
    state->foreground = GetForegroundWindow() == window;
    OtherWindows others{window, 0, 0};
    GetWindowThreadProcessId(window, &others.process);
    EnumWindows(CountOther, reinterpret_cast<LPARAM>(&others));
    state->others = others.count;
    return 0;
}

int PrintControls() {
    HWND window = FindWindowA(kMainWindowClass, nullptr);
    if (!window) return 1;
    std::vector<Control> controls;
    if (!ReadControls(window, &controls)) return 2;
    for (const Control& c : controls) std::printf("%s\t%s\n", c.name.c_str(), c.value.c_str());
    return 0;
}

int Wait(int page, double seconds, bool ready) {
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(seconds * 1000);
    State state;
    int result = 1;
    for (;;) {
        state = State();
        result = ReadState(&state);
        if (result == 0 && (page == 0 ? state.page != 0 : state.page == page) && (!ready || state.Ready())) {
            state.Print();
            return 0;
        }
        if (GetTickCount64() > deadline) break;
        Sleep(50);
    }
    if (result == 0) state.Print();
    return result == 0 ? 3 : result;
}

std::string ClassAndTitle(HWND hwnd) {
    wchar_t name[256] = L"";
    wchar_t title[256] = L"";
    GetClassNameW(hwnd, name, 256);
    GetWindowTextW(hwnd, title, 256);
    BSTR a = SysAllocString(name);
    BSTR b = SysAllocString(title);
    std::string out = Utf8(a) + "\t" + Utf8(b);
    SysFreeString(a);
    SysFreeString(b);
    return out;
}

int WaitFront(const char* wanted, double seconds) {
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(seconds * 1000);
    for (;;) {
        HWND front = GetForegroundWindow();
        char name[256] = "";
        if (front) GetClassNameA(front, name, sizeof name);
        if (front && std::strcmp(name, wanted) == 0 && IsWindowEnabled(front) && IsWindowVisible(front)) {
            std::printf("%s\n", ClassAndTitle(front).c_str());
            return 0;
        }
        if (GetTickCount64() > deadline) {
            std::printf("in front: %s\n", front ? ClassAndTitle(front).c_str() : "nothing");
            return 3;
        }
        Sleep(50);
    }
}

BOOL CALLBACK LongestStatic(HWND hwnd, LPARAM lp) {
    auto* longest = reinterpret_cast<std::wstring*>(lp);
    wchar_t name[32] = L"";
    GetClassNameW(hwnd, name, 32);
    if (lstrcmpiW(name, L"Static") != 0) return TRUE;
    const int length = GetWindowTextLengthW(hwnd);
    if (length <= 0 || static_cast<size_t>(length) <= longest->size()) return TRUE;
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(hwnd, text.data(), length + 1)));
    if (text.size() > longest->size()) *longest = text;
    return TRUE;
}

int WaitMessage(double seconds) {
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(seconds * 1000);
    for (;;) {
        HWND front = GetForegroundWindow();
        char name[256] = "";
        if (front) GetClassNameA(front, name, sizeof name);
        if (front && std::strcmp(name, "#32770") == 0 && IsWindowEnabled(front) && IsWindowVisible(front)) {
            std::wstring text;
            EnumChildWindows(front, LongestStatic, reinterpret_cast<LPARAM>(&text));
            BSTR b = SysAllocString(text.c_str());
            const std::string utf8 = Utf8(b);
            SysFreeString(b);
            if (!text.empty()) {
                std::printf("%s\n", utf8.c_str());
                return 0;
            }
        }
        if (GetTickCount64() > deadline) {
            std::printf("in front: %s\n", front ? ClassAndTitle(front).c_str() : "nothing");
            return 3;
        }
        Sleep(50);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (FAILED(CoInitialize(nullptr))) return 2;
    int result = 2;
    if (argc == 1) {
        result = PrintControls();
    } else if (argc == 2 && std::strcmp(argv[1], "state") == 0) {
        State state;
        result = ReadState(&state);
        if (result == 0) state.Print();
    } else if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "wait") == 0 &&
               (argc == 4 || std::strcmp(argv[4], "ready") == 0)) {
        result = Wait(std::atoi(argv[2]), std::atof(argv[3]), argc == 5);
    } else if (argc == 3 && std::strcmp(argv[1], "message") == 0) {
        result = WaitMessage(std::atof(argv[2]));
    } else if (argc == 4 && std::strcmp(argv[1], "front") == 0) {
        result = WaitFront(argv[2], std::atof(argv[3]));
    } else {
        std::fprintf(stderr, "usage: read_window.exe [state | wait PAGE SECONDS [ready] | message SECONDS | front CLASS SECONDS]\n");
    }
    std::fflush(stdout);
    CoUninitialize();
    return result;
}
