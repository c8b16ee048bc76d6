#include "install/path_rules.h"

#include <vector>

#include "text/text.h"

namespace {

constexpr char kSeparator[] = "\\";
constexpr char kShortcutSuffix[] = ".lnk";
constexpr char kFirstIconIndex[] = ",0";
constexpr char kGenericProgramIcon[] = "SHELL32.dll,4";

}  // namespace

std::string WithFinalBackslash(std::string path) {
    if (path.empty() || path.back() != '\\') path += '\\';
    return path;
}

std::string ShortcutPathFor(std::string_view folder, std::string_view title) {
    if (text::Find(title, kShortcutSuffix, 1, true) != text::kNotFound) return text::Concat(folder, title);
    return text::Concat(folder, title, kShortcutSuffix);
}

std::optional<std::string> WorkingDirectoryFor(std::string_view target) {
    std::vector<std::string> pieces = text::Split(target, kSeparator);
    if (pieces.size() < 2) return std::nullopt;
    std::string directory;
    for (size_t i = 0; i + 1 < pieces.size(); ++i) {
        directory += pieces[i];
        directory += kSeparator;
    }
    return directory;
}

std::string IconLocationFor(const std::optional<std::string>& icon, std::string_view target,
                            std::string_view targetExtension) {
    if (icon) return *icon;
    if (!targetExtension.empty()) return text::Concat(target, kFirstIconIndex);
    return kGenericProgramIcon;
}
