#include "setup/folder_rules.h"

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
    int start = paths::IsNetworkPath(content) ? 3 : 1;
    box.Write(text::Replace(content, kBackslashPair, kBackslash, start));
}


std::optional<std::wstring> CustomInstallFolder(std::wstring_view typed) {
    // Windows takes "/" for "\" in every path: so does every rule here, and
    // the folders made along it are the ones Windows would see.
    std::wstring folder(typed);
    for (wchar_t& c : folder)
        if (c == L'/') c = L'\\';
    if (!paths::IsAbsolutePath(folder)) return std::nullopt;
    folder = win::WithFinalBackslash(std::move(folder));
    return folder;
}

FolderRefusal RefusalOf(std::wstring_view folder, std::wstring_view fileName) {
    if (folder.size() + fileName.size() >= kMaxPath) return FolderRefusal::TooLong;
    const bool drive = paths::IsDrivePath(folder);
    for (size_t i = 0; i < folder.size(); ++i) {
        bool driveColon = i == 1 && drive;
        if (paths::IsForbiddenInName(folder[i]) && !driveColon) return FolderRefusal::ForbiddenCharacter;
    }
    for (const std::wstring& path : paths::FoldersAlong(folder)) {
        std::wstring_view name = std::wstring_view(path).substr(path.rfind(L'\\') + 1);
        if (name.back() == L' ' || name.back() == L'.' || paths::IsDeviceName(name)) return FolderRefusal::ReservedName;
    }
    return FolderRefusal::None;
}

}  // namespace install
