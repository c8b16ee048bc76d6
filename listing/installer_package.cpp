#include "listing/installer_package.h"

#include <windows.h>

#include <string>
#include <vector>

#include "listing/package_identity.h"
#include "listing/uninstall_entry.h"
#include "listing/uninstall_registry.h"
#include "text/text.h"
#include "win/dll_safety.h"
#include "win/handles.h"
#include "win/log.h"
#include "win/proc_address.h"

namespace install {
namespace {

using EnumRelatedProducts = UINT(WINAPI*)(LPCWSTR upgradeCode, DWORD reserved, DWORD index, LPWSTR productCode);
using GetProductInfoEx = UINT(WINAPI*)(LPCWSTR product, LPCWSTR userSid, int context, LPCWSTR property,
                                       LPWSTR value, LPDWORD size);
constexpr int kMachineContext = 4;  // MSIINSTALLCONTEXT_MACHINE

std::wstring ProductInfo(GetProductInfoEx info, const std::wstring& code, const wchar_t* property, bool* found) {
    wchar_t value[512];
    DWORD size = ARRAYSIZE(value);
    const UINT status = info(code.c_str(), nullptr, kMachineContext, property, value, &size);
    if (status != ERROR_SUCCESS || size >= ARRAYSIZE(value)) {
        *found = false;
        return std::wstring();
    }
    return std::wstring(value, size);
}

// The products Windows Installer lists under our UpgradeCode, with what it
// says of each in the machine's context. msi.dll comes from the system
// folder, and only when a removal asks: most removals never load it.
std::vector<RelatedProduct> RelatedProducts() {
    std::vector<RelatedProduct> products;
    handles::UniqueModule msi = LoadSystemLibrary(L"msi.dll");
    auto enumerate = ProcAddress<EnumRelatedProducts>(msi.get(), "MsiEnumRelatedProductsW");
    auto info = ProcAddress<GetProductInfoEx>(msi.get(), "MsiGetProductInfoExW");
    if (!enumerate || !info) {
        win::Log(L"无法载入 msi.dll，不查找 Windows Installer 安装包");
        return products;
    }
    wchar_t code[39];
    for (DWORD i = 0; enumerate(kPackageUpgradeCode, 0, i, code) == ERROR_SUCCESS; ++i) {
        RelatedProduct product;
        product.code = code;
        // Known in the machine's context at all: a user's package is not.
        bool inMachineContext = true, known = true;
        product.name = ProductInfo(info, product.code, L"ProductName", &inMachineContext);
        product.publisher = ProductInfo(info, product.code, L"Publisher", &known);
        product.version = ProductInfo(info, product.code, L"VersionString", &known);
        product.perMachine = inMachineContext;
        products.push_back(std::move(product));
    }
    return products;
}

// The every-user entry says which run removes the package, for as long as
// it runs (kRemovalRunValue). Without an entry there is nothing to mark: the
// package's removal then finds no installation and leaves the program alone.
class RemovalRunMark {
public:
    RemovalRunMark() {
        // Never through a registry link: the mark goes only into our entry.
        if (FAILED(OpenUninstallEntry(RecordScope::AllUsers, KEY_SET_VALUE, &key_))) return;
        FILETIME created, exited, kernel, user;
        GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
        const unsigned long long time = (static_cast<unsigned long long>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
        const std::wstring value = text::Concat(text::FromInt(static_cast<long long>(GetCurrentProcessId())), L":",
                                                text::FromInt(static_cast<long long>(time)));
        const LSTATUS status = RegSetValueExW(key_.get(), kRemovalRunValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                              static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
        win::Log(text::Concat(L"所有用户的条目标明本次删除（", value, L"）：", status == ERROR_SUCCESS ? L"是" : L"否"));
    }
    ~RemovalRunMark() {
        if (key_) RegDeleteValueW(key_.get(), kRemovalRunValue);
    }
    RemovalRunMark(const RemovalRunMark&) = delete;
    RemovalRunMark& operator=(const RemovalRunMark&) = delete;

private:
    handles::UniqueKey key_;
};

// msiexec /x CODE /qn from the system folder, waited for; true when it
// removed the package.
bool RunRemovalOf(const std::wstring& code) {
    wchar_t system[MAX_PATH];
    const UINT length = GetSystemDirectoryW(system, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return false;
    const std::wstring msiexec = std::wstring(system, length) + L"\\msiexec.exe";
    std::wstring line = L"\"" + msiexec + L"\" /x " + code + L" /qn";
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
    std::vector<std::wstring> ours;
    for (const RelatedProduct& product : RelatedProducts()) {
        const PackageVerdict verdict = JudgeRelatedProduct(product, kPackageUpgradeCode);
        win::Log(text::Concat(L"Windows Installer 产品 ", product.code, L"（", product.name, L"，", product.publisher, L"，",
                              product.version, L"，", product.perMachine ? L"按计算机" : L"不是按计算机安装", L"）：",
                              PackageVerdictText(verdict)));
        if (verdict == PackageVerdict::Ours) ours.push_back(product.code);
    }
    if (ours.empty()) return true;
    const RemovalRunMark mark;
    bool removed = true;
    for (const std::wstring& code : ours) removed = RunRemovalOf(code) && removed;
    return removed;
}

}  // namespace install
