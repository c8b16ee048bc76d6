#include "app/page_flow.h"

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "app/globals.h"
#include "install/folder_rules.h"
#include "install/installation.h"
#include "install/path_rules.h"
#include "install/product_shortcuts.h"
#include "install/registration.h"
#include "win/special_folders.h"
#include "text/text.h"
#include "win/desktop_shell.h"
#include "win/folder_browser.h"
#include "win/log.h"
#include "win/message_pump.h"
#include "win/message_text.h"
#include "win/file_names.h"

namespace {

constexpr wchar_t kBrowserTitle[] = L"我的电脑";
constexpr wchar_t kMessageTitle[] = L"禾岚物流网安装程序";
constexpr wchar_t kNotAFolderNotice[] = L"所选项目不是磁盘上的文件夹，请选择一个文件夹";
constexpr wchar_t kNotStartedMessage[] =
    L"未能通过桌面启动浏览器。\r\n\r\n请双击桌面上的快捷方式“禾岚物流网”打开网站。";
constexpr wchar_t kNoWholeIconMessage[] =
    L"安装目录中的图标文件不存在或不完整，因此没有创建快捷方式。\r\n\r\n请重新运行安装程序。";
constexpr wchar_t kSessionEndingReason[] = L"正在安装禾岚物流网，请稍候";

// What the window is doing that a close request must wait for.
struct FlowState {
    bool installing = false;
    bool browsing = false;
    bool closeRequested = false;
    bool sessionEnding = false;
    // While the installation waits before writing its files: writes them at
    // once (the session ends and will not wait).
    const std::function<void()>* writeFilesNow = nullptr;
};

FlowState& Flow() {
    static FlowState state;
    return state;
}

void Tell(const std::wstring& text, UINT icon) {
    MessageBoxW(ui::MainWindow(), win::MessageBoxText(text).c_str(), kMessageTitle, MB_OK | icon);
}

using Refusal = install::Outcome::Refusal;

// The notice under the folder box for a refused custom folder.
std::wstring RefusalNotice(const install::Outcome& outcome) {
    switch (outcome.refusal) {
        case Refusal::NotAbsolute: return text::Concat(L"请输入完整的安装目录，例如 ", install::kDefaultInstallFolder);
        case Refusal::TooLong: return L"安装目录太长，请选择较短的路径";
        case Refusal::ForbiddenCharacter: return L"安装目录不能含有下列字符：< > : \" | ? *";
        case Refusal::ReservedName: return L"文件夹名不能是 CON、NUL 等保留名称，也不能以空格或句点结尾";
        case Refusal::NotMade: return L"无法创建安装目录：" + outcome.folder;
        case Refusal::None: break;
    }
    return {};
}

// What is missing once the installation has run, in one line that fits the
// finish page; "" when everything is there.
std::wstring FinishNotice(const install::Outcome& outcome) {
    const install::Products& made = outcome.made;
    if (!made.folder) return text::Concat(L"未能创建安装目录 ", outcome.folder, L"，未写入图标文件和快捷方式");
    std::wstring missing;
    auto add = [&missing](const wchar_t* what) {
        if (!missing.empty()) missing += L"、";
        missing += what;
    };
    if (!made.icon) add(L"图标文件");
    if ((!outcome.browserFound || !made.icon) && !made.siteShortcut && !made.portalShortcut) {
        add(L"桌面快捷方式");
    } else {
        if (!made.siteShortcut) add(L"快捷方式“禾岚物流网”");
        if (!made.portalShortcut) add(L"快捷方式“禾岚物流云管理”");
    }
    if (missing.empty()) return {};
    bool noBrowser = !outcome.browserFound && !(made.siteShortcut && made.portalShortcut);
    return std::wstring(noBrowser ? L"未找到默认浏览器，" : L"") + L"未能创建" + missing;
}

// What the installation made, kept for the finish page's boxes, which add
// to it.
install::Outcome g_lastOutcome;

std::wstring JoinNotices(const std::wstring& first, const std::wstring& second) {
    return first.empty() ? second : first + L"；" + second;
}

// The record and the entry in Apps & features, for what has been made so far.
bool ListInAppsAndFeatures(const install::Outcome& outcome) {
    g_lastOutcome = outcome;
    std::wstring why;
    return SUCCEEDED(install::RegisterInstallation(outcome, g_shortcutPlaces.allUsers, &why));
}

// The installation as the window shows it.
class WindowProgress : public install::ProgressSink {
public:
    void Started(const std::wstring& folder) override {
        g_installFolder = folder;
        ui::SetNotice(ui::ControlId::安装目录提示, {});
        ui::SetCurrentPage(ui::Page::Progress);
    }
    void Progress(int percent) override {
        ui::SetProgressPosition(percent);
        // The label shows what the bar really holds.
        ui::SetProgressCaption(text::FromInt(ui::ProgressPosition()) + L"%");
    }
    // The session is ending: nobody is watching the pauses any more.
    void Wait(int milliseconds) override {
        if (!Flow().sessionEnding) win::WaitProcessingEvents(milliseconds);
    }
    void FilesPending(const std::function<void()>* writeNow) override { Flow().writeFilesNow = writeNow; }
    void Finished(const install::Outcome& outcome) override {
        if (!outcome.started) {
            ui::SetNotice(ui::ControlId::安装目录提示, RefusalNotice(outcome));
            return;
        }
        std::wstring notice = FinishNotice(outcome);
        if (!ListInAppsAndFeatures(outcome)) notice = JoinNotices(notice, L"未能登记到“应用和功能”，详见日志");
        ui::SetNotice(ui::ControlId::完成提示, notice);
        ui::SetCurrentPage(ui::Page::Finish);
    }
};

// The install-folder box of the custom page.
class EditFolderBox : public install::FolderBox {
public:
    std::wstring Read() override { return ui::InstallFolderText(); }
    void Write(const std::wstring& content) override { ui::SetInstallFolderText(content); }
};

// 创建快捷方式: the installation wrote the desktop shortcuts; one the user
// deleted meanwhile comes back, on the desktop the installation wrote to.
// The shortcuts a finish-page box wrote, added to the outcome for the record.
bool AddWritten(const std::wstring& folder, const install::ShortcutResults& results) {
    bool added = false;
    if (results.site == install::ShortcutResult::Written) {
        install::RecordShortcut(g_lastOutcome, folder + install::product::kSiteShortcut, g_browserPath,
                                install::PublicSiteAddress());
        added = true;
    }
    if (results.portal == install::ShortcutResult::Written) {
        install::RecordShortcut(g_lastOutcome, folder + install::product::kPortalShortcut, g_browserPath,
                                install::PortalLoginAddress());
        added = true;
    }
    return added;
}

bool RestoreDesktopShortcuts() {
    win::Log(L"完成页：创建快捷方式");
    const std::wstring desktop =
        win::SpecialFolderPath(win::SpecialFolder::Desktop, install::ScopeOf(g_shortcutPlaces));
    return AddWritten(win::WithFinalBackslash(desktop),
                      install::RestoreMissingShortcuts(desktop, g_installFolder, g_browserPath));
}

// 创建开始菜单: the same two shortcuts in the Start menu of the same scope.
bool CreateStartMenu() {
    win::Log(L"完成页：创建开始菜单");
    const std::wstring programs =
        win::SpecialFolderPath(win::SpecialFolder::Programs, install::ScopeOf(g_shortcutPlaces));
    const std::wstring folder = programs.empty() ? std::wstring() : win::WithFinalBackslash(programs) +
                                                                         install::product::kFolderSlash;
    const bool existed = !folder.empty() && GetFileAttributesW(folder.c_str()) != INVALID_FILE_ATTRIBUTES;
    install::StartMenuResult result = install::CreateStartMenuShortcuts(programs, g_installFolder, g_browserPath);
    bool added = false;
    if (result.folderReady && !existed) {
        g_lastOutcome.createdFolders.push_back(result.folder);
        added = true;
    }
    return AddWritten(result.folder, result.shortcuts) || added;
}

// 立即运行: the public site in the default browser, as the desktop's user.
void RunNow() {
    win::Log(L"完成页：立即运行");
    std::optional<std::wstring> folder = WorkingDirectoryFor(g_browserPath);
    if (!folder) {
        win::Log(L"未找到默认浏览器，不打开网站");
        return;
    }
    // The browser never runs with the installer's rights: when the desktop's
    // shell cannot start it, the user opens the site from the shortcut.
    if (win::StartAsDesktopUser(g_browserPath, install::PublicSiteAddress(), *folder) == win::StartedBy::Nothing)
        Tell(kNotStartedMessage, MB_ICONINFORMATION);
}

// A close request that waited for the installation or the folder browser
// takes effect now.
void CloseWhenAsked() {
    if (Flow().closeRequested && ui::MainWindow()) PostMessageW(ui::MainWindow(), WM_CLOSE, 0, 0);
}

}  // namespace

void RunInstallation(int custom) {
    WindowProgress progress;
    install::InstallKind kind = custom == 0 ? install::InstallKind::Quick : install::InstallKind::Custom;
    std::wstring typed = kind == install::InstallKind::Custom ? ui::InstallFolderText() : std::wstring();
    Flow().installing = true;
    const install::Outcome outcome = install::Install(kind, typed, g_browserPath, progress, g_shortcutPlaces);
    Flow().installing = false;
    Flow().writeFilesNow = nullptr;
    if (HWND window = ui::MainWindow()) ShutdownBlockReasonDestroy(window);
    if (!Flow().closeRequested) return;
    // A failure nobody saw would end as a success: the finish page shows it
    // instead, and the close request is dropped.
    if (outcome.started && !FinishNotice(outcome).empty()) {
        win::Log(L"安装期间收到关闭请求，安装未完全成功：显示完成页，不退出");
        Flow().closeRequested = false;
        return;
    }
    win::Log(L"安装期间收到的关闭请求现在生效");
    CloseWhenAsked();
}

bool OnCloseRequested() {
    FlowState& flow = Flow();
    if (flow.installing) {
        win::Log(L"安装进行中，关闭请求在安装结束后生效");
        flow.closeRequested = true;
        return false;
    }
    if (flow.browsing) {
        // The browser's modal loop would swallow the quit request: it is
        // closed first, and the close comes back once it has gone.
        win::Log(L"文件夹浏览框打开时收到关闭请求：关闭浏览框，然后退出");
        flow.closeRequested = true;
        win::CancelFolderBrowser();
        return false;
    }
    return true;
}

bool OnSessionEnding(bool ending) {
    FlowState& flow = Flow();
    if (!flow.installing) return true;
    flow.sessionEnding = true;
    if (!ending) {
        // Windows shows the reason while it waits for the installation.
        if (HWND window = ui::MainWindow()) ShutdownBlockReasonCreate(window, kSessionEndingReason);
        win::Log(L"会话即将结束，安装进行中：请求 Windows 等待，安装不再暂停");
        return true;
    }
    // The process may be ended as soon as this returns: the files are
    // written (or rolled back) now.
    win::Log(L"会话结束，安装进行中：立即完成安装");
    if (flow.writeFilesNow) (*flow.writeFilesNow)();
    return true;
}

void OpenCustomPageWith(const std::wstring& folder) {
    ui::SetInstallFolderText(folder);
    ui::SetCurrentPage(ui::Page::Custom);
}

void ChooseInstallFolder() {
    // One folder browser at a time. Its dialog disables the program's
    // windows, but a click queued before that still arrives, through the
    // dialog's own message loop, and would open a second browser inside the
    // first.
    FlowState& flow = Flow();
    if (flow.browsing) return;
    flow.browsing = true;
    EditFolderBox box;
    const win::BrowseResult result = win::BrowseForFolder(kBrowserTitle);
    flow.browsing = false;
    // The dialog gives its owner back before it has left the screen (under
    // Wine it stays there up to two seconds): what was clicked meanwhile was
    // aimed at the dialog, not at the window that shows again.
    ui::DiscardQueuedMouseInput();
    if (flow.closeRequested) {
        CloseWhenAsked();
        return;
    }
    // What the user typed stays unless a folder on disk was chosen.
    switch (result.outcome) {
        case win::BrowseOutcome::Chosen:
            box.Write(result.path);
            install::NormaliseChosenFolder(box);
            ui::SetNotice(ui::ControlId::安装目录提示, {});
            break;
        case win::BrowseOutcome::NotAFolder:
            win::Log(L"文件夹浏览框：所选项目不是磁盘上的文件夹（" + result.path + L"），目录框保持不变");
            ui::SetNotice(ui::ControlId::安装目录提示, kNotAFolderNotice);
            break;
        case win::BrowseOutcome::Cancelled:
            break;
    }
}

void OnQuickInstallClicked() { RunInstallation(0); }

void OnCustomInstallClicked() { ui::SetCurrentPage(ui::Page::Custom); }

void OnBackClicked() { ui::SetCurrentPage(ui::Page::Start); }

void OnInstallClicked() { RunInstallation(1); }

void OnFinishClicked() {
    // The shell calls below may dispatch the window's messages while they
    // wait: a second click on the button must not do everything again.
    static bool finishing = false;
    if (finishing) return;
    finishing = true;
    // What each ticked box asks for; a failure is logged and the program
    // ends all the same.
    const bool shortcuts = ui::IsChecked(ui::ControlId::选择框EX_快捷方式);
    const bool startMenu = ui::IsChecked(ui::ControlId::选择框EX_开始菜单);
    if ((shortcuts || startMenu) && !install::IconIsWhole(g_installFolder)) {
        win::Log(L"完成页：图标文件不存在或不完整，不创建快捷方式");
        Tell(kNoWholeIconMessage, MB_ICONWARNING);
    } else {
        bool added = false;
        if (shortcuts) added = RestoreDesktopShortcuts();
        if (startMenu) added = CreateStartMenu() || added;
        if (added) ListInAppsAndFeatures(g_lastOutcome);
    }
    if (ui::IsChecked(ui::ControlId::选择框EX_立即运行)) RunNow();
    EndProgram(0);
}

void HandleClick(ui::ControlId id) {
    switch (id) {
        case ui::ControlId::超级按钮EX_快速安装: OnQuickInstallClicked(); break;
        case ui::ControlId::超级按钮EX_自定义安装: OnCustomInstallClicked(); break;
        case ui::ControlId::选择按钮: ChooseInstallFolder(); break;
        case ui::ControlId::选择按钮2: OnBackClicked(); break;
        case ui::ControlId::选择按钮1: OnInstallClicked(); break;
        case ui::ControlId::按钮EX1: OnFinishClicked(); break;
        default: break;
    }
}
