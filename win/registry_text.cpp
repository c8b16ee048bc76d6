/*
 * Reads a registry value in two queries, one for its type and size, the next for its bytes, and
 * turns the bytes into a string. A failed call or an unaccepted type leaves early with nullopt; an
 * odd length or a missing terminator is only logged. Environment references are expanded last, on
 * the trimmed text.
 */
#include "win/registry_text.h"

#include <algorithm>
#include <vector>

#include "text/text.h"
#include "win/handles.h"
#include "win/log.h"
#include "win/system_info.h"

namespace win {

std::optional<std::wstring> ReadRegistryValueText(HKEY root, const wchar_t* subKey, const wchar_t* valueName,
                                                  RegistryText how, REGSAM view) {
    auto takes = [how](DWORD type) {
        return type == REG_SZ || (type == REG_EXPAND_SZ && how != RegistryText::StringOnly);
    };
    handles::UniqueKey key;
    if (RegOpenKeyExW(root, subKey, 0, KEY_READ | view, key.put()) != ERROR_SUCCESS) return std::nullopt;
    DWORD type = REG_NONE;
    DWORD size = 0;
    if (RegQueryValueExW(key.get(), valueName, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
    if (!takes(type)) return std::nullopt;
    // The value exists but holds no bytes: an empty string, which a caller can tell from the
    // nullopt of a missing value.
    if (size == 0) return std::wstring();
    // Zeroed and a unit longer than the value: whatever it lacks, the
    // buffer ends in a zero.
    std::vector<wchar_t> data(size / sizeof(wchar_t) + 2, L'\0');
    DWORD read = size;
    if (RegQueryValueExW(key.get(), valueName, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &read) !=
        ERROR_SUCCESS)
        return std::nullopt;
    // The value may have changed between the two reads.
    if (!takes(type)) return std::nullopt;
    // Never more than the first query reported. With 7 bytes read, 7 / 2 gives 3 units below.
    read = std::min(read, size);
    std::wstring text(data.data(), read / sizeof(wchar_t));
    const std::wstring where =
        text::Concat(subKey ? subKey : L"", L"\\", valueName && *valueName ? valueName : L"（默认）");
    if (read % sizeof(wchar_t) != 0)
        Log(text::Concat(L"注册表值 ", where, L" 的长度是奇数字节（", text::FromInt(read), L"），最后一个字节不算"));
    // Units a, 0, b, 0 become "a": the terminator and what follows it go.
    size_t zero = text.find(L'\0');
    if (zero == std::wstring::npos)
        Log(text::Concat(L"注册表值 ", where, L" 没有结尾的零，读到数据结束为止"));
    else
        text.resize(zero);
    return type == REG_EXPAND_SZ && how == RegistryText::Expanded ? ExpandEnvironment(text) : text;
}

}  // namespace win
