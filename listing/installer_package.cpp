#include "listing/installer_package.h"

#include <windows.h>

#include <string>
#include <vector>

#include "text/text.h"
#include "win/dll_safety.h"
#include "win/handles.h"
#include "win/log.h"
#include "win/proc_address.h"

namespace install {
namespace {

using EnumRelatedProducts = UINT(WINAPI*)(LPCWSTR upgradeCode, DWORD reserved, DWORD index, LPWSTR productCode);

// The product codes of the package's installed versions. msi.dll comes from
// the system folder, and only when a removal asks: most removals never
// load it.
std::vector<std::wstring> InstalledPackages() {
    std::vector<std::wstring> codes;
    handles::UniqueModule msi = LoadSystemLibrary(L"msi.dll");
    auto enumerate = ProcAddress<EnumRelatedProducts>(msi.get(), "MsiEnumRelatedProductsW");
    if (!enumerate) {
        win::Log(L"无法载入 msi.dll，不查找 Windows Installer 安装包");
        return codes;
    }
    wchar_t code[39];
    for (DWORD i = 0; enumerate(kPackageUpgradeCode, 0, i, code) == ERROR_SUCCESS; ++i) codes.emplace_back(code);
    return codes;
}

// msiexec /x CODE /qn from the system folder, waited for; true when it
// removed the package.
bool RunRemovalOf(const std::wstring& code) {
    wchar_t system[MAX_PATH];
    const UINT length = GetSystemDirectoryW(system, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return false;
    const std::wstring msiexec = std::wstring(system, length) + L"\\msiexec.exe";
    // The installation is gone already: the package only takes its own file
    // and registration, and does not run this program again.
    std::wstring line = L"\"" + msiexec + L"\" /x " + code + L" /qn HELANPROGRAMREMOVED=1";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(msiexec.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        win::Log(text::Concat(L"无法启动 ", line, L"，错误 ", win::LastErrorText()));
        return false;
    }
    handles::UniqueHandle thread(process.hThread), child(process.hProcess);
    WaitForSingleObject(child.get(), INFINITE);
    DWORD exitCode = 1;
    GetExitCodeProcess(child.get(), &exitCode);
    win::Log(text::Concat(line, L"：退出代码 ", text::FromInt(static_cast<long long>(exitCode))));
    return exitCode == ERROR_SUCCESS || exitCode == ERROR_SUCCESS_REBOOT_REQUIRED;
}

}  // namespace

bool RemoveInstallerPackages() {
    bool removed = true;
    for (const std::wstring& code : InstalledPackages()) {
        win::Log(L"Windows Installer 安装包已登记：" + code);
        removed = RunRemovalOf(code) && removed;
    }
    return removed;
}

}  // namespace install
