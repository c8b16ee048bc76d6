#include "app/startup.h"

#include <ole2.h>

#include <string>
#include <utility>

#include "app/globals.h"
#include "app/program_folder.h"
#include "build_config.h"
#include "text/text.h"
#include "win/log.h"
#include "win/system_info.h"
#include "ui/main_window.h"
#include "app/page_flow.h"

namespace {

constexpr char kErrorTitle[] = "禾岚物流网安装程序";
constexpr char kWindowFailedMessage[] = "无法创建安装程序窗口，安装程序将退出。";

ShutdownHook g_shutdownHook = nullptr;
bool g_oleInitialized = false;

}  // namespace

void RegisterShutdownHook(ShutdownHook hook) { g_shutdownHook = hook; }

void RunShutdownHook() {
    if (ShutdownHook hook = std::exchange(g_shutdownHook, nullptr)) hook();
}

void ReleaseStartup() {
    if (std::exchange(g_oleInitialized, false)) OleUninitialize();
}

void MakeProgramFolderCurrent() {
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // A full buffer means the path was cut short: better no folder than a wrong one.
    if (length == 0 || length >= MAX_PATH) return;
    std::string folder = ProgramFolder(std::string_view(path, length));
    if (!folder.empty()) SetCurrentDirectoryA(folder.c_str());
}

int RunMessageLoop() {
    MSG msg;
    // GetMessage fails (-1) only for a window handle or filter that is
    // wrong; this loop gives neither.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
}

int RunProgram(HINSTANCE instance, int showCommand) {
    // Also makes this thread a single-threaded COM apartment, which the
    // shortcut writer needs. A failure is not reported.
    HRESULT ole = OleInitialize(nullptr);
    g_oleInitialized = SUCCEEDED(ole);
    MakeProgramFolderCurrent();
    RegisterShutdownHook(ReleaseGlobals);
    win::OpenLog();
    win::Log(text::Concat("禾岚物流网安装程序 ", HELAN_VERSION, "，", win::WindowsVersionText(), "，管理员权限：",
                          win::YesNo(win::IsElevated())));
    win::Log("OLE 初始化：" + win::HexResult(ole));

    ui::MainWindowEvents events;
    events.created = OnMainWindowCreated;
    events.clicked = HandleClick;
    int exitCode = -1;
    if (ui::CreateMainWindow(instance, events, showCommand)) {
        win::Log("主窗口已创建");
        exitCode = RunMessageLoop();
        win::Log("主窗口已关闭，退出代码 " + text::FromInt(exitCode));
    } else {
        win::Log("无法创建主窗口，错误 " + win::LastErrorText());
        MessageBoxA(nullptr, kWindowFailedMessage, kErrorTitle, MB_OK | MB_ICONERROR);
    }
    RunShutdownHook();
    ReleaseStartup();
    return exitCode;
}
