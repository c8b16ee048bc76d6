// The wizard's page flow, natively: the program's Wizard drives a window
// and a system of this test's own, which keep in memory what the real ones
// show and do. The window delivers a click, as the real one does, only on a
// control of the page it shows; a close request posted to it waits for the
// message loop, which the system runs during the installation's pauses and
// while the folder browser shows, as the real ones dispatch messages then.
#include "app/page_flow.h"

#include "app/install_report.h"
#include "ui/skin.h"
#include "product/product.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using ui::ControlId;
using ui::Page;
using Refusal = install::Outcome::Refusal;
namespace skin = ui::skin;

constexpr wchar_t kBrowser[] = L"C:\\Browsers\\browser.exe";
constexpr wchar_t kQuickFolder[] = L"C:\\windows\\禾岚物流网\\";

bool Contains(const std::wstring& text, const std::wstring& part) { return text.find(part) != std::wstring::npos; }

class FakeWindow final : public ui::WizardView {
public:
    struct Told {
        std::wstring text;
        ui::MessageKind kind;
    };

    // The window opens on page 1; `created` runs before it shows, `shown`
    // once its first frame is up (unless `firstFrame` is false: the test
    // then says when, with Shown).
    void Open(const ui::MainWindowEvents& events, bool firstFrame = true) {
        events_ = events;
        Reset();
        open_ = true;
        if (events_.created) events_.created();
        if (firstFrame) Shown();
    }
    void Shown() {
        if (open_ && events_.shown) events_.shown();
    }
    bool IsOpen() const { return open_; }

    // What the user and Windows do to the window.
    void Click(ControlId id) {
        skin::Control& c = controls_[skin::IndexOf(id)];
        if (!open_ || c.page != page_) return;
        if (c.kind == skin::Kind::CheckBox) {
            c.checked = !c.checked;
        } else if ((c.kind == skin::Kind::PushButton || c.kind == skin::Kind::PictureButton) && events_.clicked) {
            events_.clicked(id);
        }
    }
    void Type(const std::wstring& text) {
        if (open_ && page_ == PageNumber(Page::Custom)) folder_ = text;
    }
    // The close button or Alt+F4.
    void PressClose() {
        if (!open_) return;
        ++closingAsked_;
        if (!events_.closing || events_.closing()) Close();
    }
    // The message loop's turn: close requests posted meanwhile come in.
    void TakePosted() {
        for (; posted_ > 0 && open_; --posted_) PressClose();
        posted_ = 0;
    }
    bool QueryEndSession() { return !events_.sessionEnding || events_.sessionEnding(false); }
    void EndSession() {
        if (events_.sessionEnding) events_.sessionEnding(true);
    }
    // What the user does while a message box shows.
    std::function<void()> whileTelling;

    int CurrentPage() const { return page_; }
    const std::vector<Page>& PagesShown() const { return pagesShown_; }
    std::wstring Notice(ControlId id) const { return controls_[skin::IndexOf(id)].caption; }
    std::wstring ProgressCaption() const { return Notice(ControlId::标签EX_进度); }
    const std::vector<Told>& TellsSeen() const { return told_; }
    const std::wstring& SessionEndReason() const { return sessionEndReason_; }
    int ClosingAsked() const { return closingAsked_; }
    int Discards() const { return discards_; }

    // The view the wizard writes to.
    void SetCurrentPage(Page page) override {
        if (!open_) return;
        page_ = PageNumber(page);
        pagesShown_.push_back(page);
    }
    int ProgressPosition() const override { return controls_[skin::IndexOf(ControlId::进度条EX1)].position; }
    void SetProgressPosition(int position) override {
        if (open_) controls_[skin::IndexOf(ControlId::进度条EX1)].position = skin::ClampPosition(position);
    }
    void SetProgressCaption(const std::wstring& caption) override { SetNotice(ControlId::标签EX_进度, caption); }
    std::wstring InstallFolderText() const override { return folder_; }
    void SetInstallFolderText(const std::wstring& text) override {
        if (open_) folder_ = text;
    }
    void SetNotice(ControlId notice, const std::wstring& text) override {
        if (open_) controls_[skin::IndexOf(notice)].caption = text;
    }
    void Announce(const std::wstring& text) override {
        if (open_) announced_.push_back({page_, text});
    }
    struct Announcement {
        int page;
        std::wstring text;
        bool operator==(const Announcement& o) const { return page == o.page && text == o.text; }
    };
    const std::vector<Announcement>& Announced() const { return announced_; }
    bool IsChecked(ControlId checkBox) const override {
        const skin::Control& c = controls_[skin::IndexOf(checkBox)];
        return c.kind == skin::Kind::CheckBox && c.checked;
    }
    void Tell(const std::wstring& text, ui::MessageKind kind) override {
        told_.push_back({text, kind});
        if (whileTelling) whileTelling();
    }
    void RequestClose() override {
        if (open_) ++posted_;
    }
    void Close() override {
        open_ = false;
        Reset();
    }
    void ShowSessionEndReason(const std::wstring& reason) override {
        if (open_) sessionEndReason_ = reason;
    }
    void ClearSessionEndReason() override { sessionEndReason_.clear(); }
    void DiscardQueuedMouseInput() override { ++discards_; }

private:
    std::vector<Announcement> announced_;
    // What a window that is not there answers.
    void Reset() {
        controls_ = skin::InitialControls();
        page_ = PageNumber(Page::Start);
        folder_ = product::kDefaultInstallFolder;
        posted_ = 0;
        sessionEndReason_.clear();
    }

    ui::MainWindowEvents events_;
    bool open_ = false;
    skin::Controls controls_ = skin::InitialControls();
    int page_ = PageNumber(Page::Start);
    std::wstring folder_ = product::kDefaultInstallFolder;
    int posted_ = 0;
    std::wstring sessionEndReason_;
    std::vector<Page> pagesShown_;
    std::vector<Told> told_;
    int closingAsked_ = 0;
    int discards_ = 0;
};

class FakeSystem final : public WizardSystem {
public:
    explicit FakeSystem(FakeWindow& window) : window_(window) {}

    // How things go.
    std::wstring defaultBrowser = kBrowser;
    Refusal refusal = Refusal::None;  // of a custom folder
    bool iconFails = false;
    bool registerFails = false;
    std::vector<win::BrowseResult> browserAnswers;  // in turn; then Cancelled
    bool iconWhole = true;
    bool desktopAdds = true;
    bool startMenuAdds = true;
    bool starts = true;
    // What the user does in the installation's pauses (0: before its
    // files are written, 1: at 100 %), while the browser shows, and while
    // the finish page writes its shortcuts.
    std::function<void(int pause)> duringPause;
    std::function<void()> whileBrowsing;
    std::function<void()> whileWritingShortcuts;

    // What it was asked.
    struct InstallCall {
        install::InstallKind kind;
        std::wstring typed;
    };
    std::vector<std::wstring> log;
    int iconsShown = 0;
    int browserLookups = 0;
    std::vector<InstallCall> installs;
    int pauses = 0;
    bool filesWritten = false;
    std::vector<install::Outcome> registered;
    int browsersOpened = 0;
    int cancels = 0;
    int desktopRestores = 0;
    int startMenus = 0;
    std::vector<std::wstring> started;  // program, then arguments

    bool Logged(const std::wstring& line) const {
        for (const std::wstring& l : log)
            if (l == line) return true;
        return false;
    }

    void Log(const std::wstring& line) override { log.push_back(line); }
    void ShowAppIcon() override { ++iconsShown; }
    void FindDefaultBrowser(Session& session) override {
        ++browserLookups;
        session.browser.program = defaultBrowser;
    }

    // As install::Install goes: refused before anything, or the progress
    // page, a pause, the files, the bar to 100 %, a pause, the finish.
    install::Outcome Install(install::InstallKind kind, const std::wstring& typed, const Session& session,
                             install::ProgressSink& sink) override {
        installs.push_back({kind, typed});
        install::Outcome outcome;
        outcome.browserFound = session.browser.Found();
        outcome.folder = kind == install::InstallKind::Quick ? kQuickFolder : typed;
        if (kind == install::InstallKind::Custom && refusal != Refusal::None) {
            outcome.refusal = refusal;
            sink.Finished(outcome);
            return outcome;
        }
        outcome.started = true;
        outcome.made.folder = true;
        filesWritten = false;
        const std::function<void()> writeFiles = [&] {
            if (filesWritten) return;
            filesWritten = true;
            outcome.made.icon = !iconFails;
            outcome.made.siteShortcut = outcome.made.portalShortcut = outcome.made.icon && outcome.browserFound;
        };
        sink.FilesPending(&writeFiles);
        sink.Started(outcome.folder);
        pause_ = 0;
        sink.Wait(500);
        writeFiles();
        sink.FilesPending(nullptr);
        for (int i = 1; i <= 100; ++i) sink.Progress(i);
        pause_ = 1;
        sink.Wait(500);
        sink.Finished(outcome);
        return outcome;
    }
    void Wait(int) override {
        ++pauses;
        if (duringPause) duringPause(pause_);
        window_.TakePosted();
    }
    bool Register(const install::Outcome& outcome, bool) override {
        registered.push_back(outcome);
        return !registerFails;
    }
    win::BrowseResult BrowseForFolder(const std::wstring&) override {
        ++browsersOpened;
        if (whileBrowsing) whileBrowsing();
        window_.TakePosted();
        win::BrowseResult answer;
        if (!browserAnswers.empty()) {
            answer = browserAnswers.front();
            browserAnswers.erase(browserAnswers.begin());
        }
        return answer;
    }
    void CancelFolderBrowser() override { ++cancels; }
    bool IconIsWhole(const std::wstring&) override { return iconWhole; }
    bool RestoreDesktopShortcuts(const Session& session, install::Outcome& record) override {
        ++desktopRestores;
        if (whileWritingShortcuts) whileWritingShortcuts();
        if (desktopAdds) record.shortcuts.push_back({L"C:\\Desktop\\禾岚物流网.lnk", session.browser.program, L""});
        return desktopAdds;
    }
    bool CreateStartMenu(const Session&, install::Outcome& record) override {
        ++startMenus;
        if (startMenuAdds) record.createdFolders.push_back(L"C:\\Start\\禾岚物流网\\");
        return startMenuAdds;
    }
    bool StartAsDesktopUser(const std::wstring& program, const std::wstring& arguments,
                            const std::wstring&) override {
        started = {program, arguments};
        return starts;
    }

private:
    FakeWindow& window_;
    int pause_ = 0;
};

// A session, the window, the system and the wizard between them; the
// window is open on page 1.
struct Flow {
    Session session;
    FakeWindow window;
    FakeSystem system{window};
    Wizard wizard{session, window, system};

    Flow() { window.Open(wizard.Events()); }
};

// The icon and the browser wait for the first frame, and the browser is
// looked up once: then, or when an installation is started before it.
TEST(PageFlow, TheIconAndTheBrowserComeAfterTheFirstFrame) {
    struct Case {
        const char* what;
        bool clickFirst;  // the quick installation clicked before the first frame's follow-up
    };
    for (const Case c : {Case{"the first frame, then a click", false}, Case{"a click before it", true}}) {
        SCOPED_TRACE(c.what);
        Session session;
        FakeWindow window;
        FakeSystem system{window};
        Wizard wizard{session, window, system};
        window.Open(wizard.Events(), false);
        EXPECT_EQ(system.iconsShown, 0) << "before the first frame";
        EXPECT_EQ(system.browserLookups, 0) << "before the first frame";
        if (c.clickFirst) {
            window.Click(ControlId::超级按钮EX_快速安装);
            ASSERT_EQ(system.installs.size(), 1u);
            EXPECT_EQ(system.browserLookups, 1);
        }
        window.Shown();
        EXPECT_EQ(system.iconsShown, 1);
        EXPECT_EQ(system.browserLookups, 1);
        EXPECT_EQ(session.browser.program, kBrowser);
        if (!c.clickFirst) window.Click(ControlId::超级按钮EX_快速安装);
        ASSERT_EQ(system.installs.size(), 1u);
        EXPECT_EQ(system.browserLookups, 1) << "looked up again";
        ASSERT_FALSE(system.registered.empty());
        EXPECT_TRUE(system.registered.back().browserFound) << "the shortcuts had no browser";
    }
}

TEST(PageFlow, QuickInstallationGoesThroughTheProgressPageToTheFinishPage) {
    Flow run;
    // The window's creation: the icon, and the browser for the shortcuts.
    EXPECT_EQ(run.system.iconsShown, 1);
    EXPECT_EQ(run.session.browser.program, kBrowser);

    run.window.Click(ControlId::超级按钮EX_快速安装);
    ASSERT_EQ(run.system.installs.size(), 1u);
    EXPECT_EQ(run.system.installs[0].kind, install::InstallKind::Quick);
    EXPECT_EQ(run.system.installs[0].typed, L"") << "the quick path reads no folder box";
    EXPECT_EQ(run.window.PagesShown(), (std::vector<Page>{Page::Progress, Page::Finish}));
    EXPECT_EQ(run.system.pauses, 2);
    EXPECT_EQ(run.window.ProgressPosition(), 100);
    EXPECT_EQ(run.window.ProgressCaption(), L"100%");
    EXPECT_EQ(run.window.Notice(ControlId::完成提示), L"");
    EXPECT_EQ(run.session.installFolder, kQuickFolder);
    // The end is announced once, on the finish page.
    EXPECT_EQ(run.window.Announced(),
              (std::vector<FakeWindow::Announcement>{{PageNumber(Page::Finish), L"安装完成"}}));
    ASSERT_EQ(run.system.registered.size(), 1u);
    EXPECT_EQ(run.system.registered[0].folder, kQuickFolder);
    EXPECT_TRUE(run.system.registered[0].made.icon);

    // Nothing ticked: the window goes without a close request, with 0.
    run.window.Click(ControlId::按钮EX1);
    EXPECT_FALSE(run.window.IsOpen());
    EXPECT_EQ(run.session.exitCode, std::optional<int>(0));
    EXPECT_EQ(run.window.ClosingAsked(), 0);
    EXPECT_EQ(run.system.registered.size(), 1u) << "listed again with nothing new";
}

TEST(PageFlow, TheFinishNoticeSaysWhatIsMissingAndWhoseDesktopItIs) {
    struct Case {
        const char* what;
        bool iconFails, registerFails, noBrowser;
        ScopeReason scope;
        std::vector<const wchar_t*> parts;  // in this order
    };
    const Case cases[] = {
        {"everything made", false, false, false, ScopeReason::CurrentUser, {}},
        {"not listed in Apps & features", false, true, false, ScopeReason::CurrentUser,
         {L"未能登记到“应用和功能”，详见日志"}},
        {"no icon, for every user", true, false, false, ScopeReason::AnotherDesktopUser,
         {L"本程序以另一账户运行", L"；", L"图标文件"}},
        {"no browser, not listed", false, true, true, ScopeReason::CurrentUser,
         {L"未找到默认浏览器", L"；未能登记到“应用和功能”"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Flow run;
        run.session.scope.reason = c.scope;
        run.system.iconFails = c.iconFails;
        run.system.registerFails = c.registerFails;
        if (c.noBrowser) run.session.browser = Browser{};
        run.window.Click(ControlId::超级按钮EX_快速安装);
        EXPECT_EQ(run.window.CurrentPage(), PageNumber(Page::Finish));
        const std::wstring notice = run.window.Notice(ControlId::完成提示);
        if (c.parts.empty()) {
            EXPECT_EQ(notice, L"");
        }
        size_t at = 0;
        for (const wchar_t* part : c.parts) {
            at = notice.find(part, at);
            ASSERT_NE(at, std::wstring::npos) << "missing or out of order: " << testing::PrintToString(part);
        }
        // Listed whatever it made: what is there must be removable.
        EXPECT_EQ(run.system.registered.size(), 1u);
    }
}

TEST(PageFlow, CustomInstallationKeepsThePageForARefusedFolderThenInstallsTheNextOne) {
    Flow run;
    run.window.Click(ControlId::超级按钮EX_自定义安装);
    EXPECT_EQ(run.window.CurrentPage(), PageNumber(Page::Custom));
    EXPECT_EQ(run.window.InstallFolderText(), product::kDefaultInstallFolder);

    run.window.Type(L"D:\\a<b\\");
    run.system.refusal = Refusal::ForbiddenCharacter;
    run.window.Click(ControlId::选择按钮1);
    ASSERT_EQ(run.system.installs.size(), 1u);
    EXPECT_EQ(run.system.installs[0].kind, install::InstallKind::Custom);
    EXPECT_EQ(run.system.installs[0].typed, L"D:\\a<b\\");
    EXPECT_EQ(run.window.CurrentPage(), PageNumber(Page::Custom));
    EXPECT_EQ(run.window.PagesShown(), std::vector<Page>{Page::Custom}) << "no progress page for a refused folder";
    EXPECT_TRUE(Contains(run.window.Notice(ControlId::安装目录提示), L"不能含有"))
        << testing::PrintToString(run.window.Notice(ControlId::安装目录提示));
    EXPECT_EQ(run.window.InstallFolderText(), L"D:\\a<b\\") << "the user's typing stays to be corrected";
    EXPECT_EQ(run.session.installFolder, L"");
    EXPECT_TRUE(run.system.registered.empty());
    EXPECT_EQ(run.system.pauses, 0);
    EXPECT_TRUE(run.window.Announced().empty()) << "a refused folder is no end of an installation";

    // Back and forth keeps the typing; a folder Windows takes installs.
    run.window.Click(ControlId::选择按钮2);
    EXPECT_EQ(run.window.CurrentPage(), PageNumber(Page::Start));
    run.window.Click(ControlId::超级按钮EX_自定义安装);
    EXPECT_EQ(run.window.InstallFolderText(), L"D:\\a<b\\");
    run.window.Type(L"D:\\Apps\\");
    run.system.refusal = Refusal::None;
    run.window.Click(ControlId::选择按钮1);
    ASSERT_EQ(run.system.installs.size(), 2u);
    EXPECT_EQ(run.system.installs[1].typed, L"D:\\Apps\\");
    EXPECT_EQ(run.window.CurrentPage(), PageNumber(Page::Finish));
    EXPECT_EQ(run.window.Notice(ControlId::安装目录提示), L"") << "the refusal's notice outlived it";
    EXPECT_EQ(run.session.installFolder, L"D:\\Apps\\");
    ASSERT_EQ(run.system.registered.size(), 1u);
    EXPECT_EQ(run.system.registered[0].folder, L"D:\\Apps\\");
}

TEST(PageFlow, TheCommandLinesFolderOpensTheCustomPageAndIsWhatInstalls) {
    Flow run;
    run.wizard.OpenCustomPageWith(L"E:\\命令行\\");
    EXPECT_EQ(run.window.CurrentPage(), PageNumber(Page::Custom));
    run.window.Click(ControlId::选择按钮1);
    ASSERT_EQ(run.system.installs.size(), 1u);
    EXPECT_EQ(run.system.installs[0].typed, L"E:\\命令行\\");
}

// Closing an idle window closes it at once, on every page; the exit code
// is then the message loop's.
TEST(PageFlow, ACloseRequestWithNothingToWaitForClosesAtOnce) {
    for (ControlId to : {ControlId::超级按钮EX_自定义安装, ControlId::超级按钮EX_快速安装}) {
        Flow run;
        run.window.Click(to);  // the custom page, or the finish page
        SCOPED_TRACE(run.window.CurrentPage());
        run.window.PressClose();
        EXPECT_FALSE(run.window.IsOpen());
        EXPECT_EQ(run.session.exitCode, std::nullopt);
    }
    Flow run;
    run.window.PressClose();
    EXPECT_FALSE(run.window.IsOpen());
}

// A close request made while the installation runs waits for its end; it
// then closes the window, unless the installation fell short: the finish
// page shows why, and the request is dropped.
TEST(PageFlow, ACloseRequestDuringTheInstallationWaitsForItsEnd) {
    struct Case {
        const char* what;
        int pause;
        int presses;
        bool iconFails;
        bool closes;
    };
    const Case cases[] = {
        {"before the files are written", 0, 1, false, true},
        {"at 100 %", 1, 1, false, true},
        {"pressed three times", 0, 3, false, true},
        {"the installation falls short", 0, 1, true, false},
        {"falls short, pressed at 100 %", 1, 2, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Flow run;
        run.system.iconFails = c.iconFails;
        bool openAfterPress = false;
        run.system.duringPause = [&](int pause) {
            if (pause != c.pause) return;
            for (int i = 0; i < c.presses; ++i) run.window.PressClose();
            openAfterPress = run.window.IsOpen();
        };
        run.window.Click(ControlId::超级按钮EX_快速安装);
        EXPECT_TRUE(openAfterPress) << "closed in the middle of the installation";
        EXPECT_TRUE(run.system.Logged(L"安装进行中，关闭请求在安装结束后生效"));
        EXPECT_EQ(run.system.pauses, 2) << "the installation was cut short";
        EXPECT_TRUE(run.system.filesWritten);
        EXPECT_EQ(run.system.registered.size(), 1u) << "what it made must be listed, closed or not";
        // The message loop takes up what was posted.
        run.window.TakePosted();
        EXPECT_EQ(run.window.IsOpen(), !c.closes);
        EXPECT_EQ(run.session.exitCode, std::nullopt);
        if (c.closes) continue;
        EXPECT_EQ(run.window.CurrentPage(), PageNumber(Page::Finish));
        EXPECT_TRUE(Contains(run.window.Notice(ControlId::完成提示), L"图标文件"));
        EXPECT_TRUE(run.system.Logged(L"安装期间收到关闭请求，安装未完全成功：显示完成页，不退出"));
        // The dropped request does not come back; a new one closes.
        run.window.Click(ControlId::选择框EX_快捷方式);
        EXPECT_TRUE(run.window.IsOpen());
        run.window.PressClose();
        EXPECT_FALSE(run.window.IsOpen());
    }
}

// A close request while the folder browser shows closes the browser first
// (its modal loop would swallow the quit), then the window; what the user
// typed is not overwritten by a choice made just before the browser went.
TEST(PageFlow, ACloseRequestWhileTheFolderBrowserShowsClosesTheBrowserThenTheWindow) {
    for (win::BrowseOutcome answer :
         {win::BrowseOutcome::Cancelled, win::BrowseOutcome::Chosen, win::BrowseOutcome::NotAFolder}) {
        SCOPED_TRACE(static_cast<int>(answer));
        Flow run;
        run.window.Click(ControlId::超级按钮EX_自定义安装);
        run.window.Type(L"D:\\Typed\\");
        run.system.browserAnswers = {{answer, L"E:\\Chosen"}};
        run.system.whileBrowsing = [&] { run.window.PressClose(); };
        run.window.Click(ControlId::选择按钮);
        EXPECT_EQ(run.system.cancels, 1);
        EXPECT_TRUE(run.system.Logged(L"文件夹浏览框打开时收到关闭请求：关闭浏览框，然后退出"));
        EXPECT_EQ(run.window.InstallFolderText(), L"D:\\Typed\\");
        EXPECT_EQ(run.window.Notice(ControlId::安装目录提示), L"");
        run.window.TakePosted();
        EXPECT_FALSE(run.window.IsOpen());
        EXPECT_EQ(run.window.ClosingAsked(), 2) << "the close comes back once the browser has gone";
    }
}

// A click on 选择 that was queued before the browser's dialog disabled the
// window still arrives, inside the dialog's loop: it opens no second one.
TEST(PageFlow, OneFolderBrowserAtATime) {
    Flow run;
    run.window.Click(ControlId::超级按钮EX_自定义安装);
    run.system.browserAnswers = {{win::BrowseOutcome::Chosen, L"D:\\Apps"}};
    run.system.whileBrowsing = [&] {
        run.window.Click(ControlId::选择按钮);
        run.window.Click(ControlId::选择按钮);
    };
    run.window.Click(ControlId::选择按钮);
    EXPECT_EQ(run.system.browsersOpened, 1);
    EXPECT_EQ(run.window.InstallFolderText(), L"D:\\Apps\\");
    EXPECT_GE(run.window.Discards(), 1) << "clicks made at the dialog reach the window";
    // Once it has gone, the button opens it again.
    run.window.Click(ControlId::选择按钮);
    EXPECT_EQ(run.system.browsersOpened, 2);
}

// What the browser answers decides the box and the notice under it.
TEST(PageFlow, TheFolderBrowsersAnswerDecidesTheBoxAndTheNotice) {
    struct Case {
        const char* what;
        win::BrowseResult answer;
        const wchar_t* text;
        const wchar_t* notice;  // "": cleared
        bool keepsNotice;       // the refusal's notice stays
    };
    const Case cases[] = {
        {"a folder", {win::BrowseOutcome::Chosen, L"D:\\Apps\\\\x"}, L"D:\\Apps\\x\\", L"", false},
        {"no folder on disk", {win::BrowseOutcome::NotAFolder, L""}, L"Q:\\bad|\\", L"所选项目不是磁盘上的文件夹", false},
        {"cancelled", {win::BrowseOutcome::Cancelled, L""}, L"Q:\\bad|\\", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Flow run;
        run.window.Click(ControlId::超级按钮EX_自定义安装);
        run.window.Type(L"Q:\\bad|\\");
        run.system.refusal = Refusal::ForbiddenCharacter;
        run.window.Click(ControlId::选择按钮1);
        const std::wstring refused = run.window.Notice(ControlId::安装目录提示);
        ASSERT_FALSE(refused.empty());
        run.system.browserAnswers = {c.answer};
        run.window.Click(ControlId::选择按钮);
        EXPECT_EQ(run.window.InstallFolderText(), c.text);
        const std::wstring notice = run.window.Notice(ControlId::安装目录提示);
        if (c.keepsNotice) {
            EXPECT_EQ(notice, refused);
        } else if (*c.notice == 0) {
            EXPECT_EQ(notice, L"");
        } else {
            EXPECT_TRUE(Contains(notice, c.notice)) << testing::PrintToString(notice);
        }
        EXPECT_EQ(run.window.CurrentPage(), PageNumber(Page::Custom));
        EXPECT_TRUE(run.window.IsOpen());
    }
}

// The session ends while the installation runs: Windows is asked to wait
// and shown why, the pauses stop, and when the session does end the files
// are written before the answer, after which the process may be gone.
TEST(PageFlow, TheSessionEndingDuringTheInstallationWritesItsFilesBeforeTheAnswer) {
    Flow run;
    bool mayEnd = false, writtenWhenAnswered = false;
    std::wstring reasonShown;
    run.system.duringPause = [&](int pause) {
        if (pause != 0) return;
        mayEnd = run.window.QueryEndSession();
        reasonShown = run.window.SessionEndReason();
        EXPECT_FALSE(run.system.filesWritten) << "written before the session ends";
        run.window.EndSession();
        writtenWhenAnswered = run.system.filesWritten;
    };
    run.window.Click(ControlId::超级按钮EX_快速安装);
    EXPECT_TRUE(mayEnd);
    EXPECT_EQ(reasonShown, L"正在安装禾岚物流网，请稍候");
    EXPECT_TRUE(writtenWhenAnswered);
    EXPECT_EQ(run.system.pauses, 1) << "a pause after the session's end";
    EXPECT_EQ(run.window.SessionEndReason(), L"") << "the reason outlived the installation";
    EXPECT_EQ(run.window.CurrentPage(), PageNumber(Page::Finish));
    EXPECT_EQ(run.system.registered.size(), 1u);

    // With no installation running, the session ends at once, unheld.
    EXPECT_TRUE(run.window.QueryEndSession());
    EXPECT_EQ(run.window.SessionEndReason(), L"");
}

// The finish page: what each ticked box asks for, then the exit code 0
// and the window goes, whatever failed on the way.
TEST(PageFlow, TheFinishButtonDoesWhatTheTickedBoxesAsk) {
    struct Case {
        const char* what;
        std::vector<ControlId> ticked;
        void (*set)(FakeSystem&);
        int desktopRestores, startMenus;
        size_t registered;  // times listed, the installation's included
        bool started;
        std::optional<ui::MessageKind> told;
    };
    const auto nothing = [](FakeSystem&) {};
    const Case cases[] = {
        {"nothing ticked", {}, nothing, 0, 0, 1, false, std::nullopt},
        {"the desktop shortcuts", {ControlId::选择框EX_快捷方式}, nothing, 1, 0, 2, false, std::nullopt},
        {"the desktop shortcuts, all still there", {ControlId::选择框EX_快捷方式},
         [](FakeSystem& s) { s.desktopAdds = false; }, 1, 0, 1, false, std::nullopt},
        {"both", {ControlId::选择框EX_快捷方式, ControlId::选择框EX_开始菜单}, nothing, 1, 1, 2, false, std::nullopt},
        {"both, only the Start menu made", {ControlId::选择框EX_快捷方式, ControlId::选择框EX_开始菜单},
         [](FakeSystem& s) { s.desktopAdds = false; }, 1, 1, 2, false, std::nullopt},
        {"both, the icon broken", {ControlId::选择框EX_快捷方式, ControlId::选择框EX_开始菜单},
         [](FakeSystem& s) { s.iconWhole = false; }, 0, 0, 1, false, ui::MessageKind::Warning},
        {"run now", {ControlId::选择框EX_立即运行}, nothing, 0, 0, 1, true, std::nullopt},
        {"run now, the shell starts nothing", {ControlId::选择框EX_立即运行},
         [](FakeSystem& s) { s.starts = false; }, 0, 0, 1, true, ui::MessageKind::Information},
        {"run now, no browser", {ControlId::选择框EX_立即运行},
         [](FakeSystem& s) { s.defaultBrowser = L"none"; }, 0, 0, 1, false, std::nullopt},
        {"everything, the icon broken", {ControlId::选择框EX_快捷方式, ControlId::选择框EX_立即运行},
         [](FakeSystem& s) { s.iconWhole = false; }, 0, 0, 1, true, ui::MessageKind::Warning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session session;
        FakeWindow window;
        FakeSystem system{window};
        c.set(system);
        Wizard wizard{session, window, system};
        window.Open(wizard.Events());
        window.Click(ControlId::超级按钮EX_快速安装);
        ASSERT_EQ(window.CurrentPage(), PageNumber(Page::Finish));
        for (ControlId box : c.ticked) window.Click(box);
        window.Click(ControlId::按钮EX1);

        EXPECT_EQ(system.desktopRestores, c.desktopRestores);
        EXPECT_EQ(system.startMenus, c.startMenus);
        ASSERT_EQ(system.registered.size(), c.registered);
        if (c.registered > 1) {
            // Listed again with what the boxes added to what it made.
            const install::Outcome& again = system.registered.back();
            EXPECT_EQ(again.folder, kQuickFolder);
            EXPECT_EQ(again.shortcuts.size(), c.desktopRestores && system.desktopAdds ? 1u : 0u);
            EXPECT_EQ(again.createdFolders.size(), c.startMenus && system.startMenuAdds ? 1u : 0u);
        }
        EXPECT_EQ(!system.started.empty(), c.started);
        if (c.started) {
            EXPECT_EQ(system.started[0], kBrowser);
            EXPECT_TRUE(Contains(system.started[1], product::PublicSiteAddress())) << testing::PrintToString(system.started[1]);
        }
        ASSERT_EQ(window.TellsSeen().size(), c.told ? 1u : 0u);
        if (c.told) {
            EXPECT_EQ(window.TellsSeen()[0].kind, *c.told);
        }
        EXPECT_EQ(session.exitCode, std::optional<int>(0));
        EXPECT_FALSE(window.IsOpen());
        EXPECT_EQ(window.ClosingAsked(), 0);
    }
}

// The shell calls of the finish page dispatch messages while they wait: a
// second click on 完成 then, or one while a message box shows, does
// nothing more.
TEST(PageFlow, TheFinishButtonClickedAgainWhileItWorksDoesNothingMore) {
    Flow run;
    run.window.Click(ControlId::超级按钮EX_快速安装);
    run.window.Click(ControlId::选择框EX_快捷方式);
    run.window.Click(ControlId::选择框EX_立即运行);
    run.system.starts = false;
    run.system.whileWritingShortcuts = [&] { run.window.Click(ControlId::按钮EX1); };
    run.window.whileTelling = [&] { run.window.Click(ControlId::按钮EX1); };
    run.window.Click(ControlId::按钮EX1);
    EXPECT_EQ(run.system.desktopRestores, 1);
    EXPECT_EQ(run.system.registered.size(), 2u);
    EXPECT_EQ(run.window.TellsSeen().size(), 1u);
    EXPECT_EQ(run.session.exitCode, std::optional<int>(0));
    EXPECT_FALSE(run.window.IsOpen());
}

// The window gone in the middle of the installation (its end came from
// elsewhere): the installation still ends and lists what it made, and
// writes to no window.
TEST(PageFlow, TheWindowGoneDuringTheInstallation) {
    Flow run;
    run.system.duringPause = [&](int pause) {
        if (pause == 0) run.window.Close();
    };
    run.window.Click(ControlId::超级按钮EX_快速安装);
    EXPECT_FALSE(run.window.IsOpen());
    EXPECT_EQ(run.system.pauses, 2);
    EXPECT_TRUE(run.system.filesWritten);
    EXPECT_EQ(run.system.registered.size(), 1u);
    EXPECT_EQ(run.window.PagesShown(), std::vector<Page>{Page::Progress}) << "a page shown on no window";
    EXPECT_EQ(run.window.ProgressPosition(), 0);
    EXPECT_EQ(run.session.exitCode, std::nullopt);
}

}  // namespace
