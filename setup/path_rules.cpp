#include "setup/path_rules.h"

#include "text/text.h"

namespace {

constexpr wchar_t kShortcutSuffix[] = L".lnk";
constexpr wchar_t kFirstIconIndex[] = L",0";
constexpr wchar_t kGenericProgramIcon[] = L"SHELL32.dll,4";

}  // namespace

std::wstring ShortcutPathFor(std::wstring_view folder, std::wstring_view title) {
    if (text::Find(title, kShortcutSuffix, 1, true) != text::kNotFound) return text::Concat(folder, title);
    return text::Concat(folder, title, kShortcutSuffix);
}

std::optional<std::wstring> WorkingDirectoryFor(std::wstring_view target) {
    // Everything up to the last separator, unless that separator ends the
    // target: then up to the one before it (a final "\" closes no piece).
    std::wstring_view pieces = target;
    if (!pieces.empty() && pieces.back() == L'\\') pieces.remove_suffix(1);
    size_t last = pieces.rfind(L'\\');
    if (last == std::wstring_view::npos) return std::nullopt;
    return std::wstring(target.substr(0, last + 1));
}

std::wstring IconLocationFor(const std::optional<std::wstring>& icon, std::wstring_view target,
                             std::wstring_view targetExtension) {
    if (icon) return *icon;
    if (!targetExtension.empty()) return text::Concat(target, kFirstIconIndex);
    return kGenericProgramIcon;
}
