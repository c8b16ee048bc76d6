#include "app/page_flow.h"

#include <optional>
#include <string>

#include "app/install_report.h"
#include "setup/browser_command.h"
#include "setup/folder_rules.h"
#include "setup/path_rules.h"
#include "product/product.h"
#include "setup/refusal_text.h"
#include "text/text.h"

namespace {

constexpr wchar_t kBrowserTitle[] = L"我的电脑";
constexpr wchar_t kNotAFolderNotice[] = L"所选项目不是磁盘上的文件夹，请选择一个文件夹";
constexpr wchar_t kNotStartedMessage[] =
    L"未能通过桌面启动浏览器。\r\n\r\n请双击桌面上的快捷方式“禾岚物流网”打开网站。";
constexpr wchar_t kNoWholeIconMessage[] =
    L"安装目录中的图标文件不存在或不完整，因此没有创建快捷方式。\r\n\r\n请重新运行安装程序。";
constexpr wchar_t kSessionEndingReason[] = L"正在安装禾岚物流网，请稍候";
constexpr wchar_t kInstalledAnnouncement[] = L"安装完成";

std::wstring JoinNotices(const std::wstring& first, const std::wstring& second) {
    if (first.empty() || second.empty()) return first + second;
    return first + L"；" + second;
}

// The install-folder box of the custom page.
class ViewFolderBox : public install::FolderBox {
public:
    explicit ViewFolderBox(ui::WizardView& view) : view_(view) {}
    std::wstring Read() override { return view_.InstallFolderText(); }
    void Write(const std::wstring& content) override { view_.SetInstallFolderText(content); }

private:
    ui::WizardView& view_;
};

}  // namespace

class Wizard::WindowProgress : public install::ProgressSink {
public:
    explicit WindowProgress(Wizard& wizard) : wizard_(wizard), view_(wizard.view_) {}
    void Started(const std::wstring& folder) override {
        wizard_.session_.installFolder = folder;
        view_.SetNotice(ui::ControlId::安装目录提示, {});
        view_.SetCurrentPage(ui::Page::Progress);
    }
    void Progress(int percent) override {
        view_.SetProgressPosition(percent);
        // The label shows what the bar really holds.
        view_.SetProgressCaption(text::FromInt(view_.ProgressPosition()) + L"%");
    }
    // The session is ending: nobody is watching the pauses any more.
    void Wait(int milliseconds) override {
        if (!wizard_.sessionEnding_) wizard_.system_.Wait(milliseconds);
    }
    void FilesPending(const std::function<void()>* writeNow) override { wizard_.writeFilesNow_ = writeNow; }
    void Finished(const install::Outcome& outcome) override {
        if (!outcome.started) {
            view_.SetNotice(ui::ControlId::安装目录提示, install::RefusalNotice(outcome));
            return;
        }
        std::wstring notice = JoinNotices(ScopeNotice(wizard_.session_.scope), FinishNotice(outcome));
        if (!wizard_.ListInAppsAndFeatures(outcome)) notice = JoinNotices(notice, L"未能登记到“应用和功能”，详见日志");
        view_.SetNotice(ui::ControlId::完成提示, notice);
        view_.SetCurrentPage(ui::Page::Finish);
        view_.Announce(kInstalledAnnouncement);
    }

private:
    Wizard& wizard_;
    ui::WizardView& view_;
};

ui::MainWindowEvents Wizard::Events() {
    ui::MainWindowEvents events;
    events.shown = [this] { OnMainWindowShown(); };
    events.clicked = [this](ui::ControlId id) { HandleClick(id); };
    events.closing = [this] { return OnCloseRequested(); };
    events.sessionEnding = [this](bool ending) { return OnSessionEnding(ending); };
    return events;
}

// The record and the entry in Apps & features, for what has been made so far.
bool Wizard::ListInAppsAndFeatures(const install::Outcome& outcome) {
    lastOutcome_ = outcome;
    return system_.Register(lastOutcome_, session_.places.allUsers);
}

// 立即运行: the public site in the default browser, as the desktop's user.
void Wizard::RunNow() {
    system_.Log(L"完成页：立即运行");
    std::optional<std::wstring> folder = WorkingDirectoryFor(session_.browser.program);
    if (!folder) {
        system_.Log(L"未找到默认浏览器，不打开网站");
        return;
    }
    // The browser never runs with the installer's rights: when the desktop's
    // shell cannot start it, the user opens the site from the shortcut.
    if (!system_.StartAsDesktopUser(session_.browser.program,
                                    ShortcutArgumentsFor(session_.browser, product::PublicSiteAddress()), *folder))
        view_.Tell(kNotStartedMessage, ui::MessageKind::Information);
}

// A close request that waited for the installation or the folder browser
// takes effect now.
void Wizard::CloseWhenAsked() {
    if (closeRequested_) view_.RequestClose();
}

void Wizard::RunInstallation(int custom) {
    WindowProgress progress(*this);
    install::InstallKind kind = custom == 0 ? install::InstallKind::Quick : install::InstallKind::Custom;
    std::wstring typed = kind == install::InstallKind::Custom ? view_.InstallFolderText() : std::wstring();
    // A click that came before the first frame's follow-up work: the
    // shortcuts need the browser now.
    FindBrowserOnce();
    installing_ = true;
    const install::Outcome outcome = system_.Install(kind, typed, session_, progress);
    installing_ = false;
    writeFilesNow_ = nullptr;
    view_.ClearSessionEndReason();
    if (!closeRequested_) return;
    // A failure nobody saw would end as a success: the finish page shows it
    // instead, and the close request is dropped.
    if (outcome.started && FirstShortfall(outcome, false) != Shortfall::None) {
        system_.Log(L"安装期间收到关闭请求，安装未完全成功：显示完成页，不退出");
        closeRequested_ = false;
        return;
    }
    system_.Log(L"安装期间收到的关闭请求现在生效");
    CloseWhenAsked();
}

void Wizard::OnMainWindowShown() {
    system_.ShowAppIcon();
    FindBrowserOnce();
}

void Wizard::FindBrowserOnce() {
    if (browserLooked_) return;
    browserLooked_ = true;
    system_.FindDefaultBrowser(session_);
}

bool Wizard::OnCloseRequested() {
    if (installing_) {
        system_.Log(L"安装进行中，关闭请求在安装结束后生效");
        closeRequested_ = true;
        return false;
    }
    if (browsing_) {
        // The browser's modal loop would swallow the quit request: it is
        // closed first, and the close comes back once it has gone.
        system_.Log(L"文件夹浏览框打开时收到关闭请求：关闭浏览框，然后退出");
        closeRequested_ = true;
        system_.CancelFolderBrowser();
        return false;
    }
    return true;
}

bool Wizard::OnSessionEnding(bool ending) {
    if (!installing_) return true;
    sessionEnding_ = true;
    if (!ending) {
        // Windows shows the reason while it waits for the installation.
        view_.ShowSessionEndReason(kSessionEndingReason);
        system_.Log(L"会话即将结束，安装进行中：请求 Windows 等待，安装不再暂停");
        return true;
    }
    // The process may be ended as soon as this returns: the files are
    // written (or rolled back) now.
    system_.Log(L"会话结束，安装进行中：立即完成安装");
    if (writeFilesNow_) (*writeFilesNow_)();
    return true;
}

void Wizard::OpenCustomPageWith(const std::wstring& folder) {
    view_.SetInstallFolderText(folder);
    view_.SetCurrentPage(ui::Page::Custom);
}

void Wizard::ChooseInstallFolder() {
    // One folder browser at a time. Its dialog disables the program's
    // windows, but a click queued before that still arrives, through the
    // dialog's own message loop, and would open a second browser inside the
    // first.
    if (browsing_) return;
    browsing_ = true;
    ViewFolderBox box(view_);
    const win::BrowseResult result = system_.BrowseForFolder(kBrowserTitle);
    browsing_ = false;
    // The dialog gives its owner back before it has left the screen (under
    // Wine it stays there up to two seconds): what was clicked meanwhile was
    // aimed at the dialog, not at the window that shows again.
    view_.DiscardQueuedMouseInput();
    if (closeRequested_) {
        CloseWhenAsked();
        return;
    }
    // What the user typed stays unless a folder on disk was chosen.
    switch (result.outcome) {
        case win::BrowseOutcome::Chosen:
            box.Write(result.path);
            install::NormaliseChosenFolder(box);
            view_.SetNotice(ui::ControlId::安装目录提示, {});
            break;
        case win::BrowseOutcome::NotAFolder:
            system_.Log(L"文件夹浏览框：所选项目不是磁盘上的文件夹（" + result.path + L"），目录框保持不变");
            view_.SetNotice(ui::ControlId::安装目录提示, kNotAFolderNotice);
            break;
        case win::BrowseOutcome::Cancelled:
            break;
    }
}

void Wizard::OnQuickInstallClicked() { RunInstallation(0); }

void Wizard::OnCustomInstallClicked() { view_.SetCurrentPage(ui::Page::Custom); }

void Wizard::OnBackClicked() { view_.SetCurrentPage(ui::Page::Start); }

void Wizard::OnInstallClicked() { RunInstallation(1); }

void Wizard::OnFinishClicked() {
    // The shell calls below may dispatch the window's messages while they
    // wait: a second click on the button must not do everything again.
    if (finishing_) return;
    finishing_ = true;
    // What each ticked box asks for; a failure is logged and the program
    // ends all the same.
    const bool shortcuts = view_.IsChecked(ui::ControlId::选择框EX_快捷方式);
    const bool startMenu = view_.IsChecked(ui::ControlId::选择框EX_开始菜单);
    if ((shortcuts || startMenu) && !system_.IconIsWhole(session_.installFolder)) {
        system_.Log(L"完成页：图标文件不存在或不完整，不创建快捷方式");
        view_.Tell(kNoWholeIconMessage, ui::MessageKind::Warning);
    } else {
        bool added = false;
        if (shortcuts) {
            system_.Log(L"完成页：创建快捷方式");
            added = system_.RestoreDesktopShortcuts(session_, lastOutcome_);
        }
        if (startMenu) {
            system_.Log(L"完成页：创建开始菜单");
            added = system_.CreateStartMenu(session_, lastOutcome_) || added;
        }
        if (added) ListInAppsAndFeatures(lastOutcome_);
    }
    if (view_.IsChecked(ui::ControlId::选择框EX_立即运行)) RunNow();
    // The window goes without a close request (nothing is left to wait
    // for); its end posts the quit that ends the message loop.
    session_.exitCode = kExitSuccess;
    view_.Close();
}

void Wizard::HandleClick(ui::ControlId id) {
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
