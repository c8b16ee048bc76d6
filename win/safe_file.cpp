#include "win/safe_file.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>
#include <vector>

#include "text/text.h"
#include "win/file_kind.h"
#include "win/error_text.h"
#include "win/file_names.h"

namespace win {
namespace {

constexpr int kTemporaryAttempts = 100;
constexpr int kFreshLogAttempts = 20;
// WriteFile counts in a DWORD while sizes here are size_t, so PendingFile::Write goes in pieces of
// at most 1,048,576 bytes.
constexpr DWORD kWriteChunk = 1 << 20;

// For checks that refuse a file although no system call failed; the caller picks the code that
// stands for the reason.
FileResult Refused(FileRefusal why, DWORD error) {
    FileResult result;
    result.refusal = why;
    result.error = error;
    return result;
}

// Read the error before anything else can change it.
FileResult LastError(FileRefusal why) { return Refused(why, GetLastError()); }

// Empty, with the last error set, when the system cannot name the file.
std::wstring FinalPathOf(HANDLE file) {
    std::wstring buffer(kMaxWrittenPath + 64, L'\0');
    DWORD length = GetFinalPathNameByHandleW(file, buffer.data(), static_cast<DWORD>(buffer.size()),
                                             FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    // On success the length leaves out the terminator; when the buffer is too small it is the size
    // needed, so a value at or past the buffer's size means no path was written.
    if (length == 0 || length >= buffer.size()) return {};
    buffer.resize(length);
    return buffer;
}

// `plain` with its folder in long form, as final paths name it: a folder
// given by its short name ("C:\ADMINI~1\") is no link. The "\\?\" form only
// where it is needed: Wine expands no short name in it.
std::wstring WithLongFolder(const std::wstring& plain) {
    std::wstring folder(FolderOf(plain));
    if (folder.size() >= MAX_PATH) folder = LongPathOf(folder);
    DWORD length = GetLongPathNameW(folder.c_str(), nullptr, 0);
    // Without a long form the path stays as given, and CheckHeldFile then accepts it only if it
    // already matches the final path.
    if (length == 0) return plain;
    std::wstring longFolder(length, L'\0');
    length = GetLongPathNameW(folder.c_str(), longFolder.data(), length);
    // The sizing call counts the terminator and the filling call does not: "C:\Program Files\"
    // gives 18, then 17. A second result that is not smaller means the folder's name grew between
    // the calls.
    if (length == 0 || length >= longFolder.size()) return plain;
    longFolder.resize(length);
    if (longFolder.back() != L'\\') longFolder += L'\\';
    return PlainFromFinalPath(longFolder) + std::wstring(NameOf(plain));
}

// The handle must have been opened with DELETE access. The mark belongs to the file behind the
// handle, so it holds even after a rename and can be lifted again until the handle closes.
bool SetDeleteOnClose(HANDLE file, bool remove) {
    FILE_DISPOSITION_INFO disposition = {static_cast<BOOLEAN>(remove)};
    return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
}

bool RenameByHandle(HANDLE file, const std::wstring& plainTarget) {
    const std::wstring target = NtPathOf(plainTarget);
    const size_t nameBytes = target.size() * sizeof(wchar_t);
    // FILE_RENAME_INFO already holds one character of FileName, so the zero-filled buffer also
    // leaves room for a terminator, which FileNameLength, counted in bytes, leaves out.
    std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + nameBytes);
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->ReplaceIfExists = TRUE;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(nameBytes);
    std::memcpy(rename->FileName, target.data(), nameBytes);
    return SetFileInformationByHandle(file, FileRenameInfo, rename, static_cast<DWORD>(buffer.size()));
}

// Opens the log at `plain`: the existing file (not followed through a link
// where Windows lets it be opened as itself), else a new one; or only a new
// one when `onlyNew`. Emptied once checked.
FileResult OpenLogAt(const std::wstring& plain, bool onlyNew, handles::UniqueFile* out, bool append = false) {
    const std::wstring path = LongPathOf(plain);
    // GENERIC_WRITE does not include reading attributes, which CheckHeldFile needs for the file's
    // information.
    constexpr DWORD kAccess = GENERIC_WRITE | FILE_READ_ATTRIBUTES | SYNCHRONIZE;
    handles::UniqueFile file;
    bool made = false;
    FileResult result = Refused(FileRefusal::OpenFailed, ERROR_FILE_EXISTS);
    // Existing first, so that a dangling link is never followed into making
    // its target; a name that appears between the two is looked at again.
    for (int round = 0; round < 2 && !file; ++round) {
        if (!onlyNew) {
            // Sharing only for reading lets others view the log but makes a second run's open
            // fail, which sends that run to a fresh name. A link at the name itself is opened as
            // the link, and CheckHeldFile refuses it by its reparse attribute.
            file.reset(CreateFileW(path.c_str(), kAccess, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
            if (file) break;
            DWORD error = GetLastError();
            if (error != ERROR_FILE_NOT_FOUND) return Refused(FileRefusal::OpenFailed, error);
        }
        // DELETE is asked for only here, since only a file made by this call may be removed again
        // when the check fails. CREATE_NEW fails on a name already in use instead of opening what
        // is there.
        file.reset(CreateFileW(path.c_str(), kAccess | DELETE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
        made = static_cast<bool>(file);
        if (file) break;
        result = LastError(FileRefusal::OpenFailed);
        if (onlyNew || (result.error != ERROR_FILE_EXISTS && result.error != ERROR_ALREADY_EXISTS)) return result;
    }
    if (!file) return result;
    FileResult check = CheckHeldFile(file.get(), plain);
    if (!check) {
        // A file just made is ours to take back; one that was there is left
        // exactly as it was.
        if (made) SetDeleteOnClose(file.get(), true);
        return check;
    }
    LARGE_INTEGER start = {};
    // Nothing has touched the contents up to here. Appending moves to the end and keeps the old
    // lines; otherwise the file is cut at offset 0.
    if (append) {
        if (!SetFilePointerEx(file.get(), start, nullptr, FILE_END)) return LastError(FileRefusal::WriteFailed);
    } else if (!SetFilePointerEx(file.get(), start, nullptr, FILE_BEGIN) || !SetEndOfFile(file.get())) {
        return LastError(FileRefusal::WriteFailed);
    }
    *out = std::move(file);
    return {};
}

// A fresh log beside `plain`, made new: a name that ends in no extension
// (such as a folder's, /LOG=C:\Logs) gets ".log", so that the log still
// opens as one.
bool OpenFreshLogBeside(const std::wstring& plain, OpenedLog* log) {
    const std::wstring folder(FolderOf(plain));
    std::wstring name(NameOf(plain));
    if (ExtensionOf(name).empty()) name += L".log";
    for (unsigned long attempt = 1; attempt <= kFreshLogAttempts; ++attempt) {
        std::wstring candidate = folder + FreshName(name, GetCurrentProcessId(), attempt);
        if (!PlainFilePath(candidate)) return false;  // too long for a fresh name
        FileResult result = OpenLogAt(candidate, true, &log->file);
        if (result) {
            log->path = candidate;
            return true;
        }
        if (result.refusal != FileRefusal::OpenFailed ||
            (result.error != ERROR_FILE_EXISTS && result.error != ERROR_ALREADY_EXISTS))
            return false;  // not a taken name: the folder itself refuses
    }
    return false;
}

// Renames the plain file at `from` (one name, no link, not a folder) to
// `to`, replacing what stands there (a link there is replaced, never
// followed), through the handle that was checked. A file that another run
// holds open is not moved: its sharing refuses the deletion access.
// ERROR_SUCCESS when moved, ERROR_FILE_NOT_FOUND when there was nothing,
// ERROR_BAD_FILE_TYPE when something other than a plain file stands there,
// else the error that kept it.
DWORD MovePlainFile(const std::wstring& from, const std::wstring& to) {
    handles::UniqueFile file(CreateFileW(LongPathOf(from).c_str(), DELETE | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                         FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file) {
        const DWORD error = GetLastError();
        return error == ERROR_PATH_NOT_FOUND ? ERROR_FILE_NOT_FOUND : error;
    }
    if (!CheckHeldFile(file.get(), from)) return ERROR_BAD_FILE_TYPE;
    return RenameByHandle(file.get(), to) ? ERROR_SUCCESS : GetLastError();
}

// Makes room at `plain` for a new run's log: the runs before move one name
// on, the oldest kept one is replaced. Only plain files move; whatever else
// stands at a name stays for the opener to refuse. ERROR_SUCCESS when the
// name is free for the new log (or holds what is no log); else the error
// that kept the last run's log there, which must then not be emptied.
DWORD MakeRoomForLog(const std::wstring& plain) {
    for (int n = kEarlierLogsKept - 1; n >= 1; --n) MovePlainFile(EarlierLogName(plain, n), EarlierLogName(plain, n + 1));
    const DWORD error = MovePlainFile(plain, EarlierLogName(plain, 1));
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_BAD_FILE_TYPE ? ERROR_SUCCESS : error;
}

// Opens a new run's log at `plain` once the last run's has moved aside.
FileResult OpenNewRunLog(const std::wstring& plain, handles::UniqueFile* out) {
    const DWORD kept = MakeRoomForLog(plain);
    if (kept != ERROR_SUCCESS) return Refused(FileRefusal::OpenFailed, kept);
    return OpenLogAt(plain, false, out);
}

}  // namespace

std::wstring EarlierLogName(const std::wstring& plain, int run) {
    const std::wstring folder(FolderOf(plain));
    const std::wstring_view name = NameOf(plain);
    const std::wstring_view extension = ExtensionOf(name);
    return text::Concat(folder, name.substr(0, name.size() - extension.size()), L".", text::FromInt(run), extension);
}

std::wstring DescribeFileResult(const FileResult& result) {
    std::wstring text;
    switch (result.refusal) {
        case FileRefusal::None: return L"成功";
        case FileRefusal::NotPlainPath: text = L"不是驱动器或共享文件夹上的文件路径"; break;
        case FileRefusal::OpenFailed: text = L"无法打开或创建文件"; break;
        case FileRefusal::NotDiskFile: text = L"该名称不是普通文件（文件夹或设备）"; break;
        case FileRefusal::Redirected: text = L"该名称经链接指向别处：" + result.foundPath; break;
        case FileRefusal::NotVerifiable: text = L"无法确认该名称指向的实际文件"; break;
        case FileRefusal::HardLinked: text = L"该文件另有名称（硬链接，共 " + text::FromInt(result.links) + L" 个）"; break;
        case FileRefusal::WriteFailed: text = L"写入失败"; break;
        case FileRefusal::RenameFailed: text = L"无法替换原有文件"; break;
    }
    return text + L"，错误 " + ErrorCodeText(result.error);
}

FileResult CheckHeldFile(HANDLE file, const std::wstring& plainPath) {
    if (GetFileType(file) != FILE_TYPE_DISK) return Refused(FileRefusal::NotDiskFile, ERROR_BAD_FILE_TYPE);
    BY_HANDLE_FILE_INFORMATION info = {};
    if (!GetFileInformationByHandle(file, &info)) return LastError(FileRefusal::OpenFailed);
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return Refused(FileRefusal::NotDiskFile, ERROR_BAD_FILE_TYPE);
    std::wstring finalPath = FinalPathOf(file);
    if (finalPath.empty()) return LastError(FileRefusal::NotVerifiable);
    std::wstring found = PlainFromFinalPath(finalPath);
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) || !SameName(found, WithLongFolder(plainPath))) {
        FileResult result = Refused(FileRefusal::Redirected, kErrorRedirected);
        result.foundPath = found;
        return result;
    }
    if (info.nNumberOfLinks != 1) {
        FileResult result = Refused(FileRefusal::HardLinked, ERROR_TOO_MANY_LINKS);
        result.links = info.nNumberOfLinks;
        return result;
    }
    return {};
}

FileResult PendingFile::Create(const std::wstring& finalPath) {
    Discard();
    std::optional<std::wstring> plain = PlainFilePath(finalPath);
    if (!plain) return Refused(FileRefusal::NotPlainPath, ERROR_BAD_PATHNAME);
    finalPath_ = WithLongFolder(*plain);
    const std::wstring folder(FolderOf(finalPath_));
    const std::wstring_view extension = ExtensionOf(NameOf(finalPath_));
    // Shared by every PendingFile in the process and raised atomically, so two of them never try
    // the same number, even on different threads.
    static LONG counter = 0;
    FileResult result = Refused(FileRefusal::OpenFailed, ERROR_FILE_EXISTS);
    for (int attempt = 0; attempt < kTemporaryAttempts && !file_; ++attempt) {
        std::wstring candidate =
            folder + TemporaryName(GetCurrentProcessId(), static_cast<unsigned long>(InterlockedIncrement(&counter)),
                                   extension);
        if (!PlainFilePath(candidate)) return Refused(FileRefusal::NotPlainPath, ERROR_BAD_PATHNAME);
        // No sharing keeps others from opening the file while it is written. DELETE access is
        // needed both for the deletion mark and for the rename in Commit.
        file_.reset(CreateFileW(LongPathOf(candidate).c_str(), GENERIC_WRITE | DELETE | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                                0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file_) {
            temporaryPath_ = candidate;
            break;
        }
        result = LastError(FileRefusal::OpenFailed);
        // A name someone else took (a file, a link, a folder): the next one.
        if (result.error != ERROR_FILE_EXISTS && result.error != ERROR_ALREADY_EXISTS &&
            result.error != ERROR_ACCESS_DENIED)
            return result;
    }
    if (!file_) return result;
    // Until Commit, the file goes with its handle, however the program ends.
    if (!SetDeleteOnClose(file_.get(), true)) return Fail(LastError(FileRefusal::OpenFailed));
    FileResult check = CheckHeldFile(file_.get(), temporaryPath_);
    return check ? check : Fail(check);
}

FileResult PendingFile::Write(const void* data, size_t size) {
    if (!file_) return Refused(FileRefusal::WriteFailed, ERROR_INVALID_HANDLE);
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        // 2,500,000 bytes go as 1,048,576, 1,048,576 and 402,848. The position moves by what was
        // really written, so a short write is continued.
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(size, kWriteChunk));
        DWORD written = 0;
        if (!WriteFile(file_.get(), bytes, chunk, &written, nullptr)) return Fail(LastError(FileRefusal::WriteFailed));
        // A write that succeeds with no bytes would otherwise repeat forever.
        if (written == 0) return Fail(Refused(FileRefusal::WriteFailed, ERROR_WRITE_FAULT));
        bytes += written;
        size -= written;
    }
    return {};
}

FileResult PendingFile::Commit() {
    if (!file_) return Refused(FileRefusal::WriteFailed, ERROR_INVALID_HANDLE);
    if (!FlushFileBuffers(file_.get())) return Fail(LastError(FileRefusal::WriteFailed));
    FileResult check = CheckHeldFile(file_.get(), temporaryPath_);
    if (!check) return Fail(check);
    // The mark must go before the handle closes, or the file would vanish from its final name.
    if (!SetDeleteOnClose(file_.get(), false)) return Fail(LastError(FileRefusal::RenameFailed));
    if (!RenameByHandle(file_.get(), finalPath_)) return Fail(LastError(FileRefusal::RenameFailed));
    // Where it went: a folder swapped for a link meanwhile would have taken
    // it elsewhere, and it is then taken back.
    FileResult landed = CheckHeldFile(file_.get(), finalPath_);
    if (!landed) return Fail(landed);
    // The file is unmarked now, so closing the handle keeps it, and a later Discard finds nothing
    // to delete.
    file_.reset();
    temporaryPath_.clear();
    return {};
}

void PendingFile::Discard() {
    // Marks again because Commit may already have lifted the mark; this must come before the
    // handle closes.
    if (file_) SetDeleteOnClose(file_.get(), true);
    file_.reset();
    temporaryPath_.clear();
}

// The result, with its error code, is built before this runs, so the calls in Discard cannot
// overwrite it.
FileResult PendingFile::Fail(FileResult result) {
    Discard();
    return result;
}

FileResult WriteWholeFile(const std::wstring& path, const void* data, size_t size) {
    PendingFile file;
    FileResult result = file.Create(path);
    // Each step runs only if the one before succeeded. With a size of 0, Write does nothing and
    // Commit puts an empty file in place.
    if (result) result = file.Write(data, size);
    if (result) result = file.Commit();
    return result;
}

bool ScheduleDeletionAtReboot(const std::wstring& path) {
    return MoveFileExW(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) != FALSE;
}

OpenedLog OpenLogFile(const std::wstring& path, const std::wstring& fallbackPath, bool append) {
    OpenedLog log;
    std::optional<std::wstring> asked = PlainFilePath(path);
    log.asked = !asked    ? Refused(FileRefusal::NotPlainPath, ERROR_BAD_PATHNAME)
                : append ? OpenLogAt(*asked, false, &log.file, true)
                         : OpenNewRunLog(*asked, &log.file);
    if (log.file) {
        log.path = *asked;
        return log;
    }
    if (asked && OpenFreshLogBeside(*asked, &log)) return log;
    std::optional<std::wstring> fallback = PlainFilePath(fallbackPath);
    if (!fallback) return log;
    if (!(asked && SameName(*asked, *fallback)) && OpenNewRunLog(*fallback, &log.file)) {
        log.path = *fallback;
        return log;
    }
    OpenFreshLogBeside(*fallback, &log);
    return log;
}

}  // namespace win
