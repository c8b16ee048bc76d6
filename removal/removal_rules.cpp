/*
 * Decides what may be deleted without touching the disk or the shell: callers hand in paths and
 * readings and get back verdicts or ordered steps. The planning functions turn a record or a set
 * of known folders into steps, and the judging functions weigh each one against what was read at
 * its path. Every judgement begins with PathRefusal, so a path that is not an ordinary local one
 * is refused whatever the reading says. A record has to pass KeepOnlyInstallPlaces before
 * PlanFromRecord, which takes over its shortcuts and icon files unchecked. The texts at the end
 * tell the user what will go and what went.
 */
#include "removal/removal_rules.h"

#include <algorithm>
#include <optional>

#include "product/paths.h"
#include "product/product.h"
#include "text/text.h"
#include "win/file_names.h"

namespace install {
namespace {

// The verdict for what stands at a path that is not a plain file; nothing
// for a plain file, whose content decides.
std::optional<Verdict> FileVerdictOf(Presence presence) {
    switch (presence) {
        case Presence::Missing: return Verdict::Absent;
        // Shortcuts and icons are files, so a folder under such a name is not what an installation
        // wrote.
        case Presence::Folder: return Verdict::NotOurs;
        case Presence::Link: return Verdict::Link;
        case Presence::Unreadable: return Verdict::Unreadable;
        case Presence::File: break;
    }
    return std::nullopt;
}

size_t Depth(std::wstring_view path) { return static_cast<size_t>(std::count(path.begin(), path.end(), L'\\')); }

// A refused path, or one without a final backslash, gets no step and so no verdict or log line
// later. A folder already listed is not added again.
void AddFolderStep(std::vector<RemovalStep>& steps, std::wstring_view folder) {
    if (PathRefusal(folder) != Verdict::Remove || !win::EndsWithBackslash(folder)) return;
    for (const RemovalStep& step : steps)
        if (step.kind == RemovalStep::Kind::Folder && paths::SamePathText(step.path, folder)) return;
    steps.push_back({RemovalStep::Kind::Folder, std::wstring(folder)});
}

// Folder steps of `folders`, each once, deepest first; folders of one depth
// keep their order.
std::vector<RemovalStep> FolderSteps(const std::vector<std::wstring>& folders) {
    std::vector<RemovalStep> steps;
    for (const std::wstring& folder : folders) AddFolderStep(steps, folder);
    std::stable_sort(steps.begin(), steps.end(),
                     [](const RemovalStep& a, const RemovalStep& b) { return Depth(a.path) > Depth(b.path); });
    return steps;
}

}  // namespace

// Remove stands for no objection, which is why callers compare with it and go on. Network and
// device paths get a verdict of their own, so the log can tell them from malformed ones.
Verdict PathRefusal(std::wstring_view path) {
    switch (paths::ClassifyPath(path)) {
        case paths::PathKind::Local: return Verdict::Remove;
        case paths::PathKind::DriveRoot: return Verdict::DriveRoot;
        case paths::PathKind::Network:
        case paths::PathKind::Device: return Verdict::NetworkOrDevice;
        case paths::PathKind::NotAbsolute:
        case paths::PathKind::Malformed: break;
    }
    return Verdict::Malformed;
}

Verdict JudgeRecordedShortcut(const RecordedShortcut& recorded, const ShortcutReading& reading) {
    if (Verdict refusal = PathRefusal(recorded.path); refusal != Verdict::Remove) return refusal;
    if (std::optional<Verdict> verdict = FileVerdictOf(reading.presence)) return *verdict;
    // The record says what was written, so target and arguments must both still match, the
    // arguments to the letter. A shortcut someone has pointed elsewhere, or one the shell cannot
    // load, is kept.
    if (!reading.loaded || !reading.targetIsRecorded || reading.arguments != recorded.arguments)
        return Verdict::NotOurs;
    return Verdict::Remove;
}

Verdict JudgeFoundShortcut(std::wstring_view path, const ShortcutReading& reading, const OurAddresses& addresses) {
    if (Verdict refusal = PathRefusal(path); refusal != Verdict::Remove) return refusal;
    if (std::optional<Verdict> verdict = FileVerdictOf(reading.presence)) return *verdict;
    std::wstring_view name = paths::NameOf(path);
    // The file name settles which address is expected: a portal shortcut that opens the public
    // site is not ours. Any other name gives null, which the next test must catch before the
    // address is used.
    const std::wstring* address = paths::SamePathText(name, product::kSiteShortcut)     ? &addresses.site
                                  : paths::SamePathText(name, product::kPortalShortcut) ? &addresses.portal
                                                                                 : nullptr;
    if (!address || !reading.loaded || !product::OpensAddress(reading.arguments, *address)) return Verdict::NotOurs;
    // With no record to vouch for it, the address is not enough: a shortcut the user made to the
    // same site, with a browser's icon, stays.
    if (!MayReadIcon(reading.iconFile) || !reading.iconIsProductIcon) return Verdict::NotOurs;
    return Verdict::Remove;
}

// The path comes out of a shortcut and may name anything, even a network share, so it is checked
// before the file is opened. ReadShortcut asks this before reading, and JudgeFoundShortcut asks
// again when deciding.
bool MayReadIcon(std::wstring_view iconFile) {
    return PathRefusal(iconFile) == Verdict::Remove && paths::SamePathText(paths::NameOf(iconFile), product::kIconFile);
}

Verdict JudgeIconFile(std::wstring_view path, const IconReading& reading) {
    if (Verdict refusal = PathRefusal(path); refusal != Verdict::Remove) return refusal;
    // Holds for recorded icon files too: being named in the record does not make a file ours. It
    // needs the product's icon name and, below, the product icon's bytes.
    if (!paths::SamePathText(paths::NameOf(path), product::kIconFile)) return Verdict::NotOurs;
    if (std::optional<Verdict> verdict = FileVerdictOf(reading.presence)) return *verdict;
    return reading.holdsProductIcon ? Verdict::Remove : Verdict::NotOurs;
}

Verdict JudgeFolder(std::wstring_view path, bool haveRecord, bool recordedAsCreated, const FolderReading& reading) {
    if (Verdict refusal = PathRefusal(path); refusal != Verdict::Remove) return refusal;
    switch (reading.presence) {
        case Presence::Missing: return Verdict::Absent;
        case Presence::File: return Verdict::NotOurs;
        case Presence::Link: return Verdict::Link;
        case Presence::Unreadable: return Verdict::Unreadable;
        case Presence::Folder: break;
    }
    // Asked before ownership, so a folder that an installation created still stays if it serves as
    // a shell folder.
    if (reading.shellFolder) return Verdict::ShellFolder;
    // The proof depends on the source. With a record only `recordedAsCreated` counts and
    // heldOnlyOurs is ignored; without one it is the reverse.
    if (haveRecord ? !recordedAsCreated : !reading.heldOnlyOurs) return Verdict::NotOurs;
    // Emptiness comes last, so NotEmpty means a folder that is ours but still holds something.
    return reading.empty ? Verdict::Remove : Verdict::NotEmpty;
}

namespace {

// Whether `path` is `folder` (ending in "\") or lies in it.
bool IsAtOrIn(std::wstring_view path, std::wstring_view folder) {
    return win::EndsWithBackslash(folder) && path.size() >= folder.size() &&
           paths::SamePathText(path.substr(0, folder.size()), folder);
}

// Removes from `list` what `allowed` refuses, adding it to `dropped`.
template <typename T, typename PathOf, typename Allowed>
void DropRefused(std::vector<T>& list, PathOf pathOf, Allowed allowed, std::vector<std::wstring>& dropped) {
    // What is kept stays in its order. A refused item is not moved from, so its path can still be
    // copied for the caller to log.
    std::vector<T> kept;
    for (T& item : list) {
        if (allowed(pathOf(item))) kept.push_back(std::move(item));
        else dropped.emplace_back(pathOf(item));
    }
    list = std::move(kept);
}

}  // namespace

std::vector<std::wstring> KeepOnlyInstallPlaces(InstallRecord& record, const InstallPlaces& places) {
    std::vector<std::wstring> dropped;
    const std::wstring& windows = places.windowsFolder;
    // Left empty without a Windows folder; otherwise it would be a bare relative name.
    const std::wstring productInWindows = windows.empty() ? std::wstring() : windows + product::kFolderSlash;
    // Inside the Windows folder, the product's folder only. Without a
    // Windows folder to compare with, nothing is refused for lying in it.
    auto outsideWindows = [&](std::wstring_view path) {
        return !IsAtOrIn(path, windows) || IsAtOrIn(path, productInWindows);
    };
    std::vector<std::wstring> startMenuFolders;
    for (const std::wstring& programs : places.programsFolders)
        if (win::EndsWithBackslash(programs)) startMenuFolders.push_back(programs + product::kFolderSlash);

    DropRefused(
        record.shortcuts, [](const RecordedShortcut& s) -> const std::wstring& { return s.path; },
        [&](std::wstring_view path) {
            // The shortcut must lie directly in a desktop or in the product's Start menu folder;
            // one in a subfolder of either is refused.
            const std::wstring_view folder = paths::FolderOf(path);
            auto isOneOf = [folder](const std::vector<std::wstring>& folders) {
                for (const std::wstring& f : folders)
                    if (paths::SamePathText(f, folder)) return true;
                return false;
            };
            return outsideWindows(path) && (isOneOf(places.desktops) || isOneOf(startMenuFolders));
        },
        dropped);
    // An icon file may lie anywhere an installation was made: only one of
    // our name that holds the product icon's bytes goes (JudgeIconFile).

    // The places the record names, which its folders must hold.
    std::vector<std::wstring> named = startMenuFolders;
    if (!record.installFolder.empty()) named.push_back(record.installFolder);
    for (const std::wstring& icon : record.iconFiles) named.emplace_back(paths::FolderOf(icon));
    auto holdsNamedPlace = [&](std::wstring_view folder) {
        // Inside the product's folder in Windows any depth passes, even where no named place lies
        // below.
        if (!productInWindows.empty() && IsAtOrIn(folder, productInWindows)) return true;
        for (const std::wstring& place : named)
            if (IsAtOrIn(place, folder)) return true;
        return false;
    };
    DropRefused(
        record.createdFolders, [](const std::wstring& p) -> const std::wstring& { return p; },
        [&](std::wstring_view folder) { return outsideWindows(folder) && holdsNamedPlace(folder); }, dropped);
    return dropped;
}

// Files come before folders, so that a folder has a chance to be empty when its step is reached.
std::vector<RemovalStep> PlanFromRecord(const InstallRecord& record) {
    std::vector<RemovalStep> steps;
    for (const RecordedShortcut& shortcut : record.shortcuts)
        steps.push_back({RemovalStep::Kind::Shortcut, shortcut.path});
    for (const std::wstring& icon : record.iconFiles) steps.push_back({RemovalStep::Kind::IconFile, icon});
    for (RemovalStep& step : FolderSteps(record.createdFolders)) steps.push_back(std::move(step));
    return steps;
}

std::vector<std::wstring> ShortcutsToLookFor(const std::vector<std::wstring>& desktops,
                                             const std::vector<std::wstring>& programsFolders) {
    std::vector<std::wstring> paths;
    // Whether anything exists there is not asked here. Two desktops and two Programs folders give
    // four folders and so eight paths, most of which may turn out absent.
    auto addBoth = [&paths](const std::wstring& folder) {
        if (PathRefusal(folder) != Verdict::Remove || !win::EndsWithBackslash(folder)) return;
        paths.push_back(folder + product::kSiteShortcut);
        paths.push_back(folder + product::kPortalShortcut);
    };
    for (const std::wstring& desktop : desktops) addBoth(desktop);
    // On a desktop the shortcuts lie directly in it, in the Start menu in the product's own
    // folder.
    for (const std::wstring& programs : programsFolders) addBoth(programs + product::kFolder + L"\\");
    return paths;
}

std::vector<RemovalStep> PlanWithoutRecord(const std::vector<std::wstring>& programsFolders,
                                           const std::vector<std::wstring>& installFolders) {
    std::vector<RemovalStep> steps;
    std::vector<std::wstring> folders;
    for (const std::wstring& programs : programsFolders)
        if (win::EndsWithBackslash(programs)) folders.push_back(programs + product::kFolder + L"\\");
    for (const std::wstring& folder : installFolders) {
        // The icon's name is appended straight to the folder, so one without a final backslash
        // cannot be used.
        if (PathRefusal(folder) != Verdict::Remove || !win::EndsWithBackslash(folder)) continue;
        bool seen = false;
        // At this point `steps` holds only icon files, so the folder of each shows which install
        // folders have been taken. A folder that comes twice, given by the user and named by a
        // shortcut, gets one icon step.
        for (const RemovalStep& step : steps) seen = seen || paths::SamePathText(paths::FolderOf(step.path), folder);
        if (seen) continue;
        steps.push_back({RemovalStep::Kind::IconFile, folder + product::kIconFile});
        folders.push_back(folder);
    }
    // Added after the icon files, since an icon still in its folder would keep the folder from
    // going.
    for (RemovalStep& step : FolderSteps(folders)) steps.push_back(std::move(step));
    return steps;
}

// Told by name alone, case aside; whatever is neither the copy nor the record counts as a folder.
RemovedKind KindOfCopyItem(std::wstring_view path) {
    const std::wstring_view name = paths::NameOf(path);
    if (text::EqualIgnoringCase(name, product::kInstallerCopy)) return RemovedKind::InstallerCopy;
    if (text::EqualIgnoringCase(name, product::kRecordFile)) return RemovedKind::Record;
    return RemovedKind::Folder;
}

std::wstring RemovedCountText(const std::vector<RemovedItem>& removed, size_t failed) {
    // With failures but nothing removed the answer is a count of 0 instead, because something was
    // found. The failures themselves are not mentioned in this text.
    if (removed.empty() && failed == 0) return L"没有找到需要删除的内容。";
    struct KindName {
        RemovedKind kind;
        const wchar_t* name;
    };
    // The order here is the order in the sentence. A kind missing from the table would count in
    // the total but not be listed.
    static const KindName kKinds[] = {
        {RemovedKind::Shortcut, L"快捷方式"},        {RemovedKind::IconFile, L"图标文件"},
        {RemovedKind::Folder, L"文件夹"},            {RemovedKind::Entry, L"“应用和功能”中的条目"},
        {RemovedKind::InstallerCopy, L"卸载程序副本"}, {RemovedKind::Record, L"安装记录"},
    };
    std::wstring kinds;
    for (const KindName& k : kKinds) {
        long long count = 0;
        for (const RemovedItem& item : removed) count += item.kind == k.kind ? 1 : 0;
        if (count == 0) continue;
        if (!kinds.empty()) kinds += L"、";
        kinds += text::Concat(k.name, L" ", text::FromInt(count), L" 个");
    }
    const std::wstring total = text::FromInt(static_cast<long long>(removed.size()));
    // Two shortcuts and one folder give "已删除 3 项：快捷方式 2 个、文件夹 1 个。"
    return kinds.empty() ? text::Concat(L"已删除 ", total, L" 项。") : text::Concat(L"已删除 ", total, L" 项：", kinds, L"。");
}

std::wstring RemovalQuestion(bool currentUserInstalled, bool allUsersInstalled) {
    // Null means that neither scope is installed. The question then announces a search by name,
    // which is what RemoveInstallation does without a record, and does not promise that an entry
    // will go.
    const wchar_t* what = currentUserInstalled && allUsersInstalled ? L"当前用户的安装和所有用户的安装"
                          : currentUserInstalled                   ? L"当前用户的安装"
                          : allUsersInstalled                      ? L"所有用户的安装"
                                                                   : nullptr;
    if (!what)
        return text::Concat(L"没有找到", product::kName,
                            L"的安装记录。将在当前用户和所有用户的桌面、开始菜单和安装目录中按名称查找并删除", product::kName,
                            L"的快捷方式、开始菜单文件夹和图标文件。\r\n\r\n是否继续？");
    return text::Concat(L"将删除", product::kName, L"的桌面快捷方式、开始菜单文件夹、图标文件和“应用和功能”中的条目（", what,
                        L"）。\r\n\r\n是否继续？");
}

}  // namespace install
