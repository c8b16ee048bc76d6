#include "install/folder_rules.h"

#include "product/paths.h"
#include "text/text.h"
#include "win/file_names.h"


namespace install {
namespace {

constexpr wchar_t kBackslash[] = L"\\";
constexpr wchar_t kBackslashPair[] = L"\\\\";
constexpr size_t kNone = std::wstring_view::npos;

// Including the terminating zero, as every path buffer of the Win32 API
// without the "\\?\" prefix.
constexpr size_t kMaxPath = 260;

bool IsNetworkPath(std::wstring_view s) { return s.substr(0, 2) == kBackslashPair; }

bool IsDrivePath(std::wstring_view s) { return s.size() >= 3 && paths::IsDriveLetter(s[0]) && s[1] == L':' && s[2] == L'\\'; }

// The length of the root ("X:\" or "\\server\share\"); 0 for a relative path.
size_t RootLength(std::wstring_view s) {
    if (IsDrivePath(s)) return 3;
    if (!IsNetworkPath(s)) return 0;
    // "\\server\share" with both names present.
    size_t server = s.find(L'\\', 2);
    if (server == kNone || server == 2) return 0;
    size_t share = s.find(L'\\', server + 1);
    if (share == server + 1 || server + 1 == s.size()) return 0;
    return share == kNone ? s.size() : share + 1;
}

}  // namespace

std::wstring TextAfterLast(std::wstring_view text, std::wstring_view separator, std::optional<int> start,
                           bool ignoreCase) {
    int p = text::FindLast(text, separator, start ? *start : text::Length(text), ignoreCase);
    if (p == text::kNotFound) return {};
    return std::wstring(text.substr(static_cast<size_t>(p) - 1 + separator.size()));
}

void NormaliseChosenFolder(FolderBox& box) {
    if (box.Read().empty()) box.Write(product::kDefaultInstallFolder);
    if (text::Length(box.Read()) < 2) box.Write(product::kDefaultInstallFolder);
    // A text ending in two or more backslashes is nothing the browser gives.
    if (TextAfterLast(box.Read(), kBackslash) == kBackslash) {
        box.Write(product::kDefaultInstallFolder);
        return;
    }
    box.Write(box.Read() + kBackslash);
    // Collapse doubled backslashes, but leave the "\\" that opens a network
    // path alone: collapsed, it would name a folder on the current drive.
    std::wstring content = box.Read();
    int start = IsNetworkPath(content) ? 3 : 1;
    box.Write(text::Replace(content, kBackslashPair, kBackslash, start));
}

bool IsAbsolutePath(std::wstring_view path) { return RootLength(path) > 0; }

std::optional<std::wstring> CustomInstallFolder(std::wstring_view typed) {
    // Windows takes "/" for "\" in every path: so does every rule here, and
    // the folders made along it are the ones Windows would see.
    std::wstring folder(typed);
    for (wchar_t& c : folder)
        if (c == L'/') c = L'\\';
    if (!IsAbsolutePath(folder)) return std::nullopt;
    folder = win::WithFinalBackslash(std::move(folder));
    return folder;
}

FolderRefusal RefusalOf(std::wstring_view folder, std::wstring_view fileName) {
    if (folder.size() + fileName.size() >= kMaxPath) return FolderRefusal::TooLong;
    const bool drive = IsDrivePath(folder);
    for (size_t i = 0; i < folder.size(); ++i) {
        bool driveColon = i == 1 && drive;
        if (paths::IsForbiddenInName(folder[i]) && !driveColon) return FolderRefusal::ForbiddenCharacter;
    }
    for (const std::wstring& path : FoldersAlong(folder)) {
        std::wstring_view name = std::wstring_view(path).substr(path.rfind(L'\\') + 1);
        if (name.back() == L' ' || name.back() == L'.' || paths::IsDeviceName(name)) return FolderRefusal::ReservedName;
    }
    return FolderRefusal::None;
}

std::vector<std::wstring> FoldersAlong(std::wstring_view folder) {
    std::vector<std::wstring> folders;
    size_t root = RootLength(folder);
    if (root == 0) return folders;
    // A backslash right behind the root or behind another one ends no name.
    size_t nameStart = root;
    for (size_t p = folder.find(L'\\', nameStart); p != kNone; p = folder.find(L'\\', nameStart)) {
        if (p > nameStart) folders.emplace_back(folder.substr(0, p));
        nameStart = p + 1;
    }
    if (nameStart < folder.size()) folders.emplace_back(folder);
    return folders;
}

}  // namespace install
