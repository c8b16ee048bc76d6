#include "app/command_line.h"

#include <optional>

#include "install/folder_rules.h"

namespace {

// Quotation marks, blanks and "/" are ASCII bytes that no GBK trail byte
// takes (trail bytes are 0x40..0xFE), so the text is walked byte by byte.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (UpperAscii(text[i]) != UpperAscii(prefix[i])) return false;
    return true;
}

std::string UpperAscii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = UpperAscii(c);
    return upper;
}

constexpr std::string_view kFolderSwitch = "/D=";

class Parser {
public:
    explicit Parser(CommandLine& result) : result_(result) {}

    void Fail(std::string why) {
        if (result_.error.empty()) result_.error = std::move(why);
    }

    // The folder behind "/D=": everything up to the end of the line, or up
    // to a switch that follows it, which refuses the line but is still read
    // (a refused silent run must stay silent). Returns the bytes taken.
    size_t Folder(std::string_view rest) {
        size_t end = rest.size();
        for (size_t i = 1; i < rest.size() && end == rest.size(); ++i)
            if (rest[i] == '/' && IsBlank(rest[i - 1])) end = i;
        std::string_view value = rest.substr(0, end);
        while (!value.empty() && IsBlank(value.back())) value.remove_suffix(1);
        const std::string shown = std::string(kFolderSwitch) + std::string(value);
        if (end != rest.size()) Fail("/D= 必须是最后一个参数：" + shown);
        else if (value.find('"') != std::string_view::npos) Fail("/D= 的目录不能加引号：" + shown);
        else if (value.empty()) Fail("/D= 后面没有目录");
        else if (std::optional<std::string> folder = install::CustomInstallFolder(value))
            result_.installFolder = std::move(*folder);
        else Fail("/D= 的目录不是完整路径（例如 C:\\Apps\\禾岚物流网）：" + shown);
        return end;
    }

    void Word(const std::string& word, bool quoted) {
        if (StartsWithIgnoringCase(word, kFolderSwitch)) return Fail("/D= 不能加引号：" + word);
        if (word.empty() || word[0] != '/') return Fail("未知的参数：" + (quoted ? "\"" + word + "\"" : word));
        size_t equals = word.find('=');
        std::string_view nameText = std::string_view(word).substr(1);
        if (equals != std::string::npos) nameText = nameText.substr(0, equals - 1);
        const std::string name = UpperAscii(nameText);
        if (name == "LOG") {
            if (equals == std::string::npos || equals + 1 == word.size()) return Fail("/LOG= 后面没有文件名");
            result_.logPath = word.substr(equals + 1);
            return;
        }
        bool* flag = FlagNamed(name);
        if (!flag) return Fail("未知的参数：" + word);
        if (equals != std::string::npos) return Fail("参数 /" + name + " 不带值：" + word);
        *flag = true;
    }

private:
    bool* FlagNamed(const std::string& name) {
        if (name == "S" || name == "SILENT" || name == "VERYSILENT" || name == "QUIET") return &result_.silent;
        if (name == "ALLUSERS") return &result_.allUsers;
        if (name == "STARTMENU") return &result_.startMenu;
        if (name == "UNINSTALL") return &result_.uninstall;
        if (name == "?" || name == "HELP") return &result_.help;
        return nullptr;
    }

    CommandLine& result_;
};

}  // namespace

std::string_view ArgumentsOf(std::string_view commandLine) {
    bool quoted = false;
    size_t i = 0;
    for (; i < commandLine.size(); ++i) {
        if (commandLine[i] == '"') quoted = !quoted;
        else if (!quoted && IsBlank(commandLine[i])) break;
    }
    return commandLine.substr(i);
}

CommandLine ParseCommandLine(std::string_view arguments) {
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
        std::string word;
        bool quoted = false, hadQuote = false;
        for (; i < arguments.size() && (quoted || !IsBlank(arguments[i])); ++i) {
            if (arguments[i] == '"') {
                quoted = !quoted;
                hadQuote = true;
            } else {
                word += arguments[i];
            }
        }
        parser.Word(word, hadQuote);
    }
    return result;
}

std::string UsageText() {
    // Read in a message box with a proportional font: no columns, one
    // switch a paragraph.
    return "安装：HelanSetup.exe [/S] [/ALLUSERS] [/STARTMENU] [/LOG=文件] [/D=安装目录]\r\n"
           "删除：HelanSetup.exe /UNINSTALL [/S] [/LOG=文件]\r\n"
           "\r\n"
           "/S：静默安装，不显示任何窗口；不带 /D= 时为快速安装。也可写作 /SILENT、/VERYSILENT、/quiet。\r\n"
           "/D=目录：自定义安装目录，须是完整路径，不加引号，放在最后，可含空格。\r\n"
           "/ALLUSERS：快捷方式放在所有用户的桌面；以 SYSTEM 账户运行时自动如此。\r\n"
           "/STARTMENU：另在开始菜单建立“禾岚物流网”文件夹，含同样两个快捷方式。\r\n"
           "/LOG=文件：日志写到该文件，而不是 %TEMP%\\HelanSetup.log。\r\n"
           "/UNINSTALL：删除安装所建立的快捷方式、开始菜单文件夹和图标文件。\r\n"
           "/? 或 /HELP：显示本说明。\r\n"
           "\r\n"
           "退出代码：0 成功，87 参数错误，1602 用户取消，1603 安装或删除失败。";
}
