/*
 * Places the removal program and the installation record in a folder under Windows, and reads both
 * files and access lists back. Placing runs in a fixed order: name the folder for the scope,
 * create it, judge it and its parents, write the program, then judge the written file. Both kinds
 * of file go through one write-and-commit routine, which gets a target that is in use out of the
 * way and tries once more. Access lists are first turned into plain facts, and the verdict on them
 * comes from the judging functions, so this code does the Windows calls and acts on the answer.
 */
#include "listing/installer_copy.h"

#include <aclapi.h>
#include <sddl.h>

#include "win/folders.h"
#include "product/paths.h"
#include "product/product.h"
#include "win/file_identity.h"
#include "text/text.h"
#include "win/file_kind.h"
#include "win/handles.h"
#include "win/log.h"
#include "win/safe_file.h"

namespace install {
namespace {

constexpr DWORD kChunk = 1 << 16;

// Frees memory that Windows allocated with LocalAlloc on each way out of a scope. A copy of this
// object would free the same block twice, so keep it a plain local.
struct LocalFreeOwner {
    void* memory;
    ~LocalFreeOwner() { LocalFree(memory); }
};

std::wstring SidText(PSID sid) {
    LPWSTR text = nullptr;
    if (!sid || !ConvertSidToStringSidW(sid, &text)) return {};
    LocalFreeOwner owner{text};
    return text;
}

std::wstring CurrentUserSid() {
    handles::UniqueHandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.put())) return {};
    // The token call writes the TOKEN_USER and the SID it points to into this one buffer, hence
    // the extra room. The SID must become text before the buffer goes out of scope.
    alignas(TOKEN_USER) BYTE buffer[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
    DWORD size = 0;
    if (!GetTokenInformation(token.get(), TokenUser, buffer, sizeof buffer, &size)) return {};
    return SidText(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid);
}

std::wstring SystemWindowsFolder() {
    wchar_t windows[MAX_PATH];
    UINT length = GetSystemWindowsDirectoryW(windows, MAX_PATH);
    // A length of MAX_PATH or more is the size needed, not a path written, so it counts as failure
    // just as 0 does.
    return length > 0 && length < MAX_PATH ? std::wstring(windows, length) : std::wstring();
}

// A path as the security functions take it: a root keeps its "\".
AceFact FactOf(const ACE_HEADER* header) {
    AceFact fact;
    // Such an entry does not apply to this object, only to what is created inside it, so the fact
    // keeps the difference for the judge.
    fact.inheritOnly = (header->AceFlags & INHERIT_ONLY_ACE) != 0;
    switch (header->AceType) {
        case ACCESS_ALLOWED_ACE_TYPE:
        case ACCESS_DENIED_ACE_TYPE: {
            // Plain allowing and denying entries share one layout, so a single cast reads both.
            auto* ace = reinterpret_cast<const ACCESS_ALLOWED_ACE*>(header);
            fact.type = header->AceType == ACCESS_ALLOWED_ACE_TYPE ? AceFact::Type::Allow : AceFact::Type::Deny;
            fact.mask = ace->Mask;
            fact.sid = SidText(const_cast<DWORD*>(&ace->SidStart));
            return fact;
        }
        case ACCESS_DENIED_OBJECT_ACE_TYPE:
        case ACCESS_DENIED_CALLBACK_ACE_TYPE:
        case ACCESS_DENIED_CALLBACK_OBJECT_ACE_TYPE:
            fact.type = AceFact::Type::Deny;
            return fact;
        default:
            // An allowing entry of a layout not read here: it may let anyone
            // do anything, as far as this check knows.
            fact.type = AceFact::Type::OtherAllow;
            fact.mask = 0xFFFFFFFF;
            fact.sid = L"(unread)";
            return fact;
    }
}

// Judges `folder` and every folder above it against `trusted`.
TrustCheck JudgeAlong(const std::wstring& folder, const std::vector<std::wstring>& trusted) {
    // The folder itself and the ones above it are judged by different rules. The walk stops at the
    // first refusal, so the returned path names the folder that decided. A path of three
    // characters, such as C:\, is still judged and then ends the walk.
    TrustCheck check{JudgeObject(ReadSecurityFacts(folder), trusted), folder};
    for (std::wstring above = std::wstring(paths::FolderOf(paths::WithoutFinalBackslash(folder)));
         check.judgement.verdict == TrustVerdict::AdminOnly && !above.empty();
         above = above.size() > 3 ? std::wstring(paths::FolderOf(paths::WithoutFinalBackslash(above))) : std::wstring())
        check = {JudgeAncestor(ReadSecurityFacts(above), trusted), above};
    return check;
}

std::vector<std::wstring> Trusted() { return TrustedPrincipals(ReadSecurityFacts(SystemWindowsFolder())); }

HRESULT LastError() { return HRESULT_FROM_WIN32(GetLastError()); }

// A refusal of the checked writer as an HRESULT, for the callers here.
HRESULT FromFileResult(const win::FileResult& result) {
    // A refusal may carry no Windows error. Converting 0 would give S_OK and report the failed
    // write as a success, so a write fault stands in.
    return HRESULT_FROM_WIN32(result.error != ERROR_SUCCESS ? result.error : ERROR_WRITE_FAULT);
}

using Sink = win::PendingFile;

// Streams `source` into `out`.
HRESULT CopyBytes(const std::wstring& source, Sink& out) {
    // Sharing leaves out writing, so nobody can open the source for writing while its bytes are
    // being copied.
    handles::UniqueFile in(CreateFileW(source.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                       OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!in) return LastError();
    std::vector<BYTE> buffer(kChunk);
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(in.get(), buffer.data(), kChunk, &read, nullptr)) return LastError();
        if (read == 0) return S_OK;
        if (win::FileResult written = out.Write(buffer.data(), read); !written) return FromFileResult(written);
    }
}

// A plain file at `target` that the checked writer could not replace,
// because it runs (the copy that a removal started from): renamed aside, to
// go at the next start of Windows. Never a folder or a link.
bool PutAside(const std::wstring& target) {
    const DWORD attributes = GetFileAttributesW(target.c_str());
    // The attributes are those of the name itself, so a link is recognised here and not followed.
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
        return false;
    const std::wstring aside = target + L"." + text::FromInt(GetTickCount()) + L".old";
    // Without the replace flag the move fails if the new name is taken, so no other file is
    // overwritten.
    if (!MoveFileExW(target.c_str(), aside.c_str(), 0)) return false;
    // Windows lets a running program's file be renamed but not deleted, so the deletion is left to
    // the restart when it fails now.
    if (!DeleteFileW(aside.c_str())) win::ScheduleDeletionAtReboot(aside);
    return true;
}

// Writes `target` whole or not at all, through the checked writer (a new
// temporary file beside it, never through a link at any name, gone if the
// program is ended first), from `fill`.
template <typename Fill>
HRESULT WriteWhole(const std::wstring& target, Fill fill) {
    // At most two rounds: only a rename refused because the target is in use, and a target then
    // moved aside, earns the second. Each round starts a new file and calls fill again, so fill
    // must be able to produce its content from the start twice.
    for (int attempt = 0;; ++attempt) {
        Sink file;
        if (win::FileResult made = file.Create(target); !made) return FromFileResult(made);
        if (HRESULT hr = fill(file); FAILED(hr)) return hr;
        const win::FileResult committed = file.Commit();
        if (committed) return S_OK;
        const bool inUse = committed.refusal == win::FileRefusal::RenameFailed &&
                           (committed.error == ERROR_ACCESS_DENIED || committed.error == ERROR_SHARING_VIOLATION);
        if (attempt > 0 || !inUse || !PutAside(target)) return FromFileResult(committed);
    }
}

}  // namespace

std::wstring CopyFolderFor(RecordScope scope) {
    const std::wstring windows = SystemWindowsFolder();
    const std::wstring owner = scope == RecordScope::AllUsers ? std::wstring(L"AllUsers") : CurrentUserSid();
    // Callers take an empty result as failure, so a path with a missing part is never built.
    if (windows.empty() || owner.empty()) return {};
    return windows + L"\\" + product::kFolder + L"\\Uninstall\\" + owner + L"\\";
}

SecurityFacts ReadSecurityFacts(const std::wstring& path) {
    SecurityFacts facts;
    const paths::PathKind kind = paths::ClassifyPath(path);
    if (kind != paths::PathKind::Local && kind != paths::PathKind::DriveRoot) return facts;
    PSID owner = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(paths::WithoutFinalBackslash(path).c_str(), SE_FILE_OBJECT,
                              OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner, nullptr, &dacl, nullptr,
                              &descriptor) != ERROR_SUCCESS)
        return facts;
    // The owner and the access list point into this descriptor, so it has to live until the last
    // entry has been read.
    LocalFreeOwner descriptorOwner{descriptor};
    facts.read = true;
    facts.owner = SidText(owner);
    // A missing list grants everyone full access, while an empty one grants nobody any. Both give
    // no entries, so this flag tells them apart.
    facts.hasDacl = dacl != nullptr;
    for (DWORD i = 0; dacl && i < dacl->AceCount; ++i) {
        void* ace = nullptr;
        if (!GetAce(dacl, i, &ace)) return SecurityFacts{};  // an access list not read whole is not read
        facts.aces.push_back(FactOf(static_cast<const ACE_HEADER*>(ace)));
    }
    return facts;
}

TrustCheck CheckAdminOnly(const std::wstring& folder) {
    if (paths::ClassifyPath(folder) != paths::PathKind::Local || win::HasLinkAlong(folder))
        return {{TrustVerdict::NotLocal, {}}, folder};
    return JudgeAlong(folder, Trusted());
}

PlacedCopy PlaceInstallerCopy(RecordScope scope, const std::wstring& program) {
    PlacedCopy placed;
    const std::wstring folder = CopyFolderFor(scope);
    // The result keeps its initial E_FAIL here.
    if (folder.empty()) return placed;
    placed.copy = folder + product::kInstallerCopy;
    if (!win::CreateFolderPath(folder, &placed.createdFolders)) {
        placed.result = LastError();
        return placed;
    }
    placed.trust = CheckAdminOnly(folder);
    if (placed.trust.judgement.verdict == TrustVerdict::AdminOnly) {
        // Compared by file identity, not by path, so another spelling of the same file still
        // counts. If either identity cannot be read, the copy is written.
        std::optional<win::FileId> running = win::LocalFileIdOf(program), copy = win::LocalFileIdOf(placed.copy);
        placed.result = running && copy && *running == *copy
                            ? S_OK
                            : WriteCopyOfFile(program, placed.copy);
    } else {
        placed.result = E_ACCESSDENIED;
    }
    // The copy itself must not have gained entries of its own.
    if (SUCCEEDED(placed.result)) {
        // An approved folder does not settle the file, which can carry its own owner and entries.
        // This also covers the case where nothing was copied.
        TrustJudgement file = JudgeObject(ReadSecurityFacts(placed.copy), Trusted());
        if (file.verdict != TrustVerdict::AdminOnly) {
            placed.trust = {file, placed.copy};
            placed.result = E_ACCESSDENIED;
            DeleteFileW(placed.copy.c_str());
        }
    }
    if (FAILED(placed.result)) {
        win::RemoveCreatedFolders(placed.createdFolders);
        // Cleared so that the caller does not record folders from a failed placement as created.
        placed.createdFolders.clear();
    }
    return placed;
}

HRESULT WriteRecordFile(const std::wstring& folder, const InstallRecord& record) {
    const std::string bytes = RecordFileBytes(RecordText(record));
    // The reader refuses anything above the same limit, so a larger record could be written but
    // never read back.
    if (bytes.size() > kMaxRecordBytes) return HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE);
    return WriteWhole(folder + product::kRecordFile, [&bytes](Sink& out) {
        win::FileResult written = out.Write(bytes.data(), bytes.size());
        return written ? S_OK : FromFileResult(written);
    });
}

std::optional<InstallRecord> ReadRecordFile(const std::wstring& folder, RecordProblems* problems) {
    const std::wstring path = folder + product::kRecordFile;
    // Opens a link itself instead of its target. The attributes are then taken from this handle,
    // so the check and the read concern the same file.
    handles::UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    LARGE_INTEGER size{};
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file || !GetFileSizeEx(file.get(), &size) || !GetFileInformationByHandle(file.get(), &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ||
        size.QuadPart > static_cast<LONGLONG>(kMaxRecordBytes))
        return std::nullopt;
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    // An empty file skips the read and is refused next for want of a byte-order mark.
    if (!bytes.empty() && (!ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
                           read != bytes.size()))
        return std::nullopt;
    std::optional<std::wstring> text = RecordFileText(bytes);
    return text ? ParseRecord(*text, problems) : std::nullopt;
}

HRESULT WriteCopyOfFile(const std::wstring& source, const std::wstring& target) {
    return WriteWhole(target, [&source](Sink& out) { return CopyBytes(source, out); });
}

std::wstring RunningProgram() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        // A cut-off path returns the full buffer size, so only a smaller length proves it whole.
        // Otherwise the buffer doubles, from 260 to 520 characters and so on.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        if (path.size() > paths::kMaxPathLength) return {};
        path.resize(path.size() * 2);
    }
}

}  // namespace install
