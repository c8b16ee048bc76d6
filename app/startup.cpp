#include "app/startup.h"

#include <ole2.h>

#include <optional>
#include <string>
#include <utility>

#include "app/command_line.h"
#include "app/globals.h"
#include "app/program_folder.h"
#include "build_config.h"
#include "text/text.h"
#include "win/log.h"
#include "win/message_text.h"
#include "win/single_instance.h"
#include "win/system_info.h"
#include "ui/main_window.h"
#include "app/page_flow.h"
#include "app/unattended.h"

namespace {

constexpr wchar_t kErrorTitle[] = L"禾岚物流网安装程序";
constexpr wchar_t kWindowFailedMessage[] = L"无法创建安装程序窗口，安装程序将退出。";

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
    wchar_t path[MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    // A full buffer means the path was cut short: better no folder than a
    // wrong one (and no current folder holds a longer path anyway).
    if (length == 0 || length >= MAX_PATH) return;
    std::wstring folder = ProgramFolder(std::wstring_view(path, length));
    if (!folder.empty()) SetCurrentDirectoryW(folder.c_str());
}

int RunMessageLoop() {
    MSG msg;
    // GetMessage fails (-1) only for a window handle or filter that is
    // wrong; this loop gives neither.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}

namespace {

// A /LOG= file made whole against the folder the program was started from:
// once the program's own folder is current, a relative name would land
// there instead.
std::wstring FullLogPath(const std::wstring& path) {
    if (path.empty()) return {};
    wchar_t buffer[MAX_PATH];
    DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH, buffer, nullptr);
    return length == 0 || length >= MAX_PATH ? path : std::wstring(buffer, length);
}

// The wizard: the main window and the message loop, until the window closes.
int RunWizard(HINSTANCE instance, int showCommand, const CommandLine& commandLine) {
    ui::MainWindowEvents events;
    events.created = OnMainWindowCreated;
    events.clicked = HandleClick;
    events.closing = OnCloseRequested;
    events.sessionEnding = OnSessionEnding;
    int exitCode = -1;
    if (ui::CreateMainWindow(instance, events, showCommand)) {
        win::Log(L"主窗口已创建");
        if (!commandLine.installFolder.empty()) OpenCustomPageWith(commandLine.installFolder);
        exitCode = RunMessageLoop();
        win::Log(L"主窗口已关闭，退出代码 " + text::FromInt(exitCode));
    } else {
        win::Log(L"无法创建主窗口，错误 " + win::LastErrorText());
        MessageBoxW(nullptr, win::MessageBoxText(kWindowFailedMessage).c_str(), kErrorTitle, MB_OK | MB_ICONERROR);
    }
    return exitCode;
}

// One installation at a time: a second copy never writes anything. Silent,
// it ends with 1618, which deployment tools retry later; with a window, it
// shows the first copy's window instead of its own. The mark is held until
// the process ends, however it ends.
std::optional<int> AnotherCopyRuns(const CommandLine& commandLine) {
    static win::SingleInstance instance;
    instance = win::AcquireSingleInstance();
    if (instance.state == win::InstanceState::Failed)
        win::Log(L"无法创建单实例标记，错误 " + win::ErrorCode(instance.error) + L"，继续运行");
    if (instance.state != win::InstanceState::HeldElsewhere) return std::nullopt;
    // A removal's second phase is started by the first, which holds the mark
    // until this one reports: it is the same run.
    if (!commandLine.removalCopy.empty()) {
        win::Log(L"删除的第二阶段：单实例标记由第一阶段持有，继续运行");
        return std::nullopt;
    }
    if (commandLine.silent) {
        win::Log(L"另一个安装程序正在运行，什么也不写入，退出代码 1618");
        return kExitAnotherInstallation;
    }
    const bool shown = win::BringFirstCopyToFront(ui::kMainWindowClass);
    win::Log(shown ? L"另一个安装程序正在运行，已将其窗口显示在前面" : L"另一个安装程序正在运行（未找到其窗口），本程序退出");
    return kExitSuccess;
}

}  // namespace

int RunProgram(HINSTANCE instance, int showCommand) {
    const wchar_t* rawCommandLine = GetCommandLineW();
    const CommandLine commandLine = ParseCommandLine(ArgumentsOf(rawCommandLine));
    // Nobody is there to answer the system's own error boxes (no disk in
    // the drive, a file that cannot be opened) in a silent run.
    if (commandLine.silent) SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    const std::wstring logPath = FullLogPath(commandLine.logPath);
    // Also makes this thread a single-threaded COM apartment, which the
    // shortcut writer needs. A failure is not reported.
    HRESULT ole = OleInitialize(nullptr);
    g_oleInitialized = SUCCEEDED(ole);
    MakeProgramFolderCurrent();
    RegisterShutdownHook(ReleaseGlobals);
    // A removal's second phase goes on with the first one's log.
    win::OpenProgramLog(logPath, !commandLine.removalCopy.empty());
    // The ANSI code page tells support staff which language of Windows this
    // is; the program's texts do not depend on it.
    win::Log(text::Concat(L"禾岚物流网安装程序 " HELAN_VERSION L"，", win::WindowsVersionText(), L"，代码页 ",
                          text::FromInt(GetACP()), L"，管理员权限：", win::YesNo(win::IsElevated())));
    win::Log(text::Concat(L"命令行：", rawCommandLine));
    win::Log(L"OLE 初始化：" + win::HexResult(ole));
    g_shortcutPlaces = ShortcutPlacesFor(commandLine);
    win::Log(text::Concat(L"快捷方式：", g_shortcutPlaces.allUsers ? L"所有用户" : L"当前用户",
                          g_shortcutPlaces.startMenu ? L"，另建开始菜单文件夹" : L""));

    // Help and a wrong command line only say something; anything else may
    // write, and waits for no other copy.
    std::optional<int> unattended;
    if (commandLine.error.empty() && !commandLine.help) unattended = AnotherCopyRuns(commandLine);
    if (!unattended) unattended = RunWithoutWizard(commandLine);
    const int exitCode = unattended ? *unattended : RunWizard(instance, showCommand, commandLine);
    if (unattended) win::Log(L"程序结束，退出代码 " + text::FromInt(exitCode));
    RunShutdownHook();
    ReleaseStartup();
    return exitCode;
}
