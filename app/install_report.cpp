#include "app/install_report.h"

#include "app/command_line.h"
#include "setup/refusal_text.h"
#include "text/text.h"

namespace {

// Without a browser a shortcut starts nothing: it counts as missing only
// when one of the two is.
bool BrowserMissing(const install::Outcome& outcome) {
    const install::Products& made = outcome.made;
    return !outcome.browserFound && !(made.siteShortcut && made.portalShortcut);
}

// NotStarted and Folder give "" here, because InstallExitCode words them itself to include the
// folder.
const wchar_t* ShortfallText(Shortfall shortfall) {
    switch (shortfall) {
        case Shortfall::Icon: return L"无法写入图标文件，未写入快捷方式";
        case Shortfall::Browser: return L"未找到默认浏览器，未写入快捷方式";
        case Shortfall::DesktopShortcut: return L"未能写入桌面快捷方式";
        case Shortfall::StartMenuFolder: return L"无法创建开始菜单文件夹";
        case Shortfall::StartMenuShortcut: return L"未能写入开始菜单中的快捷方式";
        default: return L"";
    }
}

}  // namespace

// The order decides the answer: a missing icon file is reported before the shortcuts that depend
// on it, so the cause is named and not its effect. With startMenu false, gaps in the Start menu
// are ignored.
Shortfall FirstShortfall(const install::Outcome& outcome, bool startMenu) {
    const install::Products& made = outcome.made;
    if (!outcome.started) return Shortfall::NotStarted;
    if (!made.folder) return Shortfall::Folder;
    if (!made.icon) return Shortfall::Icon;
    if (BrowserMissing(outcome)) return Shortfall::Browser;
    if (!made.siteShortcut || !made.portalShortcut) return Shortfall::DesktopShortcut;
    if (startMenu && !made.startMenuFolder) return Shortfall::StartMenuFolder;
    if (startMenu && !(made.startMenuSiteShortcut && made.startMenuPortalShortcut))
        return Shortfall::StartMenuShortcut;
    return Shortfall::None;
}

int InstallExitCode(const install::Outcome& outcome, bool startMenu, std::wstring* why) {
    switch (const Shortfall shortfall = FirstShortfall(outcome, startMenu)) {
        case Shortfall::None:
            *why = L"成功，安装目录 " + outcome.folder;
            return kExitSuccess;
        case Shortfall::NotStarted:
            *why = text::Concat(L"安装目录", install::RefusalText(outcome.refusal), L"：", outcome.folder,
                                L"，什么也没有写入");
            return outcome.refusal == install::Outcome::Refusal::NotMade ||
                           outcome.refusal == install::Outcome::Refusal::NotForEveryUser
                       ? kExitFailure
                       : kExitInvalidParameter;
        case Shortfall::Folder:
            *why = L"无法创建安装目录 " + outcome.folder;
            return kExitFailure;
        default:
            *why = ShortfallText(shortfall);
            return kExitFailure;
    }
}

std::wstring FinishNotice(const install::Outcome& outcome) {
    if (FirstShortfall(outcome, false) == Shortfall::None) return {};
    const install::Products& made = outcome.made;
    if (!made.folder) return text::Concat(L"未能创建安装目录 ", outcome.folder, L"，未写入图标文件和快捷方式");
    std::wstring missing;
    auto add = [&missing](const wchar_t* what) {
        if (!missing.empty()) missing += L"、";
        missing += what;
    };
    if (!made.icon) add(L"图标文件");
    // Without a browser or an icon file both shortcuts are missing for a shared reason, so they
    // become one item; otherwise each is named. With the icon written, no browser and neither
    // shortcut made, the notice reads "未找到默认浏览器，未能创建桌面快捷方式".
    if ((!outcome.browserFound || !made.icon) && !made.siteShortcut && !made.portalShortcut) {
        add(L"桌面快捷方式");
    } else {
        if (!made.siteShortcut) add(L"快捷方式“禾岚物流网”");
        if (!made.portalShortcut) add(L"快捷方式“禾岚物流云管理”");
    }
    return std::wstring(BrowserMissing(outcome) ? L"未找到默认浏览器，" : L"") + L"未能创建" + missing;
}
