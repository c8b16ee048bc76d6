#include "setup/default_browser.h"

#include <optional>

#include "win/file_kind.h"
#include "setup/browser_command.h"
#include "setup/folder_rules.h"
#include "listing/installer_copy.h"
#include "product/paths.h"
#include "product/product.h"
#include "win/file_identity.h"
#include "text/text.h"
#include "win/associations.h"
#include "win/log.h"
#include "win/registry_text.h"
#include "win/system_info.h"

namespace {

constexpr wchar_t kHttpOpenCommandKey[] = L"http\\shell\\open\\command";

// The shorter form of a text for the log.
std::wstring ForLog(const std::wstring& value) {
    return value.size() > 1024 ? text::Left(value, 1024) + L"…（共 " + text::FromInt(value.size()) + L" 个字符）"
                               : value;
}

// A bare program name Windows finds in the System32 folder, as a 64-bit
// program reads it (the path a shortcut keeps is the one Explorer starts).
std::wstring InSystemFolder(const std::wstring& program) {
    if (program.find(L'\\') != std::wstring::npos || !NeedsOwnArguments(program)) return program;
    return win::ExpandEnvironment(L"%SystemRoot%\\System32\\") + program;
}

// Whether `path` starts this installer: the running program's file (by
// its identity, whatever the spelling or a hard link), or the copy Apps &
// features starts, by its name. A shortcut to it would start a setup.
bool NamesThisInstaller(const std::wstring& path) {
    if (text::EqualIgnoringCase(paths::NameOf(path), product::kInstallerCopy)) return true;
    const std::optional<win::FileId> program = win::LocalFileIdOf(install::RunningProgram());
    const std::optional<std::wstring> full = win::FullPathOf(path);
    return program && full && win::LocalFileIdOf(*full) == program;
}

// The browser that the default value of HKEY_CLASSES_ROOT\<subKey> starts,
// or nothing when it names none that a shortcut can start.
std::optional<Browser> CommandBrowser(const std::wstring& subKey) {
    std::wstring command = win::ReadRegistryText(HKEY_CLASSES_ROOT, subKey.c_str(), L"");
    win::Log(text::Concat(L"浏览器命令（HKEY_CLASSES_ROOT\\", subKey, L"）：", ForLog(command)));
    Browser browser = BrowserFromCommand(command);
    browser.program = InSystemFolder(browser.program);
    const bool usable = IsUsableBrowserPath(browser.program);
    const bool installer = usable && NamesThisInstaller(browser.program);
    win::Log(text::Concat(L"浏览器路径：", ForLog(browser.program),
                          installer ? L"（不可用：是本安装程序）"
                          : usable  ? L""
                                    : L"（不可用：不是完整路径、不存在或太长）"));
    if (!usable || installer) return std::nullopt;
    if (!browser.arguments.empty()) win::Log(L"浏览器自己的参数：" + ForLog(browser.arguments));
    return browser;
}

}  // namespace

bool IsUsableBrowserPath(const std::wstring& path) {
    // Absolute, or the shortcut would start whatever lies in its own folder;
    // within MAX_PATH, or no shortcut can hold it; and really there.
    if (!paths::IsAbsolutePath(path) || path.size() + 1 >= MAX_PATH) return false;
    return win::IsRegularFile(win::NativeFileSystemPath(path));
}

Browser EveryUserBrowser() {
    // Read from no account's settings: the system folder's program, which
    // only administrators can change, hands the address to the shell, and
    // the shell opens it with the browser of whoever clicked.
    Browser browser = BrowserFromCommand(text::Concat(product::kHandOffProgram, L" ", product::kHandOffCommand));
    browser.program = InSystemFolder(browser.program);
    const bool usable = IsUsableBrowserPath(browser.program);
    win::Log(text::Concat(L"浏览器来源：为所有用户安装，不读取任何账户的浏览器设置；快捷方式经 ", browser.program, L" ",
                          browser.arguments, L" 交给点击者自己的默认浏览器",
                          usable ? L"" : L"（不可用：系统文件夹中没有该程序）"));
    return usable ? browser : Browser{};
}

Browser DefaultBrowser() {
    // The user's choice, as Windows applies it...
    const std::wstring progId = win::UrlSchemeProgId(L"http");
    std::optional<std::wstring> progIdKey = ProgIdOpenCommandKey(progId);
    if (!progId.empty() && !progIdKey) win::Log(L"ProgId 不能作为注册表项名（含“\\”、零或太长），不读取");
    if (progIdKey) {
        if (std::optional<Browser> browser = CommandBrowser(*progIdKey)) {
            win::Log(text::Concat(L"浏览器来源：用户选择的 ProgId ", progId));
            return *browser;
        }
    }
    // ...or, where Windows has none or it names nothing a shortcut can start,
    // the machine's http command, which is all Windows 7 and earlier have.
    // (The ProgId "http" names that same key: it is not read twice.)
    const bool httpRead = progIdKey && text::EqualIgnoringCase(*progIdKey, kHttpOpenCommandKey);
    if (std::optional<Browser> browser = httpRead ? std::nullopt : CommandBrowser(kHttpOpenCommandKey)) {
        win::Log(L"浏览器来源：HKEY_CLASSES_ROOT\\http\\shell\\open\\command");
        return *browser;
    }
    win::Log(L"浏览器来源：无，未找到可用的默认浏览器");
    return Browser{};
}
