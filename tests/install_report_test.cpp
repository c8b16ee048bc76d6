// What an installation's outcome becomes: the silent run's exit code and log
// line, the finish page's notice, and the words for a refused folder. One
// decision (FirstShortfall) stands behind all of them.
#include "app/install_report.h"

#include "setup/refusal_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Refusal = install::Outcome::Refusal;

// An installation that made everything, into C:\P\, with a browser.
install::Outcome Complete() {
    install::Outcome outcome;
    outcome.started = true;
    outcome.folder = L"C:\\P\\";
    outcome.browserFound = true;
    // The flags are filled by position, so a change to the order or number of the members of made
    // has to be matched here. Each row of kCases then switches off only what it is about.
    outcome.made = {true, true, true, true, true, true, true};
    return outcome;
}

// One row is a single change to a complete installation, together with what each of the report
// functions must then say about it.
struct Case {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*change)(install::Outcome&);
    // Whether Start-menu entries were asked for is passed beside the outcome, not stored in it.
    // The same missing folder gives StartMenuFolder and 1603 with true, but None and 0 with false.
    bool startMenu;
    // Only the first shortfall is expected: the row without an icon lacks both desktop shortcuts
    // too, yet expects Icon.
    Shortfall shortfall;
    int exitCode;
    const wchar_t* why;     // the silent run's log line
    // FinishNotice is not told about the Start menu, so a row can expect exit code 1603 and still
    // an empty notice.
    const wchar_t* notice;  // the finish page
};

const Case kCases[] = {
    {"everything", [](install::Outcome&) {}, true, Shortfall::None, 0, L"成功，安装目录 C:\\P\\", L""},
    {"refused as relative", [](install::Outcome& o) { o.started = false; o.refusal = Refusal::NotAbsolute; o.made = {}; },
     false, Shortfall::NotStarted, 87, L"安装目录不是完整路径：C:\\P\\，什么也没有写入", L"未能创建安装目录 C:\\P\\，未写入图标文件和快捷方式"},
    {"refused: Windows would not make it",
     [](install::Outcome& o) { o.started = false; o.refusal = Refusal::NotMade; o.made = {}; }, false,
     Shortfall::NotStarted, 1603, L"安装目录无法创建：C:\\P\\，什么也没有写入",
     L"未能创建安装目录 C:\\P\\，未写入图标文件和快捷方式"},
    {"refused for every user",
     [](install::Outcome& o) { o.started = false; o.refusal = Refusal::NotForEveryUser; o.made = {}; }, false,
     Shortfall::NotStarted, 1603, L"安装目录不能用于为所有用户的安装：C:\\P\\，什么也没有写入",
     L"未能创建安装目录 C:\\P\\，未写入图标文件和快捷方式"},
    {"no folder", [](install::Outcome& o) { o.made = {}; }, false, Shortfall::Folder, 1603,
     L"无法创建安装目录 C:\\P\\", L"未能创建安装目录 C:\\P\\，未写入图标文件和快捷方式"},
    {"no icon, so no shortcut",
     [](install::Outcome& o) { o.made.icon = o.made.siteShortcut = o.made.portalShortcut = false; }, false,
     Shortfall::Icon, 1603, L"无法写入图标文件，未写入快捷方式", L"未能创建图标文件、桌面快捷方式"},
    {"no browser, no shortcut",
     [](install::Outcome& o) { o.browserFound = false; o.made.siteShortcut = o.made.portalShortcut = false; },
     false, Shortfall::Browser, 1603, L"未找到默认浏览器，未写入快捷方式", L"未找到默认浏览器，未能创建桌面快捷方式"},
    {"no browser, yet both shortcuts", [](install::Outcome& o) { o.browserFound = false; }, false,
     Shortfall::None, 0, L"成功，安装目录 C:\\P\\", L""},
    {"the portal shortcut missing", [](install::Outcome& o) { o.made.portalShortcut = false; }, false,
     Shortfall::DesktopShortcut, 1603, L"未能写入桌面快捷方式", L"未能创建快捷方式“禾岚物流云管理”"},
    {"no Start-menu folder, asked for", [](install::Outcome& o) { o.made.startMenuFolder = false; }, true,
     Shortfall::StartMenuFolder, 1603, L"无法创建开始菜单文件夹", L""},
    {"no Start-menu folder, not asked for", [](install::Outcome& o) { o.made.startMenuFolder = false; }, false,
     Shortfall::None, 0, L"成功，安装目录 C:\\P\\", L""},
    {"a Start-menu shortcut missing", [](install::Outcome& o) { o.made.startMenuSiteShortcut = false; }, true,
     Shortfall::StartMenuShortcut, 1603, L"未能写入开始菜单中的快捷方式", L""},
};

TEST(InstallReport, ShortfallExitCodeLogLineAndFinishNoticeAgree) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Built anew for each row, so that one row's change cannot carry over into the next.
        install::Outcome outcome = Complete();
        c.change(outcome);
        EXPECT_EQ(FirstShortfall(outcome, c.startMenu), c.shortfall);
        // No row expects this text, so a call that left why untouched would fail, on success as
        // well.
        std::wstring why = L"unchanged";
        EXPECT_EQ(InstallExitCode(outcome, c.startMenu, &why), c.exitCode);
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(FinishNotice(outcome), c.notice);
        // The finish page is silent exactly when nothing on the desktop is
        // missing, which is what decides whether a close request waits.
        EXPECT_EQ(FinishNotice(outcome).empty(), FirstShortfall(outcome, false) == Shortfall::None);
    }
}

TEST(RefusalText, EveryRefusalHasItsLogWordsAndItsNotice) {
    struct Row {
        Refusal refusal;
        const wchar_t* logText;
        const wchar_t* notice;
    };
    const Row rows[] = {
        {Refusal::NotAbsolute, L"不是完整路径", L"请输入完整的安装目录，例如 C:\\Program Files\\"},
        {Refusal::TooLong, L"太长", L"安装目录太长，请选择较短的路径"},
        {Refusal::ForbiddenCharacter, L"含有 Windows 不允许的字符", L"安装目录不能含有下列字符：< > : \" | ? *"},
        {Refusal::ReservedName, L"含有保留名称或以空格、句点结尾的名称",
         L"文件夹名不能是 CON、NUL 等保留名称，也不能以空格或句点结尾"},
        {Refusal::NotMade, L"无法创建", L"无法创建安装目录：Q:\\x\\"},
        {Refusal::NotForEveryUser, L"不能用于为所有用户的安装", L"为所有用户安装时不能用此目录：须是本机上只有管理员能更改的目录"},
        {Refusal::None, L"不可用", L""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.refusal));
        install::Outcome outcome;
        outcome.refusal = row.refusal;
        outcome.folder = L"Q:\\x\\";
        EXPECT_STREQ(install::RefusalText(row.refusal), row.logText);
        EXPECT_EQ(install::RefusalNotice(outcome), row.notice);
    }
}

}  // namespace
