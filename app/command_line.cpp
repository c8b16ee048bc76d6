#include "app/command_line.h"

#include <algorithm>
#include <optional>

#include "setup/folder_rules.h"
#include "text/text.h"

namespace {

// Quotation marks, blanks and "/" are single UTF-16 units that no other
// character contains, so the text is walked unit by unit.
bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }


bool StartsWithIgnoringCase(std::wstring_view text, std::wstring_view prefix) {
    return text.size() >= prefix.size() && text::EqualIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// A switch's name as the program compares it: A-Z folded.
std::wstring Folded(std::wstring_view text) {
    std::wstring folded(text);
    std::transform(folded.begin(), folded.end(), folded.begin(), text::FoldAscii);
    return folded;
}

constexpr std::wstring_view kFolderSwitch = L"/D=";

class Parser {
public:
    explicit Parser(CommandLine& result) : result_(result) {}

    void Fail(std::wstring why) {
        if (result_.error.empty()) result_.error = std::move(why);
    }

    // The folder behind "/D=": everything up to the end of the line, or up
    // to a switch that follows it, which refuses the line but is still read
    // (a refused silent run must stay silent). Returns the units taken.
    size_t Folder(std::wstring_view rest) {
        // end stays at rest.size() until a "/" directly behind a blank is found. For "C:\Apps /S"
        // that is index 8: the value becomes "C:\Apps", 8 is returned and the caller reads "/S"
        // next. A "/" with no blank before it, as in "C:/Apps", stays part of the folder.
        size_t end = rest.size();
        for (size_t i = 1; i < rest.size() && end == rest.size(); ++i)
            if (rest[i] == L'/' && IsBlank(rest[i - 1])) end = i;
        std::wstring_view value = rest.substr(0, end);
        while (!value.empty() && IsBlank(value.back())) value.remove_suffix(1);
        const std::wstring shown = std::wstring(kFolderSwitch) + std::wstring(value);
        // A switch behind the folder is reported ahead of the other checks, and installFolder is
        // filled only when all of them pass.
        if (end != rest.size()) Fail(L"/D= 必须是最后一个参数：" + shown);
        else if (value.find(L'"') != std::wstring_view::npos) Fail(L"/D= 的目录不能加引号：" + shown);
        else if (value.empty()) Fail(L"/D= 后面没有目录");
        else if (std::optional<std::wstring> folder = install::CustomInstallFolder(value))
            result_.installFolder = std::move(*folder);
        else Fail(L"/D= 的目录不是完整路径（例如 C:\\Apps\\禾岚物流网）：" + shown);
        return end;
    }

    void Word(const std::wstring& word, bool quoted) {
        if (StartsWithIgnoringCase(word, kFolderSwitch)) return Fail(L"/D= 不能加引号：" + word);
        if (word.empty() || word[0] != L'/') return Fail(L"未知的参数：" + (quoted ? L"\"" + word + L"\"" : word));
        size_t equals = word.find(L'=');
        std::wstring_view nameText = std::wstring_view(word).substr(1);
        if (equals != std::wstring::npos) nameText = nameText.substr(0, equals - 1);
        const std::wstring name = Folded(nameText);
        if (name == L"log") {
            if (equals == std::wstring::npos || equals + 1 == word.size()) return Fail(L"/LOG= 后面没有文件名");
            result_.logPath = word.substr(equals + 1);
            return;
        }
        if (name == L"removalcopy") {
            if (equals == std::wstring::npos || equals + 1 == word.size()) return Fail(L"/REMOVALCOPY= 后面没有值");
            result_.removalCopy = word.substr(equals + 1);
            return;
        }
        bool* flag = FlagNamed(name);
        if (!flag) return Fail(L"未知的参数：" + word);
        if (equals != std::wstring::npos) return Fail(text::Concat(L"参数 /", nameText, L" 不带值：", word));
        *flag = true;
    }

private:
    bool* FlagNamed(const std::wstring& name) {
        if (name == L"s" || name == L"silent" || name == L"verysilent" || name == L"quiet") return &result_.silent;
        if (name == L"allusers") return &result_.allUsers;
        if (name == L"startmenu") return &result_.startMenu;
        if (name == L"uninstall") return &result_.uninstall;
        if (name == L"msi") return &result_.fromPackage;
        if (name == L"norestart") return &result_.noRestart;
        if (name == L"?" || name == L"help") return &result_.help;
        return nullptr;
    }

    CommandLine& result_;
};

}  // namespace

// The view returned points into commandLine and starts at the blank behind the name, which
// ParseCommandLine skips. With nothing behind the name, i ends at size() and substr gives an empty
// view.
std::wstring_view ArgumentsOf(std::wstring_view commandLine) {
    bool quoted = false;
    size_t i = 0;
    for (; i < commandLine.size(); ++i) {
        if (commandLine[i] == L'"') quoted = !quoted;
        else if (!quoted && IsBlank(commandLine[i])) break;
    }
    return commandLine.substr(i);
}

CommandLine ParseCommandLine(std::wstring_view arguments) {
    CommandLine result;
    Parser parser(result);
    size_t i = 0;
    for (;;) {
        while (i < arguments.size() && IsBlank(arguments[i])) ++i;
        if (i == arguments.size()) break;
        if (StartsWithIgnoringCase(arguments.substr(i), kFolderSwitch)) {
            i += kFolderSwitch.size();
            i += parser.Folder(arguments.substr(i));
            continue;
        }
        // One word: blanks inside quotation marks belong to it, the marks
        // themselves are dropped. A mark never closed runs to the end.
        std::wstring word;
        bool quoted = false, hadQuote = false;
        for (; i < arguments.size() && (quoted || !IsBlank(arguments[i])); ++i) {
            if (arguments[i] == L'"') {
                quoted = !quoted;
                hadQuote = true;
            } else {
                word += arguments[i];
            }
        }
        // An empty pair of marks gives an empty word, which is refused; hadQuote lets the message
        // show the marks.
        parser.Word(word, hadQuote);
    }
    return result;
}

std::wstring UsageText() {
    // Read in a message box with a proportional font: no columns, one
    // switch a paragraph.
    return L"安装：HelanSetup.exe [/S] [/ALLUSERS] [/STARTMENU] [/NORESTART] [/LOG=文件] [/D=安装目录]\r\n"
           L"删除：HelanSetup.exe /UNINSTALL [/S] [/NORESTART] [/LOG=文件] [/D=安装目录]\r\n"
           L"\r\n"
           L"/S：静默安装，不显示任何窗口；不带 /D= 时为快速安装。也可写作 /SILENT、/VERYSILENT、/quiet。\r\n"
           L"/D=目录：自定义安装目录，须是完整路径，不加引号，放在最后，可含空格。\r\n"
           L"/ALLUSERS：快捷方式放在所有用户的桌面；以 SYSTEM 账户运行时自动如此。\r\n"
           L"/STARTMENU：另在开始菜单建立“禾岚物流网”文件夹，含同样两个快捷方式。\r\n"
           L"/LOG=文件：日志写到该文件，而不是 %TEMP%\\HelanSetup.log；路径含空格时加引号（\"/LOG=C:\\日志 目录\\a.log\"）。命令行有误时不写该文件。\r\n"
           L"/UNINSTALL：删除安装所建立的快捷方式、开始菜单文件夹和图标文件。\r\n"
           L"/NORESTART：可以给出，不起作用：本程序从不重新启动 Windows。\r\n"
           L"/? 或 /HELP：显示本说明。\r\n"
           L"\r\n"
           L"退出代码：0 成功，87 参数错误，1602 用户取消，1603 安装或删除失败，1618 另一个安装程序正在运行。";
}
