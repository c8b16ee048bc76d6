#include "win/folder_browser.h"

#include <windows.h>
#include <shlobj.h>

#include <vector>

#include "win/handles.h"
#include "win/shell_library.h"

namespace win {
namespace {

struct WindowState {
    HWND hwnd;
    bool enabled;
};

BOOL CALLBACK CollectOwnWindow(HWND hwnd, LPARAM param) {
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid == GetCurrentProcessId())
        reinterpret_cast<std::vector<WindowState>*>(param)->push_back({hwnd, IsWindowEnabled(hwnd) != FALSE});
    return TRUE;
}

// Disables every top-level window of the program while it lives and gives
// each its enabled state back afterwards.
class DisabledWindows {
public:
    DisabledWindows() {
        EnumWindows(CollectOwnWindow, reinterpret_cast<LPARAM>(&windows_));
        for (const WindowState& w : windows_) EnableWindow(w.hwnd, FALSE);
    }
    DisabledWindows(const DisabledWindows&) = delete;
    DisabledWindows& operator=(const DisabledWindows&) = delete;
    ~DisabledWindows() {
        for (const WindowState& w : windows_)
            if (IsWindow(w.hwnd)) EnableWindow(w.hwnd, w.enabled);
    }

private:
    std::vector<WindowState> windows_;
};

}  // namespace

std::wstring BrowseForFolder(const std::wstring& title) {
    HWND active = GetActiveWindow();
    HWND foreground = GetForegroundWindow();
    HWND owner = IsWindow(active) ? active : nullptr;

    wchar_t path[MAX_PATH] = {};
    std::wstring result;
    {
        DisabledWindows disabled;
        BROWSEINFOW info = {};
        info.hwndOwner = owner;
        info.pszDisplayName = path;
        info.lpszTitle = title.c_str();
        info.ulFlags = BIF_EDITBOX;
        PIDLIST_ABSOLUTE item = shell::SHBrowseForFolderW(&info);
        if (item) {
            if (shell::SHGetPathFromIDListW(item, path)) result = path;
            // The item list belongs to the shell's allocator.
            handles::ComPtr<IMalloc> malloc;
            if (SUCCEEDED(shell::SHGetMalloc(malloc.put()))) malloc->Free(item);
        }
    }
    if (foreground && IsWindow(foreground)) SetForegroundWindow(foreground);
    if (active && IsWindow(active)) SetActiveWindow(active);
    return result;
}


}  // namespace win
