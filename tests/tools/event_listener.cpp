// Listens to what the program's main window tells screen readers, from
// another process, as a screen reader does: a WinEvent hook out of context,
// and for each event the accessible object it points at, read back.
//   event_listener.exe OUTPUT SECONDS
// Writes one line per event of the main window (or a window it owns) to
// OUTPUT, UTF-8, flushed at once:
//   "<event>\t<role>\t<name>\t<value>"
// where <event> is focus, name, value, alert, live or foreground. Ends when
// the main window, once seen, has gone, or after SECONDS. Prints "ready"
// once the hook is set, so that a test can start the program after it.
// Exit code 0 when the window was seen and has gone, 3 when time ran out,
// 2 when the hook cannot be set.
#include <windows.h>
#include <oleacc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr char kMainWindowClass[] = "HelanSetupMainWindow";
#ifndef EVENT_OBJECT_LIVEREGIONCHANGED
constexpr DWORD EVENT_OBJECT_LIVEREGIONCHANGED = 0x8019;
#endif

FILE* g_out = nullptr;
bool g_seen = false;

std::string Utf8(BSTR s) {
    if (!s) return {};
    int length = WideCharToMultiByte(CP_UTF8, 0, s, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1) return {};
    std::string out(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, s, -1, out.data(), length, nullptr, nullptr);
    out.resize(static_cast<size_t>(length - 1));
    for (char& c : out)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return out;
}

const char* EventName(DWORD event) {
    switch (event) {
        case EVENT_OBJECT_FOCUS: return "focus";
        case EVENT_OBJECT_NAMECHANGE: return "name";
        case EVENT_OBJECT_VALUECHANGE: return "value";
        case EVENT_SYSTEM_ALERT: return "alert";
        case EVENT_OBJECT_LIVEREGIONCHANGED: return "live";
        case EVENT_SYSTEM_FOREGROUND: return "foreground";
    }
    return nullptr;
}

bool IsMainWindow(HWND w) {
    char name[64] = {};
    return w && GetClassNameA(w, name, sizeof name) && std::strcmp(name, kMainWindowClass) == 0;
}

// The main window, a control in it, or a window it owns (a message box).
bool IsOurs(HWND hwnd) {
    const HWND root = hwnd ? GetAncestor(hwnd, GA_ROOT) : nullptr;
    return IsMainWindow(root) || (root && IsMainWindow(GetWindow(root, GW_OWNER)));
}

std::string RoleText(IAccessible* acc, VARIANT child) {
    VARIANT role;
    VariantInit(&role);
    if (acc->get_accRole(child, &role) != S_OK || role.vt != VT_I4) return "?";
    wchar_t text[64] = {};
    GetRoleTextW(static_cast<DWORD>(role.lVal), text, 64);
    BSTR s = SysAllocString(text);
    std::string out = Utf8(s);
    SysFreeString(s);
    return out;
}

void CALLBACK OnEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG idObject, LONG idChild, DWORD, DWORD) {
    const char* name = EventName(event);
    if (!name || !IsOurs(hwnd)) return;
    IAccessible* acc = nullptr;
    VARIANT child;
    VariantInit(&child);
    std::string role = "?", accName, value;
    if (AccessibleObjectFromEvent(hwnd, static_cast<DWORD>(idObject), static_cast<DWORD>(idChild), &acc, &child) ==
            S_OK &&
        acc) {
        role = RoleText(acc, child);
        BSTR s = nullptr;
        if (acc->get_accName(child, &s) == S_OK) accName = Utf8(s);
        SysFreeString(s);
        s = nullptr;
        if (acc->get_accValue(child, &s) == S_OK) value = Utf8(s);
        SysFreeString(s);
        acc->Release();
    }
    std::fprintf(g_out, "%s\t%s\t%s\t%s\n", name, role.c_str(), accName.c_str(), value.c_str());
    std::fflush(g_out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: event_listener.exe OUTPUT SECONDS\n");
        return 2;
    }
    g_out = std::fopen(argv[1], "wb");
    if (!g_out) return 2;
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, OnEvent, 0, 0,
                                         WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
    if (!hook) return 2;
    std::printf("ready\n");
    std::fflush(stdout);
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(std::atoi(argv[2])) * 1000;
    int code = 3;
    while (GetTickCount64() < deadline) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        const bool open = FindWindowA(kMainWindowClass, nullptr) != nullptr;
        if (open) g_seen = true;
        if (g_seen && !open) {
            code = 0;
            break;
        }
    }
    UnhookWinEvent(hook);
    std::fclose(g_out);
    CoUninitialize();
    return code;
}
