#include "install/folder_chooser.h"

#include <windows.h>
#include <shlobj.h>

#include <vector>

#include "app/handles.h"
#include "app/shell_library.h"
#include "install/folder_rules.h"
#include "ui/main_window.h"

namespace install {
namespace {

constexpr char kBrowserTitle[] = "我的电脑";

// The install-folder box of the custom page.
class EditFolderBox : public FolderBox {
public:
    std::string Read() override { return ui::InstallFolderText(); }
    void Write(const std::string& content) override { ui::SetInstallFolderText(content); }
};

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

std::string BrowseForFolder(const std::string& title) {
    HWND active = GetActiveWindow();
    HWND foreground = GetForegroundWindow();
    HWND owner = IsWindow(active) ? active : nullptr;

    char path[MAX_PATH] = {};
    std::string result;
    {
        DisabledWindows disabled;
        BROWSEINFOA info = {};
        info.hwndOwner = owner;
        info.pszDisplayName = path;
        info.lpszTitle = title.c_str();
        info.ulFlags = BIF_EDITBOX;
        PIDLIST_ABSOLUTE item = shell::SHBrowseForFolderA(&info);
        if (item) {
            if (shell::SHGetPathFromIDListA(item, path)) result = path;
            // The item list belongs to the shell's allocator.
            handles::ComPtr<IMalloc> malloc;
            if (SUCCEEDED(shell::SHGetMalloc(malloc.put()))) malloc->Free(item);
        }
    }
    if (foreground && IsWindow(foreground)) SetForegroundWindow(foreground);
    if (active && IsWindow(active)) SetActiveWindow(active);
    // The dialog gives its owner back before it has left the screen (under
    // Wine it stays there up to two seconds): what was clicked meanwhile was
    // aimed at the dialog, not at the window that shows again.
    ui::DiscardQueuedMouseInput();
    return result;
}

void ChooseInstallFolder() {
    // One folder browser at a time. Its dialog disables the program's
    // windows, but a click queued before that still arrives, through the
    // dialog's own message loop, and would open a second browser inside the
    // first.
    static bool choosing = false;
    if (choosing) return;
    choosing = true;
    EditFolderBox box;
    box.Write(BrowseForFolder(kBrowserTitle));
    NormaliseChosenFolder(box);
    choosing = false;
}

}  // namespace install
