// Removal's decisions, apart from its effects: which shortcuts, icon files
// and folders are ours to delete, from facts the caller has read (what the
// shell read back from a shortcut, whether an icon file holds the product
// icon's bytes, whether a folder is empty or is a shell folder). Portable:
// no Windows calls, tested with tables of cases.
//
// With a record, removal deletes what the record names and nothing else:
// a shortcut only while it reads back with the recorded target and
// arguments, a folder only when an installation made it and it is empty.
// Without one (an installation by an earlier version) it looks where
// installations put things and is stricter still: a shortcut is ours only
// when it opens our site or portal and its icon file holds the product icon,
// and a folder goes only when it held nothing but our things.
//
// Whatever the record says, a drive root, a network or device path, a
// malformed path and a shell folder are never touched: PathRefusal decides
// the first ones from the text before anything opens the path.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "listing/install_record.h"

namespace install {

// What stands at a path, as the caller found it without following a link.
enum class Presence {
    Missing,
    File,
    Folder,
    Link,        // a reparse point, or a name the system resolves elsewhere: never followed, never deleted
    Unreadable,  // there, but could not be read: neither ours nor someone else's for certain
};

enum class Verdict {
    Remove,
    Absent,            // nothing there: nothing to do
    NotOurs,           // someone else's, or changed since: stays
    NotEmpty,          // a folder that holds something: stays
    DriveRoot,         // never
    NetworkOrDevice,   // never, and never opened
    ShellFolder,       // a folder of the system or the shell, empty or not: never
    Malformed,         // a path this program never writes: never opened
    Link,              // never followed, never deleted
    Unreadable,        // stays, and removal reports it as not removed
};

// Why `path` must not even be opened: Verdict::Remove when it may be
// (an absolute path below a drive root), else DriveRoot, NetworkOrDevice
// or Malformed.
Verdict PathRefusal(std::wstring_view path);

// Our two addresses, as the installation writes them into the shortcuts.
struct OurAddresses {
    std::wstring site;
    std::wstring portal;
};

// A shortcut as the shell read it back.
struct ShortcutReading {
    Presence presence = Presence::Missing;
    bool loaded = false;            // the shell loaded it as a shortcut
    bool targetIsRecorded = false;  // its target names the recorded one (compared by the caller, as Windows compares)
    std::wstring arguments;         // exactly as read back
    std::wstring iconFile;          // the file its icon location names, without ",index"
    bool iconIsProductIcon = false; // that file holds the product icon's bytes (read only where MayReadIcon allows)
};

// A recorded shortcut: ours while it reads back with its target and arguments.
Verdict JudgeRecordedShortcut(const RecordedShortcut& recorded, const ShortcutReading& reading);

// A shortcut found by name, with no record: ours only when it opens the
// address its name stands for and its icon file holds the product icon.
Verdict JudgeFoundShortcut(std::wstring_view path, const ShortcutReading& reading, const OurAddresses& addresses);

// Whether an icon file a shortcut names may be opened to compare its bytes:
// only a local file named like ours. A shortcut is anyone's file, and its
// icon location may name a server or a device.
bool MayReadIcon(std::wstring_view iconFile);

// An icon file, recorded or found in an install folder: ours when it is a
// plain file holding the product icon's bytes.
struct IconReading {
    Presence presence = Presence::Missing;
    bool holdsProductIcon = false;
};
Verdict JudgeIconFile(std::wstring_view path, const IconReading& reading);

struct FolderReading {
    Presence presence = Presence::Missing;
    bool empty = false;        // now, after our files in it went
    bool shellFolder = false;  // the same folder as a known folder of any profile, whatever the spelling
    // Without a record: before removal it held our things and nothing else.
    bool heldOnlyOurs = false;
    // Its identity now, as the record keeps one (MadeByInstallation); ""
    // when it cannot be read.
    std::wstring identity;
};

// A folder: with a record, removable when `recordedAsCreated` (the record
// proves the installation made it: MadeByInstallation); without one,
// when it held only our things. Either way only when empty now, and never a
// shell folder, a link, a root, a network or device path.
Verdict JudgeFolder(std::wstring_view path, bool haveRecord, bool recordedAsCreated, const FolderReading& reading);

// Where this machine's installations put things, as removal finds them
// now: what a record line may name.
struct InstallPlaces {
    std::wstring windowsFolder;                 // ending in "\"
    std::vector<std::wstring> desktops;         // each ending in "\"
    std::vector<std::wstring> programsFolders;  // each a Start menu's programs folder, ending in "\"
};

// The record with every line dropped that names what no installation
// could have made, whoever wrote the file; the dropped paths, for the log:
// - inside the Windows folder (and for the Windows folder itself), no
//   shortcut or folder but the product's folder and what lies in it;
// - a shortcut only on a desktop or in the product's folder of a Start
//   menu;
// - a folder only when it is, or holds, a place the record names: its
//   install folder, the folder of a recorded icon (an earlier
//   installation's), the product's Start-menu folder, or a folder in the
//   product's folder (the copy's).
// Known folders of Windows or a profile stay whatever the record says:
// JudgeFolder refuses them by the file system's identity.
std::vector<std::wstring> KeepOnlyInstallPlaces(InstallRecord& record, const InstallPlaces& places);

// One step of a removal, in the order the steps must run.
struct RemovalStep {
    enum class Kind { Shortcut, IconFile, Folder };
    Kind kind;
    std::wstring path;
    bool operator==(const RemovalStep& o) const { return kind == o.kind && path == o.path; }
};

// The record's things in the order that empties folders before they are
// looked at: shortcuts, icon files, then the folders, deepest first (each
// after everything inside it). The copy of the program and the record go
// after the program has ended; the folder steps then run once more, for the
// folders that held them.
std::vector<RemovalStep> PlanFromRecord(const InstallRecord& record);


// Without a record: the shortcuts to look at, by name, on each desktop
// (folders ending in "\") and in the product's folder of each Start menu's
// programs folder.
std::vector<std::wstring> ShortcutsToLookFor(const std::vector<std::wstring>& desktops,
                                             const std::vector<std::wstring>& programsFolders);

// Without a record, once the shortcuts are judged: the icon file of each
// install folder (the quick installation's, one given on the command line,
// and the folders of the icon files our shortcuts named), then the
// product's Start-menu folders and the install folders, deepest first. A
// folder that may not be opened is left out; each one comes once.
std::vector<RemovalStep> PlanWithoutRecord(const std::vector<std::wstring>& programsFolders,
                                           const std::vector<std::wstring>& installFolders);

// What a removal took away, by kind.
enum class RemovedKind { Shortcut, IconFile, Folder, Entry, InstallerCopy, Record };
struct RemovedItem {
    RemovedKind kind;
    std::wstring path;
};

// The kind of a file or folder that the removal of the program's copy and
// record took away ("...\HelanSetup.exe", "...\HelanSetup-record.txt", or
// one of the folders that held them).
RemovedKind KindOfCopyItem(std::wstring_view path);

// The one count of a removal, which both its message and its log give:
// "已删除 5 项：快捷方式 2 个、图标文件 1 个、文件夹 1 个、“应用和功能”中的条目 1 个。",
// by kind in this order, kinds with none left out; "没有找到需要删除的内容。"
// when nothing was removed and nothing failed.
std::wstring RemovedCountText(const std::vector<RemovedItem>& removed, size_t failed);

// The question before a removal, naming what is installed: the current
// user's installation, every user's, or both; with neither found (an
// installation by an earlier version, or none), what the search by name
// looks at.
std::wstring RemovalQuestion(bool currentUserInstalled, bool allUsersInstalled);

}  // namespace install
