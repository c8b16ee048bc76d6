#include "install/default_browser.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "win/file_kind.h"
#include "win/handles.h"
#include "install/browser_command.h"
#include "install/folder_rules.h"
#include "text/text.h"
#include "win/associations.h"
#include "win/log.h"

namespace {

constexpr char kHttpOpenCommandKey[] = "http\\shell\\open\\command";

// The bytes of `data` up to its first zero byte, at most `size` of them.
std::string TextOf(const char* data, size_t size) {
    const void* zero = std::memchr(data, 0, size);
    return std::string(data, zero ? static_cast<const char*>(zero) - data : size);
}

std::string ExpandEnvironment(const std::string& text) {
    // Asks for the size, then expands into a buffer of that size. The answer
    // may be short (Wine counts characters, not bytes, so each double-byte
    // character is missing a byte): an expansion that did not end inside the
    // buffer is done again in a larger one.
    DWORD size = ExpandEnvironmentStringsA(text.c_str(), nullptr, 0);
    for (int attempt = 0; size != 0 && attempt < 4; ++attempt) {
        std::vector<char> expanded(size);
        DWORD written = ExpandEnvironmentStringsA(text.c_str(), expanded.data(), size);
        if (written == 0) return {};
        if (written <= size && std::memchr(expanded.data(), 0, size)) return TextOf(expanded.data(), size);
        size = std::max(written, size * 2);
    }
    return {};
}

// The shorter form of a text for the log.
std::string ForLog(const std::string& value) {
    return value.size() > 1024 ? text::Left(value, 1024) + "…（共 " + text::FromInt(value.size()) + " 字节）" : value;
}

// The browser that the default value of HKEY_CLASSES_ROOT\<subKey> starts,
// or "" when it names none that a shortcut can start.
std::string CommandBrowserPath(const std::string& subKey) {
    std::string command = ReadRegistryText(HKEY_CLASSES_ROOT, subKey.c_str(), "");
    win::Log(text::Concat("浏览器命令（HKEY_CLASSES_ROOT\\", subKey, "）：", ForLog(command)));
    std::string path = BrowserPathFromCommand(command);
    bool usable = IsUsableBrowserPath(path);
    win::Log(text::Concat("浏览器路径：", ForLog(path), usable ? "" : "（不可用：不是完整路径、不存在或太长）"));
    return usable ? path : std::string();
}

}  // namespace

std::string ReadRegistryText(HKEY root, const char* subKey, const char* valueName) {
    handles::UniqueKey key;
    if (RegOpenKeyExA(root, subKey, 0, KEY_READ, key.put()) != ERROR_SUCCESS) return {};
    DWORD type = REG_NONE;
    DWORD size = 0;
    if (RegQueryValueExA(key.get(), valueName, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return {};
    if (type != REG_SZ && type != REG_EXPAND_SZ) return {};
    if (size == 0) return {};
    std::vector<char> data(size);
    DWORD read = size;
    if (RegQueryValueExA(key.get(), valueName, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &read) !=
        ERROR_SUCCESS)
        return {};
    // The value may have changed between the two reads.
    if (type != REG_SZ && type != REG_EXPAND_SZ) return {};
    std::string text = TextOf(data.data(), read < size ? read : size);
    return type == REG_EXPAND_SZ ? ExpandEnvironment(text) : text;
}

bool IsUsableBrowserPath(const std::string& path) {
    // Absolute, or the shortcut would start whatever lies in its own folder;
    // within MAX_PATH, or no shortcut can hold it; and really there.
    if (!install::IsAbsolutePath(path) || path.size() + 1 >= MAX_PATH) return false;
    return win::IsRegularFile(path);
}

std::string DefaultBrowserPath() {
    // The user's choice, as Windows applies it...
    const std::string progId = win::UrlSchemeProgId("http");
    std::optional<std::string> progIdKey = ProgIdOpenCommandKey(progId);
    if (!progId.empty() && !progIdKey) win::Log("ProgId 不能作为注册表项名（含“\\”、不完整的字符或太长），不读取");
    if (progIdKey) {
        std::string path = CommandBrowserPath(*progIdKey);
        if (!path.empty()) {
            win::Log(text::Concat("浏览器来源：用户选择的 ProgId ", progId));
            return path;
        }
    }
    // ...or, where Windows has none or it names nothing a shortcut can start,
    // the machine's http command, which is all Windows 7 and earlier have.
    // (The ProgId "http" names that same key: it is not read twice.)
    const bool httpRead = progIdKey && text::Length(*progIdKey) == text::Length(kHttpOpenCommandKey) &&
                          text::Find(*progIdKey, kHttpOpenCommandKey, 1, true) == 1;
    std::string path = httpRead ? std::string() : CommandBrowserPath(kHttpOpenCommandKey);
    if (!path.empty()) {
        win::Log("浏览器来源：HKEY_CLASSES_ROOT\\http\\shell\\open\\command");
        return path;
    }
    win::Log("浏览器来源：无，未找到可用的默认浏览器");
    return std::string(kNoBrowserPath);
}
