// Files that the elevated program writes into folders other users can write
// (a custom install folder, the public desktop, the temporary folder of
// LocalSystem). Whoever can write there can plant a link at the name, and an
// administrator's write through it would land on the link's target. So no
// byte is written before the handle it goes through is checked: its final
// path is the path asked for and the file has one name. And a file is
// written whole or not at all: under a temporary name beside the final one,
// then renamed over it through the same handle, which replaces a link at
// the final name rather than following it.
#pragma once

#include <windows.h>

#include <string>

#include "win/handles.h"

namespace win {

// Why a file was not written.
enum class FileRefusal {
    None,          // written
    NotPlainPath,  // not a file on a drive or a share (a device, a relative or malformed path)
    OpenFailed,    // the temporary file, or the log, could not be opened or made
    NotDiskFile,   // the name leads to a folder, a device or a pipe
    Redirected,    // the name leads elsewhere: a symbolic link, a junction or a mount point
    NotVerifiable, // the system cannot say where the name leads (Wine, past MAX_PATH)
    HardLinked,    // the file has other names, which a write would change too
    WriteFailed,   // a write, the flush or the truncation failed (a full disk)
    RenameFailed,  // the finished file could not take the final name (held open, a folder there)
};

// Stands in for GetLastError where a check, not a call, refused the file:
// ERROR_STOPPED_ON_SYMLINK, "the create operation stopped after reaching a
// symbolic link" (the SDK headers here lack the name).
constexpr DWORD kErrorRedirected = 681;

// What became of a file. `error` is the Win32 error read right after the
// call that failed, or the code that stands for a check: ERROR_BAD_PATHNAME,
// ERROR_BAD_FILE_TYPE, kErrorRedirected, ERROR_TOO_MANY_LINKS.
struct FileResult {
    FileRefusal refusal = FileRefusal::None;
    DWORD error = ERROR_SUCCESS;
    std::wstring foundPath;  // Redirected: the path the name led to
    DWORD links = 0;         // HardLinked: the file's number of names
    explicit operator bool() const { return refusal == FileRefusal::None; }
};

// One line for the log, in the program's language: what was refused and why,
// with the error code and, for a link, where it led.
std::wstring DescribeFileResult(const FileResult& result);

// Checks a file held open before anything is written through it: a disk
// file, no reparse point, its final path the plain path `plainPath` (its
// folder in long form, compared without case as Windows compares names),
// and one name.
FileResult CheckHeldFile(HANDLE file, const std::wstring& plainPath);

// A file being written under the temporary name "~HelanSetup-<pid>-<n><ext>"
// beside its final name. It is made new (never an existing file, never
// through a link), held open without sharing, and marked for deletion until
// Commit: should the program be ended before then, Windows deletes it.
class PendingFile {
public:
    PendingFile() = default;
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    ~PendingFile() { Discard(); }

    // Makes the temporary file for `finalPath` and checks it.
    FileResult Create(const std::wstring& finalPath);
    // Appends `size` bytes.
    FileResult Write(const void* data, size_t size);
    // Flushes the file to the disk, checks it again and renames it over the
    // final name; checks where it then is. On any failure the file is
    // deleted.
    FileResult Commit();
    // Deletes the temporary file, if there is one.
    void Discard();

    const std::wstring& temporaryPath() const { return temporaryPath_; }

private:
    FileResult Fail(FileResult result);

    handles::UniqueFile file_;
    std::wstring finalPath_;      // plain, its folder in long form
    std::wstring temporaryPath_;  // the same folder
};

// Writes `size` bytes to `path` whole or not at all, through PendingFile.
// Nothing at `path` changes unless the whole file took its place; nothing
// else changes at all.
FileResult WriteWholeFile(const std::wstring& path, const void* data, size_t size);

// Deletes `path` at the next start of Windows: a file, or a folder that is
// empty by then. Calls are carried out in their order, and whatever stands
// at the name then goes: only for names in folders that only administrators
// can change. Needs administrator rights.
bool ScheduleDeletionAtReboot(const std::wstring& path);

// The log, which is written a line at a time while the program runs.
struct OpenedLog {
    handles::UniqueFile file;  // empty when no log could be opened anywhere
    std::wstring path;         // the file `file` writes, as a plain path
    FileResult asked;          // what became of the path asked for (None when it is `path`)
};

// How many earlier runs' logs are kept beside a log: "HelanSetup.1.log"
// (the run before) to "HelanSetup.4.log".
constexpr int kEarlierLogsKept = 4;

// The name of the log `run` runs back beside `plain`: "C:\T\HelanSetup.log", 1
// gives "C:\T\HelanSetup.1.log"; a name without an extension gets ".1".
std::wstring EarlierLogName(const std::wstring& plain, int run);

// Opens a log: `path` itself when it can be checked. The last runs' logs
// there move aside first (EarlierLogName; only plain files, by their checked
// handles, and the oldest kept one goes): a run never empties the log of
// the run before it. An existing file that is no plain file (a link, a
// hard link) is refused, never followed; one that cannot move (held open
// by another run) stays as it is and the log goes beside it; else a
// fresh name beside it ("HelanSetup-<pid>.log"), so that a log held by
// another run or refused is never lost; else `fallbackPath` (the default
// log) and fresh names beside it. Others may read the log while it is open.
// With `append`, a checked existing file at `path` keeps its lines and the
// new ones go after them.
OpenedLog OpenLogFile(const std::wstring& path, const std::wstring& fallbackPath, bool append = false);

}  // namespace win
