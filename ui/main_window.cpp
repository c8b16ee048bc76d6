#include "ui/main_window.h"

#include <algorithm>

namespace ui {
namespace {

constexpr int kWindowWidth = 738;
constexpr int kWindowHeight = 448;
constexpr char kWindowClass[] = "HelanSetupMainWindow";
constexpr char kWindowTitle[] = "禾岚物流网安装程序";

HWND g_mainWindow = nullptr;
MainWindowEvents g_events;
int g_currentPage = 1;
int g_progressPosition = 0;
std::string g_progressCaption = "0%";
std::string g_installFolderText = "C:\\Program Files\\";

LRESULT CALLBACK MainWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_CREATE:
            g_mainWindow = hwnd;
            if (g_events.created) g_events.created();
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        case WM_NCDESTROY:
            g_mainWindow = nullptr;
            break;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

}  // namespace

HWND CreateMainWindow(HINSTANCE instance, const MainWindowEvents& events, int showCommand) {
    g_events = events;
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = MainWindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kWindowClass;
    RegisterClassExA(&wc);

    int left = (GetSystemMetrics(SM_CXSCREEN) - kWindowWidth) / 2;
    int top = (GetSystemMetrics(SM_CYSCREEN) - kWindowHeight) / 2;
    HWND hwnd = CreateWindowExA(0, kWindowClass, kWindowTitle, WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX, left, top,
                                kWindowWidth, kWindowHeight, nullptr, nullptr, instance, nullptr);
    if (!hwnd) return nullptr;
    ShowWindow(hwnd, showCommand);
    UpdateWindow(hwnd);
    return hwnd;
}

HWND MainWindow() { return g_mainWindow; }

int CurrentPage() { return g_currentPage; }
void SetCurrentPage(int page) {
    if (!g_mainWindow || page < 1 || page > 4) return;
    g_currentPage = page;
}
int ProgressPosition() { return g_progressPosition; }
void SetProgressPosition(int position) {
    if (!g_mainWindow) return;
    g_progressPosition = std::clamp(position, 0, 100);
}
std::string ProgressCaption() { return g_progressCaption; }
void SetProgressCaption(const std::string& caption) {
    if (g_mainWindow) g_progressCaption = caption;
}
std::string InstallFolderText() { return g_installFolderText; }
void SetInstallFolderText(const std::string& text) {
    if (g_mainWindow) g_installFolderText = text;
}
bool IsChecked(ControlId) { return false; }
void SetWindowIcons(HICON large, HICON small) {
    if (!g_mainWindow) return;
    SendMessageA(g_mainWindow, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(large));
    SendMessageA(g_mainWindow, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
}

}  // namespace ui
