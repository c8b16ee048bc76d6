// The record of what installations made, so that removal takes exactly that
// and nothing else: the folders they created (never those that were there),
// the icon files, each shortcut with the target and arguments it was written
// with, the scope, and the copy of the program that removes it all.
//
// It is a small UTF-16 text file (with a byte-order mark, so Notepad shows
// it) kept beside that copy, in a folder only administrators can change:
// removal runs elevated and must not take orders from a file that any
// program of the user could rewrite, as values under HKCU could be.
//
//   HelanSetupRecord=1
//   Scope=CurrentUser                      (or AllUsers)
//   InstallFolder=D:\Apps\禾岚物流网\      (folders end in "\")
//   Folder=D:\Apps\                        (one line per folder created, outermost first)
//   Folder=D:\Apps\禾岚物流网\              (made inside the one above)
//   Made=D:\Apps\<tab>1A2B3C4D-456EF      (the identity a created folder had, read once it was made)
//   Icon=D:\Apps\禾岚物流网\禾岚物流网.ico
//   Shortcut=<path>\t<target>\t<arguments> (tab-separated: no path holds a tab)
//   Copy=C:\Windows\禾岚物流网\Uninstall\AllUsers\HelanSetup.exe
//   End
//
// A record that lacks its first or last line (cut short, or not a record at
// all) is no record. A line that names no place this program could have
// made (another file name, a network, device or relative path, a drive
// root) is dropped; a line of an unknown key is passed over, for later
// versions. Portable: no Windows calls.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace install {

enum class RecordScope { CurrentUser, AllUsers };

struct RecordedShortcut {
    std::wstring path;       // the .lnk file
    std::wstring target;     // the browser it starts
    std::wstring arguments;  // the address it opens
};

// A folder the installation made, with the identity the file system gave
// it then (volume serial and file index, as win/file_identity.h writes
// them): a folder of that path now, but another one, was not made by it.
struct MadeFolder {
    std::wstring path;      // ending in "\"
    std::wstring identity;  // "<volume>-<index>", hexadecimal, upper case
    bool operator==(const MadeFolder& o) const { return path == o.path && identity == o.identity; }
};

struct InstallRecord {
    RecordScope scope = RecordScope::CurrentUser;
    std::wstring installFolder;                // the latest installation's, ending in "\"
    std::vector<std::wstring> createdFolders;  // each ending in "\", in the order they were made
    std::vector<MadeFolder> madeFolders;       // the identity of each of them, where it could be read
    std::vector<std::wstring> iconFiles;
    std::vector<RecordedShortcut> shortcuts;
    std::wstring installerCopy;

    bool operator==(const InstallRecord& other) const;
};

// What a parse passed over, for the log.
struct RecordProblems {
    int droppedLines = 0;  // a known key whose value this program could not have written
    int unknownLines = 0;  // a key of a later version, or no key at all
};

// The record as text, CRLF line ends. Values that would not parse back
// (see ParseRecord) are left out, so what is written is what is read.
std::wstring RecordText(const InstallRecord& record);

// The record a text holds; nothing when it is not a whole record.
std::optional<InstallRecord> ParseRecord(std::wstring_view text, RecordProblems* problems = nullptr);

// A later installation added to the record of the earlier ones: folders,
// icons and shortcuts are kept from both (a shortcut written again takes its
// latest target and arguments), all-users wins over the current user, and
// the latest install folder and copy are kept.
InstallRecord MergeRecords(const InstallRecord& earlier, const InstallRecord& latest);

// Whether removal may take `folder` as one an installation made: the
// record lists it as created and gives the identity it had then, and that
// is its identity now (`identityNow`, "" when it cannot be read). A folder
// that stood there before, or was made again by someone else since, or
// that a line merely names (an old or a tampered record, which gives no
// identity or another one), is not.
bool MadeByInstallation(const InstallRecord& record, std::wstring_view folder, std::wstring_view identityNow);

// The folders the program's copy lives in, innermost first, from its own
// ("<Windows>\禾岚物流网\Uninstall\<owner>\", see CopyFolderFor): that
// one, the Uninstall folder and the product's folder, each ending in "\".
// They go with the copy whatever a record says; nothing for a folder of
// another shape.
std::vector<std::wstring> CopyFoldersOf(std::wstring_view copyFolder);

// The file's bytes: UTF-16LE with a byte-order mark.
std::string RecordFileBytes(std::wstring_view text);

// The text of a record file; nothing for a file without the byte-order
// mark, with an odd number of bytes, or larger than kMaxRecordBytes.
std::optional<std::wstring> RecordFileText(std::string_view bytes);

inline constexpr size_t kMaxRecordBytes = 1 << 20;

}  // namespace install
