#include "app/startup.h"

#include <ole2.h>

#include <optional>
#include <string>

#include "product/product.h"
#include "app/command_line.h"
#include "app/page_flow.h"
#include "app/program_folder.h"
#include "app/session.h"
#include "app/removal_run.h"
#include "app/unattended.h"
#include "app/wizard_system.h"
#include "build_config.h"
#include "text/text.h"
#include "win/log.h"
#include "win/message_text.h"
#include "win/single_instance.h"
#include "win/system_info.h"
#include "ui/main_window.h"

namespace {

constexpr wchar_t kWindowFailedMessage[] = L"无法创建安装程序窗口，安装程序将退出。";
constexpr wchar_t kAnotherInstallationMessage[] =
    L"另一个安装程序正在运行（可能在另一位用户的会话中）。\r\n\r\n请等它结束后再运行本程序。";

// OLE for this thread, from start-up to the program's end. Also makes the
// thread a single-threaded COM apartment, which the shortcut writer needs.
class OleForThread {
public:
    OleForThread() : result_(OleInitialize(nullptr)) {}
    ~OleForThread() {
        if (SUCCEEDED(result_)) OleUninitialize();
    }
    OleForThread(const OleForThread&) = delete;
    OleForThread& operator=(const OleForThread&) = delete;
    HRESULT result() const { return result_; }

private:
    HRESULT result_;
};

}  // namespace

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
// The finish button sets the exit code before it closes the window; any
// other close ends with the quit code.
int RunWizard(HINSTANCE instance, int showCommand, Session& session) {
    ui::MainWindow window;
    WindowsWizardSystem system(window);
    Wizard wizard(session, window, system);
    if (!window.Create(instance, wizard.Events(), showCommand)) {
        win::Log(L"无法创建主窗口，错误 " + win::LastErrorText());
        MessageBoxW(nullptr, win::MessageBoxText(kWindowFailedMessage).c_str(), product::kWindowTitle, MB_OK | MB_ICONERROR);
        return kExitWindowFailed;
    }
    win::Log(L"主窗口已创建");
    if (!session.commandLine.installFolder.empty()) wizard.OpenCustomPageWith(session.commandLine.installFolder);
    const int quitCode = RunMessageLoop();
    // Only the window's end posts the quit; should another have come first,
    // the window goes now, for its events call the wizard, which ends here.
    window.Close();
    win::Log(L"主窗口已关闭，退出代码 " + text::FromInt(quitCode));
    return session.exitCode.value_or(quitCode);
}

// One installation at a time: a second copy never writes anything, and
// nothing runs unguarded. Silent, it ends with 1618, which deployment tools
// retry later; with a window, it shows the first copy's window instead of
// its own, and where it finds none (a copy in another session, one without
// a window, a name held by something else) it says so and ends with 1618.
// The mark is held until the process ends, however it ends.
std::optional<int> AnotherCopyRuns(const CommandLine& commandLine) {
    static win::SingleInstance instance;
    instance = win::AcquireSingleInstance();
    if (instance.state == win::InstanceState::Acquired) return std::nullopt;
    const bool held = instance.state == win::InstanceState::HeldElsewhere;
    if (!held)
        win::Log(L"无法取得单实例标记（错误 " + win::ErrorCode(instance.error) +
                 L"：该名称被别的对象占用或无法创建），当作另一个安装程序正在运行");
    // A removal's second phase is started by the first, which holds the mark
    // until this one reports: it is the same run.
    if (held && !commandLine.removalCopy.empty()) {
        win::Log(L"删除的第二阶段：单实例标记由第一阶段持有，继续运行");
        return std::nullopt;
    }
    if (commandLine.silent) {
        win::Log(L"另一个安装程序正在运行，什么也不写入，退出代码 1618");
        return kExitAnotherInstallation;
    }
    if (held && win::BringFirstCopyToFront(ui::kMainWindowClass)) {
        win::Log(L"另一个安装程序正在运行，已将其窗口显示在前面");
        return kExitSuccess;
    }
    win::Log(L"另一个安装程序正在运行（未找到其窗口），告知用户，退出代码 1618");
    MessageBoxW(nullptr, win::MessageBoxText(kAnotherInstallationMessage).c_str(), product::kWindowTitle,
                MB_OK | MB_ICONINFORMATION);
    return kExitAnotherInstallation;
}

// "DOMAIN\user（S-1-5-21-…）": the name to look for, the SID to be sure.
std::wstring AccountText(const std::wstring& sid) {
    if (sid.empty()) return L"（未知）";
    const std::wstring name = win::AccountName(sid);
    return name.empty() ? sid : text::Concat(name, L"（", sid, L"）");
}

// What start-up writes first: the program, the system, the command line,
// OLE and where the shortcuts go.
void LogStart(const wchar_t* rawCommandLine, HRESULT ole, const Session& session) {
    const install::ShortcutPlaces& places = session.places;
    // The ANSI code page tells support staff which language of Windows this
    // is; the program's texts do not depend on it.
    win::Log(text::Concat(product::kWindowTitle, L" " HELAN_VERSION L"，", win::WindowsVersionText(), L"，代码页 ",
                          text::FromInt(GetACP()), L"，管理员权限：", win::YesNo(win::IsElevated()),
                          L"，32 位程序在 64 位 Windows 上（WoW64）：", win::YesNo(win::RunsUnderWow64())));
    win::Log(text::Concat(L"命令行：", rawCommandLine));
    win::Log(L"OLE 初始化：" + win::HexResult(ole));
    const ScopeFacts& facts = session.scopeFacts;
    win::Log(text::Concat(L"计算机：", win::ComputerNameText(), L"，", win::SessionText()));
    win::Log(text::Concat(L"运行账户：", AccountText(facts.programAccount), L"，桌面的账户：",
                          AccountText(facts.desktopAccount)));
    if (const std::wstring notice = ScopeNotice(session.scope); !notice.empty()) win::Log(notice);
    win::Log(text::Concat(L"快捷方式：", places.allUsers ? L"所有用户" : L"当前用户",
                          places.startMenu ? L"，另建开始菜单文件夹" : L""));
}

}  // namespace

int RunProgram(HINSTANCE instance, int showCommand) {
    const wchar_t* rawCommandLine = GetCommandLineW();
    Session session = StartSession(ParseCommandLine(ArgumentsOf(rawCommandLine)));
    const CommandLine& commandLine = session.commandLine;
    // Nobody is there to answer the system's own error boxes (no disk in
    // the drive, a file that cannot be opened) in a silent run.
    if (commandLine.silent) SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    const std::wstring logPath = FullLogPath(commandLine.logPath);
    // A failure is not reported.
    const OleForThread ole;
    MakeProgramFolderCurrent();
    // A removal's second phase goes on with the first one's log; anything
    // else that says it is one starts its own, and ends there.
    const bool secondPhase = IsGenuineSecondPhase(commandLine);
    // A command line the program refuses names no file it may write: the
    // refusal goes to the default log ("/LOG=C:\log dir\x.log" unquoted is
    // the file "C:\log" and a stray word).
    const bool refused = !commandLine.error.empty();
    win::OpenProgramLog(refused ? std::wstring() : logPath, secondPhase);
    LogStart(rawCommandLine, ole.result(), session);
    if (refused && !logPath.empty()) win::Log(L"命令行有误，不写 /LOG= 的文件：" + logPath);
    if (!commandLine.removalCopy.empty() && !secondPhase) {
        win::Log(L"/REMOVALCOPY=：不是已安装的卸载程序副本为本程序启动的删除第二阶段，什么也不做，退出代码 87");
        session.exitCode = kExitInvalidParameter;
    }

    // Help and a wrong command line only say something; anything else may
    // write, and waits for no other copy.
    if (!session.exitCode && commandLine.error.empty() && !commandLine.help)
        session.exitCode = AnotherCopyRuns(commandLine);
    if (!session.exitCode) RunWithoutWizard(session);
    if (!session.exitCode) session.exitCode = RunWizard(instance, showCommand, session);
    win::Log(L"程序结束，退出代码 " + text::FromInt(*session.exitCode));
    return *session.exitCode;
}
