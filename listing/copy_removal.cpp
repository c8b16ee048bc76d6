#include "listing/copy_removal.h"

#include <windows.h>

#include "listing/installer_copy.h"
#include "product/product.h"
#include "text/text.h"
#include "win/file_kind.h"
#include "win/handles.h"
#include "win/log.h"
#include "win/safe_file.h"
#include "win/system_info.h"

namespace install {
namespace {

enum class FileFate {
    Deleted,
    Missing,
    NotAFile,  // a folder, a link or what cannot be checked stands at the name: left alone
    Held,      // a plain file that cannot go now: held open, or a program runs from it
};

// Deletes the plain file at `path` through a handle whose final path is that
// path: never a folder, never a link's target (Wine follows Unix links
// whatever the flags). Another name of the file (a hard link) keeps it.
FileFate DeletePlainFile(const std::wstring& path, DWORD* error) {
    handles::UniqueFile file(CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                         FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file) {
        *error = GetLastError();
        if (*error == ERROR_FILE_NOT_FOUND || *error == ERROR_PATH_NOT_FOUND) return FileFate::Missing;
        // Held without sharing: what stands there, from its attributes.
        const DWORD attributes = GetFileAttributesW(path.c_str());
        const bool plain = attributes != INVALID_FILE_ATTRIBUTES &&
                           !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
        return plain ? FileFate::Held : FileFate::NotAFile;
    }
    const win::FileResult check = win::CheckHeldFile(file.get(), path);
    if (!check && check.refusal != win::FileRefusal::HardLinked) {
        *error = check.error;
        return FileFate::NotAFile;
    }
    FILE_DISPOSITION_INFO disposition = {TRUE};
    if (SetFileInformationByHandle(file.get(), FileDispositionInfo, &disposition, sizeof disposition))
        return FileFate::Deleted;
    *error = GetLastError();
    return FileFate::Held;
}

}  // namespace

CopyRemoval RemoveCopyAndRecord(RecordScope scope) {
    CopyRemoval result;
    const std::wstring folder = CopyFolderFor(scope);
    if (folder.empty()) return result;
    for (const wchar_t* name : {product::kInstallerCopy, product::kRecordFile}) {
        const std::wstring path = folder + name;
        DWORD error = ERROR_SUCCESS;
        switch (DeletePlainFile(path, &error)) {
            case FileFate::Missing: break;
            case FileFate::Deleted:
                win::Log(L"已删除 " + path);
                result.removed.push_back(path);
                break;
            case FileFate::NotAFile:
                win::Log(text::Concat(path, L"：是文件夹、链接或无法确认的文件，不跟随也不删除，错误 ", win::ErrorCode(error)));
                result.kept.push_back(path);
                break;
            case FileFate::Held:
                if (win::ScheduleDeletionAtReboot(path)) {
                    win::Log(text::Concat(path, L"：无法删除，错误 ", win::ErrorCode(error), L"，重启后删除"));
                    result.scheduled.push_back(path);
                } else {
                    const std::wstring why = win::LastErrorText();
                    win::Log(text::Concat(path, L"：无法删除，错误 ", win::ErrorCode(error), L"，也无法安排重启后删除，错误 ", why));
                    result.kept.push_back(path);
                }
                break;
        }
    }
    // Innermost first, so that each is empty once what it held has gone.
    for (const std::wstring& each : CopyFoldersOf(folder)) {
        if (!win::IsFolder(each)) continue;
        if (RemoveDirectoryW(each.c_str())) {
            win::Log(L"已删除 " + each);
            result.removed.push_back(each);
            continue;
        }
        // One that holds what nobody waits for stays; else it empties at the
        // next start, once what was scheduled before it has gone.
        if (result.scheduled.empty()) continue;
        if (win::ScheduleDeletionAtReboot(each)) {
            win::Log(each + L"：重启后删除");
            result.scheduled.push_back(each);
        } else {
            win::Log(each + L"：无法安排重启后删除，错误 " + win::LastErrorText());
            result.kept.push_back(each);
        }
    }
    return result;
}

}  // namespace install
