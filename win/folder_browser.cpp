/*
 * Runs the shell's folder dialog as a blocking call and turns the chosen item into a result. While
 * BrowseForFolder waits, BrowserEvent keeps the dialog's handle in g_browser, through which
 * CancelFolderBrowser reaches it. The item list is read by ResultFor before it is freed, and the
 * program's windows are enabled again before activation is restored.
 */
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

// EnumWindows goes through the windows of other processes too, hence the process id test;
// returning TRUE keeps it going.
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
        // Disabling starts only once all states are recorded, so a window that was already
        // disabled stays disabled afterwards.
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

// The browser's dialog while it is open: one at a time, on the window's thread.
HWND g_browser = nullptr;

int CALLBACK BrowserEvent(HWND dialog, UINT message, LPARAM, LPARAM) {
    if (message == BFFM_INITIALIZED) g_browser = dialog;
    return 0;
}

BrowseResult ResultFor(PIDLIST_ABSOLUTE item) {
    BrowseResult result;
    if (!item) return result;  // Cancelled
    // Set ahead of the checks, so an item without a file system path keeps this outcome.
    result.outcome = BrowseOutcome::NotAFolder;
    wchar_t path[MAX_PATH] = {};
    if (shell::SHGetPathFromIDListW(item, path)) {
        result.path = path;
        const DWORD attributes = GetFileAttributesW(path);
        if (path[0] && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            result.outcome = BrowseOutcome::Chosen;
    }
    return result;
}

}  // namespace

bool CancelFolderBrowser() {
    // Until BFFM_INITIALIZED arrives g_browser is null, and a cancel that early returns false.
    if (!g_browser || !IsWindow(g_browser)) return false;
    // Posting does not wait, so the dialog may still be open when this returns true.
    PostMessageW(g_browser, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return true;
}

BrowseResult BrowseForFolder(const std::wstring& title) {
    // Both are read before the windows are disabled, which can change them.
    HWND active = GetActiveWindow();
    HWND foreground = GetForegroundWindow();
    HWND owner = IsWindow(active) ? active : nullptr;

    // Receives the item's display name, for which the shell requires MAX_PATH units; the result's
    // path comes from the item list.
    wchar_t path[MAX_PATH] = {};
    BrowseResult result;
    {
        DisabledWindows disabled;
        BROWSEINFOW info = {};
        info.hwndOwner = owner;
        info.pszDisplayName = path;
        info.lpszTitle = title.c_str();
        info.ulFlags = BIF_EDITBOX;
        info.lpfn = BrowserEvent;
        PIDLIST_ABSOLUTE item = shell::SHBrowseForFolderW(&info);
        // Cleared at once, since IsWindow cannot tell a reused handle from the old dialog.
        g_browser = nullptr;
        result = ResultFor(item);
        if (item) {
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
