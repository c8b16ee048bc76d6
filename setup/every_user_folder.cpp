#include "setup/every_user_folder.h"

#include "product/paths.h"
#include "text/text.h"

namespace install {

bool IsNetworkOrDevice(std::wstring_view folder) {
    return folder.size() >= 2 && (folder[0] == L'\\' || folder[0] == L'/') && (folder[1] == L'\\' || folder[1] == L'/');
}

EveryUserFolderRefusal JudgeEveryUserFolder(std::wstring_view folder, const EveryUserFolderFacts& facts) {
    if (IsNetworkOrDevice(folder)) return EveryUserFolderRefusal::NetworkOrDevice;
    if (facts.drive != DriveKind::Fixed) return EveryUserFolderRefusal::NotFixedDrive;
    if (facts.nearestExistingIsRefused) return EveryUserFolderRefusal::ShellFolder;
    for (const std::wstring& known : facts.refusedFolders)
        if (paths::IsAtOrIn(folder, paths::WithFinalBackslash(known))) return EveryUserFolderRefusal::ShellFolder;
    for (const std::wstring& container : facts.containerFolders)
        if (paths::SamePathText(paths::WithFinalBackslash(std::wstring(folder)), paths::WithFinalBackslash(container)))
            return EveryUserFolderRefusal::ShellFolder;
    if (facts.trust.verdict != TrustVerdict::AdminOnly) return EveryUserFolderRefusal::OthersCanWrite;
    return EveryUserFolderRefusal::None;
}

std::wstring EveryUserFolderReason(EveryUserFolderRefusal refusal, const EveryUserFolderFacts& facts) {
    switch (refusal) {
        case EveryUserFolderRefusal::None: return L"可以为所有用户安装";
        case EveryUserFolderRefusal::NetworkOrDevice:
            return L"为所有用户安装的目录不能是网络路径或设备路径，拒绝";
        case EveryUserFolderRefusal::NotFixedDrive:
            return L"为所有用户安装的目录必须在本机的固定磁盘上，拒绝";
        case EveryUserFolderRefusal::ShellFolder:
            return L"为所有用户安装的目录不能是系统或用户的文件夹（启动、桌面、文档、公用等）或其中的目录，拒绝";
        case EveryUserFolderRefusal::OthersCanWrite:
            // Who may change it, when one entry says so; else why it could not be judged.
            if (!facts.trust.who.empty())
                return text::Concat(L"为所有用户安装的目录必须只有管理员能更改，", facts.nearestExisting, L" 可由 ",
                                    facts.trust.who, L" 更改，拒绝");
            return text::Concat(L"为所有用户安装的目录必须只有管理员能更改，无法确认 ",
                                facts.nearestExisting.empty() ? L"它" : facts.nearestExisting.c_str(),
                                L" 只有管理员能更改（链接、网络路径、没有访问控制列表或无法读取），拒绝");
    }
    return L"";
}

}  // namespace install
