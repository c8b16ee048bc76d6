#include "install/folder_rules.h"

#include "text/text.h"

#include <algorithm>

namespace install {
namespace {

constexpr char kBackslash[] = "\\";
constexpr char kBackslashPair[] = "\\\\";

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsNetworkPath(std::string_view s) { return text::Find(s, kBackslashPair) == 1; }

// Including the terminating zero, as every path buffer of the ANSI API.
constexpr size_t kMaxPath = 260;

bool IsDrivePath(std::string_view s) { return s.size() >= 3 && IsAsciiLetter(s[0]) && s[1] == ':' && s[2] == '\\'; }

// "\\server\share" with both names present.
bool IsShareRoot(std::string_view s) {
    if (!IsNetworkPath(s)) return false;
    auto parts = text::Split(s.substr(2), kBackslash, 2);
    return parts.size() == 2 && !parts[0].empty() && !parts[1].empty();
}

// The length of the root ("X:\" or "\\server\share\"); 0 for a relative path.
size_t RootLength(std::string_view s) {
    if (IsDrivePath(s)) return 3;
    if (!IsShareRoot(s)) return 0;
    int server = text::Find(s, kBackslash, 3);
    int share = text::Find(s, kBackslash, server + 1);
    return share == text::kNotFound ? s.size() : static_cast<size_t>(share);
}

bool IsForbidden(unsigned char c) {
    return c < 0x20 || c == '<' || c == '>' || c == '|' || c == '"' || c == '?' || c == '*' || c == ':';
}

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Device names Windows keeps for itself in every folder, whatever follows
// the first dot (and spaces before it).
bool IsDeviceName(std::string_view name) {
    std::string base(name.substr(0, std::min(name.find('.'), name.size())));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    for (char& c : base) c = UpperAscii(c);
    if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") return true;
    return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) &&
           base[3] >= '1' && base[3] <= '9';
}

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

bool IsAbsolutePath(std::string_view path) { return RootLength(path) > 0; }

std::optional<std::string> CustomInstallFolder(std::string_view typed) {
    if (!IsAbsolutePath(typed)) return std::nullopt;
    std::string folder(typed);
    if (!EndsWithBackslash(folder)) folder += kBackslash;
    return folder;
}

FolderRefusal RefusalOf(std::string_view folder, std::string_view fileName) {
    if (folder.size() + fileName.size() >= kMaxPath) return FolderRefusal::TooLong;
    size_t root = RootLength(folder);
    // Walk whole characters: a trail byte may look like "|".
    for (size_t i = 0; i < folder.size();) {
        unsigned char c = static_cast<unsigned char>(folder[i]);
        if (text::IsLeadByte(c)) {
            i += 2;
            continue;
        }
        bool driveColon = i == 1 && root == 3;
        if (IsForbidden(c) && !driveColon) return FolderRefusal::ForbiddenCharacter;
        ++i;
    }
    for (const std::string& path : FoldersAlong(folder)) {
        std::string name = TextAfterLast(path, kBackslash, text::Length(path) + 1);
        if (name.back() == ' ' || name.back() == '.' || IsDeviceName(name)) return FolderRefusal::ReservedName;
    }
    return FolderRefusal::None;
}

std::vector<std::string> FoldersAlong(std::string_view folder) {
    std::vector<std::string> folders;
    size_t root = RootLength(folder);
    if (root == 0) return folders;
    // A backslash right behind the root or behind another one ends no name.
    int previous = static_cast<int>(root);
    for (int p = text::Find(folder, kBackslash, previous + 1); p != text::kNotFound;
         p = text::Find(folder, kBackslash, p + 1)) {
        if (p > previous + 1) folders.push_back(text::Left(folder, p - 1));
        previous = p;
    }
    int length = text::Length(folder);
    if (!EndsWithBackslash(folder) && static_cast<size_t>(length) > root) folders.emplace_back(folder);
    return folders;
}

}  // namespace install
