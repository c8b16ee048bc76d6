#include "setup/registration.h"

#include <string>

#include "listing/copy_removal.h"
#include "listing/installer_copy.h"
#include "product/paths.h"
#include "product/product.h"
#include "listing/uninstall_entry.h"
#include "listing/uninstall_registry.h"
#include "text/text.h"
#include "win/file_identity.h"
#include "win/log.h"
#include "win/system_info.h"
#include "win/version_info.h"

namespace install {
namespace {

const wchar_t* ScopeName(RecordScope scope) { return scope == RecordScope::AllUsers ? L"所有用户" : L"当前用户"; }

const wchar_t* TrustName(TrustVerdict verdict) {
    switch (verdict) {
        case TrustVerdict::AdminOnly: return L"仅管理员可写";
        case TrustVerdict::Unreadable: return L"无法读取权限";
        case TrustVerdict::OwnerNotTrusted: return L"所有者不是管理员";
        case TrustVerdict::NoAccessList: return L"没有访问控制列表";
        case TrustVerdict::WritableByOthers: return L"其他用户可写";
        case TrustVerdict::NotLocal: return L"不是本地文件夹或经过链接";
    }
    return L"未知";
}

// `path` with every 8.3 short name in it spelled long, as removal finds it
// (it takes a file whose final path reads otherwise for a link); as given
// when it cannot be had.
std::wstring Spelled(const std::wstring& path) { return win::LongNamesOf(path).value_or(path); }

std::uint64_t SizeOf(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return 0;
    return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// What the installations keep on disk: the icons, the copy, the shortcuts.
std::uint64_t InstalledBytes(const InstallRecord& record) {
    std::uint64_t total = SizeOf(record.installerCopy);
    for (const std::wstring& icon : record.iconFiles) total += SizeOf(icon);
    for (const RecordedShortcut& shortcut : record.shortcuts) total += SizeOf(shortcut.path);
    return total;
}

HRESULT WriteEntry(const InstallRecord& record, RecordScope scope, const Outcome& outcome, std::wstring* why) {
    const win::VersionStrings version = win::ProgramVersionStrings();
    SYSTEMTIME now;
    GetLocalTime(&now);
    EntryFacts facts;
    facts.productVersion = version.productVersion;
    facts.companyName = version.companyName;
    facts.iconFile = !outcome.iconFile.empty() ? Spelled(outcome.iconFile)
                     : record.iconFiles.empty() ? std::wstring()
                                                : record.iconFiles.back();
    facts.installFolder = record.installFolder;
    facts.year = now.wYear;
    facts.month = now.wMonth;
    facts.day = now.wDay;
    facts.installedBytes = InstalledBytes(record);
    facts.siteAddress = product::PublicSiteAddress();
    facts.installerCopy = record.installerCopy;
    std::optional<std::vector<EntryValue>> values = UninstallEntryValues(facts);
    if (!values) {
        *why = L"无法组成“应用和功能”中的条目（版本信息或程序副本不可用）";
        return E_UNEXPECTED;
    }
    HRESULT hr = WriteUninstallEntry(scope, *values);
    if (FAILED(hr)) *why = L"无法写入“应用和功能”中的条目，错误 " + win::HexResult(hr);
    return hr;
}

// The user's own listing, once an installation for every user has taken it
// over: its entry, then its copy, its record and their folders.
void RetireUserListing() {
    HRESULT hr = DeleteUninstallEntry(RecordScope::CurrentUser);
    win::Log(L"删除当前用户的条目：" + win::HexResult(hr));
    RemoveCopyAndRecord(RecordScope::CurrentUser);
}

// The identity each of `folders` (made by this run) has now, so that removal
// can tell them from a folder that stood there before or was made again
// since. A folder whose identity cannot be read is never taken as made.
void NoteIdentities(InstallRecord& record, const std::vector<std::wstring>& folders) {
    for (const std::wstring& folder : folders) {
        std::wstring identity = win::IdentityText(win::NativeFileSystemPath(folder));
        if (identity.empty()) {
            win::Log(text::Concat(L"无法读取新建文件夹 ", folder, L" 的标识，删除时将保留它"));
            continue;
        }
        record.madeFolders.push_back({folder, std::move(identity)});
    }
}

}  // namespace

bool MadeAnything(const Outcome& outcome) {
    return !outcome.createdFolders.empty() || !outcome.iconFile.empty() || !outcome.shortcuts.empty();
}

RecordScope RegistrationScope(bool allUsers) {
    if (allUsers) return RecordScope::AllUsers;
    // An entry for every user stands already: this installation joins it.
    return ReadUninstallEntryText(RecordScope::AllUsers, L"DisplayName") ? RecordScope::AllUsers
                                                                        : RecordScope::CurrentUser;
}

InstallRecord RecordOf(const Outcome& outcome, RecordScope scope) {
    InstallRecord record;
    record.scope = scope;
    record.installFolder = Spelled(outcome.folder);
    for (const std::wstring& folder : outcome.createdFolders) record.createdFolders.push_back(Spelled(folder));
    NoteIdentities(record, record.createdFolders);
    if (!outcome.iconFile.empty()) record.iconFiles.push_back(Spelled(outcome.iconFile));
    record.shortcuts = outcome.shortcuts;
    return record;
}

HRESULT RegisterInstallation(const Outcome& outcome, bool allUsers, std::wstring* why) {
    if (!MadeAnything(outcome)) {
        *why = L"没有创建任何内容，不写入“应用和功能”";
        win::Log(*why);
        return S_FALSE;
    }
    const RecordScope scope = RegistrationScope(allUsers);
    win::Log(text::Concat(L"登记安装（", ScopeName(scope), L"）"));
    PlacedCopy placed = PlaceInstallerCopy(scope, RunningProgram());
    if (FAILED(placed.result)) {
        *why = text::Concat(L"无法放置卸载程序副本（", TrustName(placed.trust.judgement.verdict), L"：",
                            placed.trust.path, L"），错误 ", win::HexResult(placed.result));
        win::Log(*why);
        return placed.result;
    }
    win::Log(L"卸载程序副本：" + placed.copy);
    InstallRecord latest = RecordOf(outcome, scope);
    // The copy's folders go with the rest at removal, once they are empty.
    latest.createdFolders.insert(latest.createdFolders.begin(), placed.createdFolders.begin(),
                                 placed.createdFolders.end());
    NoteIdentities(latest, placed.createdFolders);
    latest.installerCopy = placed.copy;

    const std::wstring folder = CopyFolderFor(scope);
    RecordProblems problems;
    InstallRecord merged = latest;
    if (std::optional<InstallRecord> earlier = ReadRecordFile(folder, &problems)) merged = MergeRecords(*earlier, latest);
    std::wstring userFolder;
    if (scope == RecordScope::AllUsers) {
        userFolder = CopyFolderFor(RecordScope::CurrentUser);
        if (std::optional<InstallRecord> user = userFolder.empty() ? std::nullopt : ReadRecordFile(userFolder)) {
            win::Log(L"合并当前用户的安装记录");
            // The user's copy is replaced by this one, and goes.
            user->installerCopy.clear();
            merged = MergeRecords(*user, merged);
        } else if (!ReadUninstallEntryText(RecordScope::CurrentUser, L"DisplayName")) {
            userFolder.clear();
        }
    }
    if (HRESULT hr = WriteRecordFile(folder, merged); FAILED(hr)) {
        *why = text::Concat(L"无法写入安装记录 ", folder, product::kRecordFile, L"，错误 ", win::HexResult(hr));
        win::Log(*why);
        return hr;
    }
    if (HRESULT hr = WriteEntry(merged, scope, outcome, why); FAILED(hr)) {
        win::Log(*why);
        return hr;
    }
    win::Log(text::Concat(L"已写入“应用和功能”中的条目（", ScopeName(scope), L"）"));
    if (!userFolder.empty()) RetireUserListing();
    *why = L"已登记在“应用和功能”中";
    return S_OK;
}

}  // namespace install
