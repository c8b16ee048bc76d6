#include "listing/install_record.h"

#include "product/paths.h"
#include "product/product.h"
#include "win/file_names.h"

namespace install {
namespace {

constexpr std::wstring_view kHeader = L"HelanSetupRecord=1";
constexpr std::wstring_view kEnd = L"End";
constexpr std::wstring_view kAllUsers = L"AllUsers";
constexpr std::wstring_view kCurrentUser = L"CurrentUser";

bool IsFolder(std::wstring_view v) { return paths::ClassifyPath(v) == paths::PathKind::Local && win::EndsWithBackslash(v); }

bool IsFileNamed(std::wstring_view v, std::wstring_view name) {
    return paths::ClassifyPath(v) == paths::PathKind::Local && paths::SamePathText(paths::NameOf(v), name);
}

bool IsShortcutPath(std::wstring_view v) {
    return IsFileNamed(v, product::kSiteShortcut) || IsFileNamed(v, product::kPortalShortcut);
}

// A target or an address: one line of text, no tab (the field separator).
bool IsPlainText(std::wstring_view v) {
    if (v.empty() || v.size() > paths::kMaxPathLength) return false;
    for (wchar_t c : v)
        if (c < 0x20) return false;
    return true;
}

bool IsShortcut(const RecordedShortcut& s) {
    return IsShortcutPath(s.path) && IsPlainText(s.target) && IsPlainText(s.arguments);
}

bool Contains(const std::vector<std::wstring>& list, std::wstring_view path) {
    for (const std::wstring& item : list)
        if (paths::SamePathText(item, path)) return true;
    return false;
}

void AddPath(std::vector<std::wstring>& list, std::wstring_view path) {
    if (!Contains(list, path)) list.emplace_back(path);
}

// Adds or, for a path already there, replaces: the later writing counts.
template <typename Line>
void AddOrReplace(std::vector<Line>& list, const Line& line) {
    for (Line& item : list)
        if (paths::SamePathText(item.path, line.path)) {
            item = line;
            return;
        }
    list.push_back(line);
}

// A folder's identity as the file system gives it: hexadecimal digits and
// one "-" (volume, then file index), as win/file_identity.h writes it.
bool IsIdentity(std::wstring_view v) {
    if (v.empty() || v.size() > 40) return false;
    int dashes = 0;
    for (wchar_t c : v) {
        if (c == L'-') ++dashes;
        else if (!((c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'F'))) return false;
    }
    return dashes == 1 && v.front() != L'-' && v.back() != L'-';
}

std::optional<MadeFolder> ParseMade(std::wstring_view value) {
    const size_t tab = value.find(L'\t');
    if (tab == std::wstring_view::npos) return std::nullopt;
    MadeFolder made{std::wstring(value.substr(0, tab)), std::wstring(value.substr(tab + 1))};
    if (!IsFolder(made.path) || !IsIdentity(made.identity)) return std::nullopt;
    return made;
}

std::optional<RecordedShortcut> ParseShortcut(std::wstring_view value) {
    size_t first = value.find(L'\t');
    if (first == std::wstring_view::npos) return std::nullopt;
    size_t second = value.find(L'\t', first + 1);
    if (second == std::wstring_view::npos) return std::nullopt;
    RecordedShortcut s{std::wstring(value.substr(0, first)), std::wstring(value.substr(first + 1, second - first - 1)),
                       std::wstring(value.substr(second + 1))};
    if (!IsShortcut(s)) return std::nullopt;
    return s;
}

// Applies one "key=value" line; false when the key is known and its value
// is not one this program writes.
bool ApplyLine(InstallRecord& record, std::wstring_view key, std::wstring_view value, RecordProblems& problems) {
    if (key == L"Scope") {
        if (value != kAllUsers && value != kCurrentUser) return false;
        record.scope = value == kAllUsers ? RecordScope::AllUsers : RecordScope::CurrentUser;
    } else if (key == L"InstallFolder") {
        if (!IsFolder(value)) return false;
        record.installFolder = value;
    } else if (key == L"Folder") {
        if (!IsFolder(value)) return false;
        AddPath(record.createdFolders, value);
    } else if (key == L"Made") {
        std::optional<MadeFolder> made = ParseMade(value);
        if (!made) return false;
        AddOrReplace(record.madeFolders, *made);
    } else if (key == L"Icon") {
        if (!IsFileNamed(value, product::kIconFile)) return false;
        AddPath(record.iconFiles, value);
    } else if (key == L"Shortcut") {
        std::optional<RecordedShortcut> shortcut = ParseShortcut(value);
        if (!shortcut) return false;
        AddOrReplace(record.shortcuts, *shortcut);
    } else if (key == L"Copy") {
        if (!IsFileNamed(value, product::kInstallerCopy)) return false;
        record.installerCopy = value;
    } else {
        ++problems.unknownLines;
    }
    return true;
}

void AppendLine(std::wstring& text, std::wstring_view key, std::wstring_view value) {
    text.append(key).append(L"=").append(value).append(L"\r\n");
}

}  // namespace

bool InstallRecord::operator==(const InstallRecord& o) const {
    if (shortcuts.size() != o.shortcuts.size()) return false;
    for (size_t i = 0; i < shortcuts.size(); ++i)
        if (shortcuts[i].path != o.shortcuts[i].path || shortcuts[i].target != o.shortcuts[i].target ||
            shortcuts[i].arguments != o.shortcuts[i].arguments)
            return false;
    return scope == o.scope && installFolder == o.installFolder && createdFolders == o.createdFolders &&
           madeFolders == o.madeFolders && iconFiles == o.iconFiles && installerCopy == o.installerCopy;
}

std::wstring RecordText(const InstallRecord& record) {
    std::wstring text;
    AppendLine(text, L"HelanSetupRecord", L"1");
    AppendLine(text, L"Scope", record.scope == RecordScope::AllUsers ? kAllUsers : kCurrentUser);
    if (IsFolder(record.installFolder)) AppendLine(text, L"InstallFolder", record.installFolder);
    for (const std::wstring& folder : record.createdFolders)
        if (IsFolder(folder)) AppendLine(text, L"Folder", folder);
    for (const MadeFolder& made : record.madeFolders)
        if (IsFolder(made.path) && IsIdentity(made.identity))
            AppendLine(text, L"Made", made.path + L"\t" + made.identity);
    for (const std::wstring& icon : record.iconFiles)
        if (IsFileNamed(icon, product::kIconFile)) AppendLine(text, L"Icon", icon);
    for (const RecordedShortcut& s : record.shortcuts)
        if (IsShortcut(s)) AppendLine(text, L"Shortcut", s.path + L"\t" + s.target + L"\t" + s.arguments);
    if (IsFileNamed(record.installerCopy, product::kInstallerCopy)) AppendLine(text, L"Copy", record.installerCopy);
    text.append(kEnd).append(L"\r\n");
    return text;
}

std::optional<InstallRecord> ParseRecord(std::wstring_view text, RecordProblems* problems) {
    RecordProblems ignored;
    RecordProblems& found = problems ? *problems : ignored;
    found = {};
    InstallRecord record;
    bool header = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(L'\n', start);
        // A last line without its line end was cut short, even if it reads "End".
        if (end == std::wstring_view::npos) return std::nullopt;
        std::wstring_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == L'\r') line.remove_suffix(1);
        if (!header) {
            if (line != kHeader) return std::nullopt;
            header = true;
            continue;
        }
        if (line == kEnd) return record;
        if (line.empty()) continue;
        size_t equals = line.find(L'=');
        if (equals == std::wstring_view::npos) {
            ++found.unknownLines;
            continue;
        }
        if (!ApplyLine(record, line.substr(0, equals), line.substr(equals + 1), found)) ++found.droppedLines;
    }
    return std::nullopt;
}

InstallRecord MergeRecords(const InstallRecord& earlier, const InstallRecord& latest) {
    InstallRecord merged = earlier;
    if (latest.scope == RecordScope::AllUsers) merged.scope = RecordScope::AllUsers;
    if (!latest.installFolder.empty()) merged.installFolder = latest.installFolder;
    for (const std::wstring& folder : latest.createdFolders) AddPath(merged.createdFolders, folder);
    for (const MadeFolder& made : latest.madeFolders) AddOrReplace(merged.madeFolders, made);
    for (const std::wstring& icon : latest.iconFiles) AddPath(merged.iconFiles, icon);
    for (const RecordedShortcut& s : latest.shortcuts) AddOrReplace(merged.shortcuts, s);
    if (!latest.installerCopy.empty()) merged.installerCopy = latest.installerCopy;
    return merged;
}

bool MadeByInstallation(const InstallRecord& record, std::wstring_view folder, std::wstring_view identityNow) {
    if (identityNow.empty() || !Contains(record.createdFolders, folder)) return false;
    for (const MadeFolder& made : record.madeFolders)
        if (paths::SamePathText(made.path, folder)) return made.identity == identityNow;
    return false;
}

std::vector<std::wstring> CopyFoldersOf(std::wstring_view copyFolder) {
    if (paths::ClassifyPath(copyFolder) != paths::PathKind::Local || !paths::EndsWithBackslash(copyFolder)) return {};
    // Each folder above ends at its "\".
    auto above = [](std::wstring_view folder) { return paths::FolderOf(folder.substr(0, folder.size() - 1)); };
    auto nameOf = [](std::wstring_view folder) { return paths::NameOf(folder.substr(0, folder.size() - 1)); };
    const std::wstring_view uninstall = above(copyFolder);
    const std::wstring_view productFolder = above(uninstall);
    if (paths::ClassifyPath(productFolder) != paths::PathKind::Local || !paths::SamePathText(nameOf(uninstall), L"Uninstall") ||
        !paths::SamePathText(nameOf(productFolder), product::kFolder))
        return {};
    return {std::wstring(copyFolder), std::wstring(uninstall), std::wstring(productFolder)};
}

std::string RecordFileBytes(std::wstring_view text) {
    std::string bytes = "\xFF\xFE";
    auto put = [&bytes](unsigned unit) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>((unit >> 8) & 0xFF);
    };
    for (wchar_t c : text) {
        unsigned long code = static_cast<unsigned long>(c);
        if (code > 0xFFFF) {  // only where wchar_t holds code points
            code -= 0x10000;
            put(0xD800 + static_cast<unsigned>(code >> 10));
            put(0xDC00 + static_cast<unsigned>(code & 0x3FF));
        } else {
            put(static_cast<unsigned>(code));
        }
    }
    return bytes;
}

std::optional<std::wstring> RecordFileText(std::string_view bytes) {
    if (bytes.size() > kMaxRecordBytes || bytes.size() % 2 != 0 || bytes.substr(0, 2) != "\xFF\xFE")
        return std::nullopt;
    std::wstring text;
    text.reserve(bytes.size() / 2);
    for (size_t i = 2; i < bytes.size(); i += 2) {
        unsigned unit = static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8;
        bool pairsHere = sizeof(wchar_t) > 2 && unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size();
        unsigned next = pairsHere ? (static_cast<unsigned char>(bytes[i + 2]) |
                                     static_cast<unsigned char>(bytes[i + 3]) << 8)
                                  : 0;
        if (pairsHere && next >= 0xDC00 && next < 0xE000) {
            text += static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
            i += 2;
        } else {
            text += static_cast<wchar_t>(unit);
        }
    }
    return text;
}

}  // namespace install
