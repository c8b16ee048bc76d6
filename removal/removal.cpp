/*
 * Carries out a removal: at each path it reads the facts, has the rules judge them and deletes on
 * the verdict Remove alone. RemoveInstallation clears temporary shortcuts, reads and narrows the
 * records of both scopes, then follows them; the search by name runs when neither scope yields a
 * record. Planned steps go through Remover, which writes what went and what failed into the
 * Removal it was given. RemoveEntries and RemoveCopiesAndRecords add to that same Removal, and the
 * latter needs the records RemoveInstallation left in it, because the files they came from go at
 * that point.
 */
#include "removal/removal.h"

#include <windows.h>

#include <optional>

#include "listing/app_icon.h"
#include "listing/copy_removal.h"
#include "listing/installer_copy.h"
#include "product/paths.h"
#include "product/product.h"
#include "listing/recognition.h"
#include "removal/removal_facts.h"
#include "removal/removal_rules.h"
#include "listing/uninstall_registry.h"
#include "text/text.h"
#include "win/file_kind.h"
#include "win/file_names.h"
#include "win/log.h"
#include "win/special_folders.h"
#include "win/system_info.h"

namespace install {
namespace {

// Both lists run the current user first, so plans and log lines come in that order too.
constexpr win::FolderScope kScopes[] = {win::FolderScope::CurrentUser, win::FolderScope::AllUsers};
constexpr RecordScope kRecordScopes[] = {RecordScope::CurrentUser, RecordScope::AllUsers};

// The switch has no default, so a compiler can warn when a Verdict is added without its text.
const wchar_t* VerdictText(Verdict verdict) {
    switch (verdict) {
        case Verdict::Remove: return L"本程序所建，删除";
        case Verdict::Absent: return L"不存在";
        case Verdict::NotOurs: return L"不是本程序所建或已被改动，保留";
        case Verdict::NotEmpty: return L"文件夹不为空，保留";
        case Verdict::DriveRoot: return L"是根目录，保留";
        case Verdict::NetworkOrDevice: return L"是网络或设备路径，不访问";
        case Verdict::ShellFolder: return L"是系统文件夹，保留";
        case Verdict::Malformed: return L"不是本程序会写的路径，不访问";
        case Verdict::Link: return L"是链接，不跟随也不删除";
        case Verdict::Unreadable: return L"无法读取";
    }
    return L"";
}

// Each folder ends in a backslash because callers append names to it directly. A scope whose
// folder is unknown is left out, so the result may be shorter than kScopes and an index into it
// does not tell the scope.
std::vector<std::wstring> FoldersOfScopes(win::SpecialFolder which) {
    std::vector<std::wstring> folders;
    for (win::FolderScope scope : kScopes) {
        const std::wstring folder = win::GetShellFolder(which, scope);
        if (!folder.empty()) folders.push_back(win::WithFinalBackslash(folder));
    }
    return folders;
}

// Keeps references to the result and the shell folders, so both must outlive it. The product
// icon's bytes are fetched once, at construction, and serve every comparison; when they are empty,
// ReadIconFile compares nothing.
class Remover {
public:
    // `logKept`: whether what stays is logged with its reason; a second
    // look at the same folders logs only what changes.
    Remover(Removal& result, const ShellFolders& shellFolders, bool logKept = true)
        : result_(result), shellFolders_(shellFolders), productIcon_(AppIconFile()), logKept_(logKept) {}

    // Acts on a verdict: deletes what is ours, counts what could not be read
    // as ours left behind (never as someone else's), logs the rest.
    void Apply(const RemovalStep& step, Verdict verdict) {
        // An unreadable item goes to Fail, so it ends up in the failed list as well as in the log.
        // An absent one leaves no trace, and logKept_ silences only the last line: deletions and
        // failures are logged either way.
        if (verdict == Verdict::Remove) return Delete(step);
        if (verdict == Verdict::Unreadable) return Fail(step.path, VerdictText(verdict));
        if (verdict != Verdict::Absent && logKept_) win::Log(text::Concat(step.path, L"：", VerdictText(verdict)));
    }

    // `record` must be the one the step was planned from. The facts are read at the moment of the
    // step, so a folder is judged after the shortcuts and icon files planned before it have had
    // their turn.
    void RecordedStep(const RemovalStep& step, const InstallRecord& record) {
        // Comes before any reading, since the readers are not meant for network or device paths.
        // Remove means here that the path raises no objection, not that the item may go.
        if (Verdict refusal = PathRefusal(step.path); refusal != Verdict::Remove) return Apply(step, refusal);
        switch (step.kind) {
            case RemovalStep::Kind::Shortcut:
                // The step carries only a path, so the target and arguments to compare with are
                // looked up again. If a path is recorded twice, both steps are judged by the first
                // entry, and once the first step has deleted the file the second finds it absent.
                for (const RecordedShortcut& shortcut : record.shortcuts)
                    if (win::SameName(shortcut.path, step.path))
                        return Apply(step, JudgeRecordedShortcut(
                                               shortcut, ReadShortcut(step.path, shortcut.target, productIcon_)));
                return;
            case RemovalStep::Kind::IconFile:
                return Apply(step, JudgeIconFile(step.path, ReadIconFile(step.path, productIcon_)));
            case RemovalStep::Kind::Folder: {
                const FolderReading reading = ReadFolder(step.path, shellFolders_);
                // The identity read from the disk takes part in the answer, not just the path: a
                // folder that was there before, or has been replaced since, is not proven to be
                // the installation's.
                const bool made = MadeByInstallation(record, step.path, reading.identity);
                const Verdict verdict = JudgeFolder(step.path, true, made, reading);
                // Gives the exact reason, which the general text for NotOurs does not. Shell
                // folders are left out because JudgeFolder answers ShellFolder for them before it
                // looks at `made`.
                if (!made && reading.presence == Presence::Folder && !reading.shellFolder && logKept_)
                    win::Log(text::Concat(step.path, L"：安装记录不能证明它是安装时新建的（之前已存在或已被替换），保留"));
                return Apply(step, verdict);
            }
        }
    }

    // Without a record: a shortcut found by name, with the icon folder it
    // names when it is ours.
    Verdict FoundShortcut(const std::wstring& path, const OurAddresses& addresses, std::wstring* iconFolder) {
        // Deletes nothing and hands the verdict back, so that the caller can look into the folders
        // before the first deletion. `iconFolder` stays as it was unless the shortcut is ours.
        if (Verdict refusal = PathRefusal(path); refusal != Verdict::Remove) return refusal;
        // There is no recorded target to compare with, so none is given; JudgeFoundShortcut goes
        // by the arguments and the icon instead.
        ShortcutReading reading = ReadShortcut(path, {}, productIcon_);
        Verdict verdict = JudgeFoundShortcut(path, reading, addresses);
        if (verdict == Verdict::Remove && PathRefusal(reading.iconFile) == Verdict::Remove)
            *iconFolder = std::wstring(paths::FolderOf(reading.iconFile));
        return verdict;
    }

    void FoundStep(const RemovalStep& step, bool heldOnlyOurs) {
        if (Verdict refusal = PathRefusal(step.path); refusal != Verdict::Remove) return Apply(step, refusal);
        if (step.kind == RemovalStep::Kind::IconFile)
            return Apply(step, JudgeIconFile(step.path, ReadIconFile(step.path, productIcon_)));
        FolderReading reading = ReadFolder(step.path, shellFolders_);
        // ReadFolder cannot know this: by now our files may be gone, and an empty folder does not
        // show whose it was. The answer taken before the deletions is put in, and JudgeFolder asks
        // for both, held only ours then and empty now.
        reading.heldOnlyOurs = heldOnlyOurs;
        Apply(step, JudgeFolder(step.path, false, false, reading));
    }

    void Fail(const std::wstring& path, const std::wstring& why) {
        win::Log(text::Concat(path, L"：", why));
        result_.failed.push_back(path);
    }

private:
    // Call it only for a step judged Remove; nothing about ownership is checked again here.
    void Delete(const RemovalStep& step) {
        // Through the same view of the file system as the facts were read.
        const std::wstring native = win::NativeFileSystemPath(step.path);
        if (step.kind == RemovalStep::Kind::Folder) {
            // RemoveDirectoryW takes empty folders only: nothing in it is lost.
            if (RemoveDirectoryW(native.c_str())) return Removed(step);
            return Fail(step.path, L"无法删除文件夹，错误 " + win::LastErrorText());
        }
        // Read-only does not keep a file of ours; whatever else keeps it, the
        // attribute is put back.
        DWORD attributes = GetFileAttributesW(native.c_str());
        // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a failed query
        // would pass for a read-only file.
        bool readOnly = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
        // DeleteFileW refuses a read-only file. If clearing the attribute fails too, the deletion
        // fails and is reported below.
        if (readOnly) SetFileAttributesW(native.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
        if (DeleteFileW(native.c_str())) return Removed(step);
        // Saved at once, because putting the attributes back can overwrite the thread's last
        // error.
        DWORD error = GetLastError();
        if (readOnly) SetFileAttributesW(native.c_str(), attributes);
        Fail(step.path, L"无法删除，错误 " + win::ErrorCode(error));
    }

    // Reached only after the system reported the deletion done, so the removed list holds no mere
    // attempts.
    void Removed(const RemovalStep& step) {
        win::Log(L"已删除 " + step.path);
        const RemovedKind kind = step.kind == RemovalStep::Kind::Shortcut   ? RemovedKind::Shortcut
                                 : step.kind == RemovalStep::Kind::IconFile ? RemovedKind::IconFile
                                                                            : RemovedKind::Folder;
        result_.removed.push_back({kind, step.path});
    }

    Removal& result_;
    const ShellFolders& shellFolders_;
    const std::string productIcon_;
    const bool logKept_;
};

// Each record's plan is finished before the next begins. A folder that one record created but
// where another still has an icon file is kept as not empty on its turn; the second look in
// RemoveCopiesAndRecords can take it.
void RemoveByRecords(Remover& remover, const std::vector<InstallRecord>& records) {
    for (const InstallRecord& record : records)
        for (const RemovalStep& step : PlanFromRecord(record)) remover.RecordedStep(step, record);
}

// An installation by an earlier version: looks where installations put
// things. Which folders held only our things is asked before any goes.
void RemoveBySearch(Remover& remover, std::vector<std::wstring> installFolders) {
    const std::vector<std::wstring> desktops = FoldersOfScopes(win::SpecialFolder::Desktop);
    const std::vector<std::wstring> programs = FoldersOfScopes(win::SpecialFolder::Programs);
    const OurAddresses addresses{product::PublicSiteAddress(), product::PortalLoginAddress()};
    // Shortcuts judged ours wait here. Deleting them in the loop would empty the Start menu
    // folders too early, and HoldsOnly answers false for an empty folder, so those folders would
    // stay.
    std::vector<std::wstring> ours;
    for (const std::wstring& path : ShortcutsToLookFor(desktops, programs)) {
        std::wstring iconFolder;
        Verdict verdict = remover.FoundShortcut(path, addresses, &iconFolder);
        // The other verdicts delete nothing, so they can be logged or counted right away.
        if (verdict == Verdict::Remove) ours.push_back(path);
        else remover.Apply({RemovalStep::Kind::Shortcut, path}, verdict);
        // This is how an install folder that nobody named is found: through the icon path in one
        // of our shortcuts. Two shortcuts may add the same folder; PlanWithoutRecord keeps it
        // once.
        if (!iconFolder.empty()) installFolders.push_back(iconFolder);
    }
    const std::vector<RemovalStep> steps = PlanWithoutRecord(programs, installFolders);
    std::vector<std::wstring> startMenuFolders;
    // Built just as PlanWithoutRecord builds them, so that its steps can be recognised by path.
    for (const std::wstring& folder : programs) startMenuFolders.push_back(folder + product::kFolder + L"\\");
    auto isStartMenuFolder = [&startMenuFolders](const std::wstring& path) {
        for (const std::wstring& folder : startMenuFolders)
            if (win::SameName(folder, path)) return true;
        return false;
    };
    // Runs parallel to `steps`, one entry for each, with false for icon files; the last loop pairs
    // the two by index.
    std::vector<bool> heldOnlyOurs;
    for (const RemovalStep& step : steps) {
        // What counts as ours depends on the folder: the two shortcuts in a Start menu folder, the
        // icon file in an install folder. An install folder holding the icon and a notes.txt gives
        // false and is kept.
        const std::vector<std::wstring> names =
            isStartMenuFolder(step.path) ? std::vector<std::wstring>{product::kSiteShortcut, product::kPortalShortcut}
                                         : std::vector<std::wstring>{product::kIconFile};
        heldOnlyOurs.push_back(step.kind == RemovalStep::Kind::Folder && PathRefusal(step.path) == Verdict::Remove &&
                               HoldsOnly(step.path, names));
    }
    // Already judged in the first loop, so the verdict is passed on as it was. The shortcuts go
    // before the steps, whose folders must be empty by their turn.
    for (const std::wstring& path : ours) remover.Apply({RemovalStep::Kind::Shortcut, path}, Verdict::Remove);
    for (size_t i = 0; i < steps.size(); ++i) remover.FoundStep(steps[i], heldOnlyOurs[i]);
}

// Temporary shortcuts an installation ended mid-write left behind, on the
// desktops and in the Start menu folders, before anything is judged there.
void SweepLeftovers() {
    for (win::FolderScope scope : kScopes) {
        const std::wstring desktop = win::GetShellFolder(win::SpecialFolder::Desktop, scope);
        const bool everyone = scope == win::FolderScope::AllUsers;
        win::Log(text::Concat(everyone ? L"所有用户的桌面：" : L"桌面：", desktop));
        if (!desktop.empty()) SweepLeftoverShortcuts(win::WithFinalBackslash(desktop));
    }
    for (win::FolderScope scope : kScopes) {
        const std::wstring programs = win::GetShellFolder(win::SpecialFolder::Programs, scope);
        if (programs.empty()) continue;
        // Under Programs only the product's own folder is swept, not Programs itself. A folder
        // that does not exist is passed over without a log line.
        const std::wstring folder = win::WithFinalBackslash(programs) + product::kFolderSlash;
        DWORD attributes = GetFileAttributesW(folder.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        win::Log(L"开始菜单文件夹：" + folder);
        SweepLeftoverShortcuts(folder);
    }
}

}  // namespace

Removal RemoveInstallation(const std::wstring& givenFolder, const ShellFolders& shellFolders) {
    Removal result;
    SweepLeftovers();
    const std::wstring windows = win::GetShellFolder(win::SpecialFolder::Windows);
    // An empty Windows folder stays empty instead of gaining a backslash: KeepOnlyInstallPlaces
    // takes the empty text to mean that there is nothing to compare with.
    const InstallPlaces places{windows.empty() ? windows : win::WithFinalBackslash(windows),
                               FoldersOfScopes(win::SpecialFolder::Desktop),
                               FoldersOfScopes(win::SpecialFolder::Programs)};
    for (RecordScope scope : kRecordScopes) {
        const std::wstring folder = CopyFolderFor(scope);
        RecordProblems problems;
        std::optional<InstallRecord> record = folder.empty() ? std::nullopt : ReadRecordFile(folder, &problems);
        if (!record) continue;
        // Narrows the record itself before it is stored, so the deletions now and the second look
        // at the folders later both work from the narrowed one.
        const std::vector<std::wstring> dropped = KeepOnlyInstallPlaces(*record, places);
        for (const std::wstring& path : dropped) win::Log(L"安装记录中的 " + path + L" 不是安装会建的位置，略过");
        // Lines the reader passed over and paths refused here are added up: 2 dropped lines, 1
        // unknown line and 3 refused paths are logged as 6.
        const long long passedOver =
            problems.droppedLines + problems.unknownLines + static_cast<long long>(dropped.size());
        win::Log(text::Concat(L"安装记录：", folder, product::kRecordFile, L"，略过 ", text::FromInt(passedOver), L" 行"));
        result.records.push_back(std::move(*record));
    }
    Remover remover(result, shellFolders);
    // A record counts even if nothing in it survived the narrowing; the search is for the case
    // where neither scope has one.
    if (!result.records.empty()) {
        RemoveByRecords(remover, result.records);
    } else {
        win::Log(L"没有安装记录，按名称查找");
        // The quick installation's folder, whose shortcuts may be gone
        // already, and the one given.
        std::vector<std::wstring> installFolders;
        if (!windows.empty()) installFolders.push_back(windows + product::kFolderSlash);
        // Must end in a backslash, or PlanWithoutRecord passes it over.
        if (!givenFolder.empty()) installFolders.push_back(givenFolder);
        RemoveBySearch(remover, std::move(installFolders));
    }
    return result;
}

// Looks without changing anything. Either sign is enough for a scope: the record file, whose
// content is not read, or an entry with a display name. The registry is asked only when the file
// is not found.
InstalledScopes FindInstalledScopes() {
    InstalledScopes found;
    for (RecordScope scope : kRecordScopes) {
        const std::wstring folder = CopyFolderFor(scope);
        // An unknown folder is given the value of a failed query, so the test below treats it as
        // no record.
        const DWORD record =
            folder.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW((folder + product::kRecordFile).c_str());
        const bool there = (record != INVALID_FILE_ATTRIBUTES && !(record & FILE_ATTRIBUTE_DIRECTORY)) ||
                           ReadUninstallEntryText(scope, L"DisplayName").has_value();
        (scope == RecordScope::AllUsers ? found.allUsers : found.currentUser) = there;
    }
    return found;
}

// S_FALSE means there was no entry: it is logged, but counts neither as removed nor as failed. It
// is a success code too, hence the comparison with S_OK itself.
void RemoveEntries(Removal& removal) {
    for (RecordScope scope : kRecordScopes) {
        HRESULT hr = DeleteUninstallEntry(scope);
        const bool everyone = scope == RecordScope::AllUsers;
        win::Log(text::Concat(L"删除“应用和功能”中的条目（", everyone ? L"所有用户" : L"当前用户",
                              L"）：", hr == S_OK ? L"已删除" : hr == S_FALSE ? L"没有条目" : win::HexResult(hr)));
        const std::wstring key = text::Concat(everyone ? L"HKLM\\" : L"HKCU\\", kUninstallKey);
        if (hr == S_OK) removal.removed.push_back({RemovedKind::Entry, key});
        if (FAILED(hr)) removal.failed.push_back(key);
    }
}

void RemoveCopiesAndRecords(Removal& removal, const ShellFolders& shellFolders) {
    for (RecordScope scope : kRecordScopes) {
        CopyRemoval gone = RemoveCopyAndRecord(scope);
        // The paths come back without a kind, so KindOfCopyItem tells it from the name. Scheduled
        // paths are kept apart, since they are still there until Windows starts again.
        for (const std::wstring& path : gone.removed) removal.removed.push_back({KindOfCopyItem(path), path});
        removal.scheduled.insert(removal.scheduled.end(), gone.scheduled.begin(), gone.scheduled.end());
    }
    // The first look logged why each folder stayed; the copy and the record
    // have gone since.
    Remover remover(removal, shellFolders, false);
    // Only folders get a second look, as one that held the copy or the record could not be empty
    // before. A folder already deleted is now absent and passes silently. After a search there are
    // no records, and the loop does nothing.
    for (const InstallRecord& record : removal.records)
        for (const RemovalStep& step : PlanFromRecord(record))
            if (step.kind == RemovalStep::Kind::Folder) remover.RecordedStep(step, record);
}

}  // namespace install
