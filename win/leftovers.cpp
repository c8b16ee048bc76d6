#include "win/leftovers.h"

#include <optional>

#include "product/product.h"
#include "win/file_names.h"
#include "win/handles.h"
#include "win/safe_file.h"
#include "win/shortcut_file.h"

namespace win {
namespace {

constexpr wchar_t kShortcutExtension[] = L".lnk";

// Whether the copy that made a file at `made` may still be running as
// process `pid`. An id is reused once its process has ended: a process
// started after the file was made cannot have made it. Where the process
// cannot be asked, it may be ours.
bool MakerMayRun(unsigned long pid, const FILETIME& made) {
    if (pid == GetCurrentProcessId()) return true;
    handles::UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, pid));
    if (!process) return GetLastError() != ERROR_INVALID_PARAMETER;  // no such process
    if (WaitForSingleObject(process.get(), 0) == WAIT_OBJECT_0) return false;
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(process.get(), &created, &exited, &kernel, &user)) return true;
    return CompareFileTime(&created, &made) <= 0;
}

bool ReadAll(HANDLE file, std::string* bytes) {
    LARGE_INTEGER size = {};
    if (!GetFileSizeEx(file, &size) || size.QuadPart < 0 || size.QuadPart > static_cast<LONGLONG>(kMaxShortcutBytes))
        return false;
    bytes->assign(static_cast<size_t>(size.QuadPart), '\0');
    size_t done = 0;
    while (done < bytes->size()) {
        DWORD read = 0;
        if (!ReadFile(file, bytes->data() + done, static_cast<DWORD>(bytes->size() - done), &read, nullptr) || read == 0)
            return false;
        done += read;
    }
    return true;
}

// The fate of one file of our temporary name, found with `found`.
Leftover Sweep(const std::wstring& path, const WIN32_FIND_DATAW& found, const IsOurShortcut& isOurs) {
    Leftover leftover;
    leftover.path = path;
    std::optional<unsigned long> pid = TemporaryNamePid(found.cFileName, kShortcutExtension);
    if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) {
        leftover.fate = LeftoverFate::Refused;
        return leftover;
    }
    if (!pid || MakerMayRun(*pid, found.ftCreationTime)) {
        leftover.fate = LeftoverFate::Running;
        return leftover;
    }
    // No sharing: a writer that still holds it keeps it, and nobody can
    // open it while it is read and deleted.
    handles::UniqueFile file(CreateFileW(LongPathOf(path).c_str(), GENERIC_READ | DELETE | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                                         0, nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file) {
        leftover.error = GetLastError();
        leftover.fate = leftover.error == ERROR_SHARING_VIOLATION ? LeftoverFate::Held : LeftoverFate::Failed;
        return leftover;
    }
    // Deleting through a handle opened across a link would delete the
    // link's target (Wine follows Unix links whatever the flags).
    if (FileResult check = CheckHeldFile(file.get(), path); !check) {
        leftover.error = check.error;
        leftover.fate = LeftoverFate::Refused;
        return leftover;
    }
    std::string bytes;
    if (!ReadAll(file.get(), &bytes) || !isOurs(bytes)) {
        leftover.fate = LeftoverFate::NotOurs;
        return leftover;
    }
    FILE_DISPOSITION_INFO disposition = {TRUE};
    if (!SetFileInformationByHandle(file.get(), FileDispositionInfo, &disposition, sizeof disposition)) {
        leftover.error = GetLastError();
        leftover.fate = LeftoverFate::Failed;
        return leftover;
    }
    leftover.fate = LeftoverFate::Deleted;
    return leftover;
}

}  // namespace

std::vector<Leftover> RemoveLeftoverShortcuts(const std::wstring& folder, const IsOurShortcut& isOurs) {
    std::vector<Leftover> found;
    std::wstring base = folder;
    if (!base.empty() && base.back() != L'\\' && base.back() != L'/') base += L'\\';
    // A plain folder: a name in it passes.
    std::optional<std::wstring> inFolder = PlainFilePath(base + L"x");
    if (!inFolder || !isOurs) return found;
    const std::wstring plainFolder(FolderOf(*inFolder));
    const std::wstring pattern = LongPathOf(plainFolder) + product::kTemporaryPrefix + L"*" + kShortcutExtension;
    WIN32_FIND_DATAW data;
    handles::UniqueFind find(FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0));
    if (!find) return found;
    do {
        // The pattern also matches short names and longer extensions.
        if (!TemporaryNamePid(data.cFileName, kShortcutExtension)) continue;
        std::wstring path = plainFolder + data.cFileName;
        if (!PlainFilePath(path)) continue;
        found.push_back(Sweep(path, data, isOurs));
    } while (FindNextFileW(find.get(), &data));
    return found;
}

}  // namespace win
