#include "app/every_user_folder.h"

#include <windows.h>

#include <vector>

#include "listing/installer_copy.h"
#include "product/paths.h"
#include "removal/shell_folder_identity.h"
#include "setup/every_user_folder.h"
#include "win/file_identity.h"
#include "win/special_folders.h"
#include "win/system_info.h"

namespace {

install::DriveKind DriveOf(const std::wstring& folder) {
    if (folder.size() < 3 || folder[1] != L':') return install::DriveKind::Unknown;
    const std::wstring root = folder.substr(0, 3);
    switch (GetDriveTypeW(root.c_str())) {
        case DRIVE_FIXED: return win::IsLocalDrive(folder[0]) ? install::DriveKind::Fixed : install::DriveKind::Network;
        case DRIVE_REMOVABLE:
        case DRIVE_CDROM: return install::DriveKind::Removable;
        case DRIVE_REMOTE: return install::DriveKind::Network;
        case DRIVE_RAMDISK: return install::DriveKind::Other;
        default: return install::DriveKind::Unknown;
    }
}

// The folders that hold installations: the Windows folder and the program
// files folders of both views.
std::vector<std::wstring> ContainerFolders() {
    std::vector<std::wstring> folders;
    wchar_t windows[MAX_PATH];
    const UINT length = GetSystemWindowsDirectoryW(windows, MAX_PATH);
    if (length > 0 && length < MAX_PATH) folders.emplace_back(windows, length);
    for (const wchar_t* name : {L"%ProgramFiles%", L"%ProgramFiles(x86)%", L"%ProgramW6432%"}) {
        std::wstring path = win::ExpandEnvironment(name);
        if (!path.empty() && path.find(L'%') == std::wstring::npos) folders.push_back(paths::WithoutFinalBackslash(path));
    }
    return folders;
}

// The nearest folder there is, as the program's copy's folder is judged; a
// drive's root (which that check leaves out) by its own owner and access
// list, as the folder that the installation's folders are made in.
install::TrustJudgement JudgeNearest(const std::wstring& nearest) {
    if (nearest.size() > 3) return install::CheckAdminOnly(nearest).judgement;
    const std::vector<std::wstring> trusted = install::TrustedPrincipals(
        install::ReadSecurityFacts(win::GetShellFolder(win::SpecialFolder::Windows)));
    return install::JudgeObject(install::ReadSecurityFacts(nearest), trusted);
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

std::optional<std::wstring> EveryUserFolderRefused(const std::wstring& typed) {
    // Judged as Windows will open it: "..", "/" and doubled separators resolved.
    const std::optional<std::wstring> full = install::IsNetworkOrDevice(typed) ? std::nullopt : win::FullPathOf(typed);
    const std::wstring folder = full ? paths::WithFinalBackslash(*full) : typed;
    install::EveryUserFolderFacts facts;
    if (!install::IsNetworkOrDevice(folder)) facts.drive = DriveOf(folder);
    if (facts.drive == install::DriveKind::Fixed) {
        const install::ShellFolders shell = install::ShellFolders::Collect();
        facts.containerFolders = ContainerFolders();
        std::vector<win::FileId> containerIds;
        for (const std::wstring& container : facts.containerFolders)
            if (std::optional<win::FileId> id = win::LocalFileIdOf(container)) containerIds.push_back(*id);
        auto isContainer = [&](const std::wstring& path) {
            for (const std::wstring& container : facts.containerFolders)
                if (paths::SamePathText(paths::WithoutFinalBackslash(path), container)) return true;
            std::optional<win::FileId> id = win::LocalFileIdOf(path);
            for (const win::FileId& known : containerIds)
                if (id && *id == known) return true;
            return false;
        };
        for (const std::wstring& path : shell.Paths())
            if (!isContainer(path)) facts.refusedFolders.push_back(path);
        // The nearest folder there is, and each above it, by what it is.
        std::wstring nearest = paths::WithFinalBackslash(folder);
        while (nearest.size() > 3 && !Exists(nearest)) nearest = std::wstring(paths::FolderOf(paths::WithoutFinalBackslash(nearest)));
        facts.nearestExisting = nearest;
        for (std::wstring above = nearest; above.size() > 3;
             above = std::wstring(paths::FolderOf(paths::WithoutFinalBackslash(above))))
            if (shell.IsShellFolder(above) && !isContainer(above)) facts.nearestExistingIsRefused = true;
        // Another spelling of the same folder (8.3 names) is judged as well.
        if (std::optional<std::wstring> longNames = win::LongNamesOf(nearest))
            for (const std::wstring& known : facts.refusedFolders)
                if (paths::IsAtOrIn(paths::WithFinalBackslash(*longNames), paths::WithFinalBackslash(known)))
                    facts.nearestExistingIsRefused = true;
        facts.trust = JudgeNearest(nearest);
    }
    const install::EveryUserFolderRefusal refusal = install::JudgeEveryUserFolder(folder, facts);
    if (refusal == install::EveryUserFolderRefusal::None) return std::nullopt;
    return install::EveryUserFolderReason(refusal, facts) + L"：" + folder;
}
