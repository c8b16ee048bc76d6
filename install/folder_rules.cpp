#include "install/folder_rules.h"

#include "text/text.h"

namespace install {
namespace {

constexpr char kBackslash[] = "\\";
constexpr char kBackslashPair[] = "\\\\";

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsNetworkPath(std::string_view s) { return text::Find(s, kBackslashPair) == 1; }

}  // namespace

std::string TextAfterLast(std::string_view text, std::string_view separator, std::optional<int> start,
                          bool ignoreCase) {
    int p = text::FindLast(text, separator, start ? *start : text::Length(text), ignoreCase);
    if (p == text::kNotFound) return {};
    return text::Right(text, text::Length(text) - text::Length(separator) - p + 1);
}

std::string ReplacePairs(std::string_view text, std::optional<int> count, int start, bool caseSensitive,
                         std::string_view find1, std::string_view replacement1, std::string_view find2,
                         std::string_view replacement2, std::string_view find3, std::string_view replacement3,
                         std::string_view find4, std::string_view replacement4, std::string_view find5,
                         std::string_view replacement5) {
    if (start == 0) start = 1;
    const std::string_view pairs[][2] = {{find1, replacement1},
                                         {find2, replacement2},
                                         {find3, replacement3},
                                         {find4, replacement4},
                                         {find5, replacement5}};
    std::string result(text);
    for (const auto& pair : pairs) result = text::Replace(result, pair[0], pair[1], start, count, caseSensitive);
    return result;
}

void NormaliseChosenFolder(FolderBox& box) {
    if (box.Read().empty()) box.Write(kDefaultInstallFolder);
    if (text::Length(box.Read()) < 2) box.Write(kDefaultInstallFolder);
    // A text ending in two or more backslashes is nothing the browser gives.
    if (TextAfterLast(box.Read(), kBackslash) == kBackslash) {
        box.Write(kDefaultInstallFolder);
        return;
    }
    box.Write(box.Read() + kBackslash);
    // Collapse doubled backslashes, but leave the "\\" that opens a network
    // path alone: collapsed, it would name a folder on the current drive.
    std::string content = box.Read();
    int start = IsNetworkPath(content) ? 3 : 1;
    box.Write(ReplacePairs(content, std::nullopt, start, false, kBackslashPair, kBackslash));
}

bool EndsWithBackslash(std::string_view path) {
    return !path.empty() && text::FindLast(path, kBackslash) == text::Length(path);
}

std::optional<std::string> CustomInstallFolder(std::string_view typed) {
    bool driveRoot = typed.size() >= 3 && IsAsciiLetter(typed[0]) && typed[1] == ':' && typed[2] == '\\';
    bool network = false;
    if (IsNetworkPath(typed)) {
        // "\\server\share": both names present.
        auto parts = text::Split(typed.substr(2), kBackslash, 2);
        network = parts.size() == 2 && !parts[0].empty() && !parts[1].empty();
    }
    if (!driveRoot && !network) return std::nullopt;
    std::string folder(typed);
    if (!EndsWithBackslash(folder)) folder += kBackslash;
    return folder;
}

}  // namespace install
