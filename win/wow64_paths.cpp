#include "win/wow64_paths.h"

#include "text/text.h"

namespace win {
namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// `text` from `at` on begins with `prefix`, case ignored and "/" as "\".
bool BeginsWithPath(std::wstring_view text, size_t at, std::wstring_view prefix) {
    if (text.size() - at < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        const wchar_t a = text[at + i], b = prefix[i];
        if (IsSeparator(a) && IsSeparator(b)) continue;
        if (!text::EqualIgnoringCase(std::wstring_view(&a, 1), std::wstring_view(&b, 1))) return false;
    }
    return true;
}

// `text` with each "%name%" (case ignored) replaced by "%replacement%".
std::wstring ReplaceVariable(std::wstring_view text, std::wstring_view name, std::wstring_view replacement) {
    const std::wstring variable = text::Concat(L"%", name, L"%");
    std::wstring out;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == L'%' && BeginsWithPath(text, i, variable)) {
            out += text::Concat(L"%", replacement, L"%");
            i += variable.size();
        } else if (text[i] == L'%') {
            // Another variable (or a lone %): copied whole, so that its
            // closing % never starts a match.
            const size_t close = text.find(L'%', i + 1);
            const size_t end = close == std::wstring_view::npos ? text.size() : close + 1;
            out.append(text.substr(i, end - i));
            i = end;
        } else {
            out += text[i++];
        }
    }
    return out;
}

}  // namespace

std::wstring WithNativeFolderVariables(std::wstring_view text, bool hasProgramW6432, bool hasCommonProgramW6432) {
    std::wstring out(text);
    if (hasProgramW6432) out = ReplaceVariable(out, L"ProgramFiles", L"ProgramW6432");
    if (hasCommonProgramW6432) out = ReplaceVariable(out, L"CommonProgramFiles", L"CommonProgramW6432");
    return out;
}

std::wstring NativeSystemFolderPath(std::wstring_view path, std::wstring_view windowsFolder) {
    const std::wstring system = text::Concat(windowsFolder, L"System32");
    if (windowsFolder.empty() || !BeginsWithPath(path, 0, system)) return std::wstring(path);
    const size_t end = system.size();
    if (end < path.size() && !IsSeparator(path[end])) return std::wstring(path);
    return text::Concat(windowsFolder, L"Sysnative", path.substr(end));
}

}  // namespace win
