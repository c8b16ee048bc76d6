#include "win/system_info.h"

#include <windows.h>
#include <sddl.h>
#include <wtsapi32.h>

#include <algorithm>
#include <vector>

#include "text/text.h"
#include "win/dll_safety.h"
#include "win/handles.h"
#include "win/proc_address.h"
#include "win/wow64_paths.h"

namespace win {

std::wstring WindowsVersionText() {
    // GetVersionEx answers what the manifest declares support for;
    // RtlGetVersion answers what the system is.
    using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
    // This takes no reference on ntdll, which is mapped into every Windows process, so there is
    // nothing to release.
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    auto rtlGetVersion = ntdll ? ProcAddress<RtlGetVersionFn>(ntdll, "RtlGetVersion") : nullptr;
    OSVERSIONINFOW info = {};
    info.dwOSVersionInfoSize = sizeof info;
    if (!rtlGetVersion || rtlGetVersion(&info) != 0) return L"Windows（版本未知）";
    return text::Concat(L"Windows ", text::FromInt(info.dwMajorVersion), L".", text::FromInt(info.dwMinorVersion),
                        L".", text::FromInt(info.dwBuildNumber));
}

bool IsElevated() {
    handles::UniqueHandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.put())) return false;
    TOKEN_ELEVATION elevation = {};
    DWORD size = 0;
    return GetTokenInformation(token.get(), TokenElevation, &elevation, sizeof elevation, &size) &&
           elevation.TokenIsElevated != 0;
}

bool IsLocalSystem() {
    handles::UniqueHandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.put())) return false;
    // TOKEN_USER is followed by the SID it points to.
    alignas(TOKEN_USER) unsigned char buffer[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
    DWORD size = 0;
    // The buffer has room for the largest SID, so one call is enough. The SID pointer leads back
    // into this buffer and is used before it goes out of scope.
    if (!GetTokenInformation(token.get(), TokenUser, buffer, sizeof buffer, &size)) return false;
    return IsWellKnownSid(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, WinLocalSystemSid) != FALSE;
}

namespace {

std::wstring AccountOfToken(HANDLE token) {
    alignas(TOKEN_USER) unsigned char buffer[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
    DWORD size = 0;
    if (!GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size)) return {};
    wchar_t* text = nullptr;
    if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &text) || !text) return {};
    std::wstring account = text;
    LocalFree(text);
    return account;
}

}  // namespace

std::wstring ProcessAccount() {
    handles::UniqueHandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.put())) return {};
    return AccountOfToken(token.get());
}

namespace {

std::wstring SidText(PSID sid) {
    wchar_t* text = nullptr;
    if (!sid || !IsValidSid(sid) || !ConvertSidToStringSidW(sid, &text) || !text) return {};
    std::wstring account = text;
    LocalFree(text);
    return account;
}

// wtsapi32, from the system folder at first use (not imported: see
// win/dll_safety.h), with the few functions used here.
struct TerminalServices {
    using EnumerateProcessesFn = BOOL(WINAPI*)(HANDLE, DWORD, DWORD, PWTS_PROCESS_INFOW*, DWORD*);
    using QuerySessionFn = BOOL(WINAPI*)(HANDLE, DWORD, WTS_INFO_CLASS, LPWSTR*, DWORD*);
    using FreeFn = void(WINAPI*)(PVOID);
    handles::UniqueModule module = LoadSystemLibrary(L"wtsapi32.dll");
    EnumerateProcessesFn enumerateProcesses = ProcAddress<EnumerateProcessesFn>(module.get(), "WTSEnumerateProcessesW");
    QuerySessionFn querySession = ProcAddress<QuerySessionFn>(module.get(), "WTSQuerySessionInformationW");
    FreeFn free = ProcAddress<FreeFn>(module.get(), "WTSFreeMemory");
};

const TerminalServices& Wts() {
    static const TerminalServices wts;
    return wts;
}

}  // namespace

std::wstring ListedAccountOf(unsigned long pid) {
    const TerminalServices& wts = Wts();
    if (!wts.enumerateProcesses || !wts.free) return {};
    PWTS_PROCESS_INFOW list = nullptr;
    DWORD count = 0;
    if (!wts.enumerateProcesses(WTS_CURRENT_SERVER_HANDLE, 0, 1, &list, &count) || !list) return {};
    std::wstring account;
    for (DWORD i = 0; i < count; ++i)
        if (list[i].ProcessId == pid) {
            account = SidText(list[i].pUserSid);
            break;
        }
    wts.free(list);
    return account;
}

namespace {

std::wstring SessionInfoText(DWORD session, WTS_INFO_CLASS what) {
    const TerminalServices& wts = Wts();
    if (!wts.querySession || !wts.free) return {};
    LPWSTR text = nullptr;
    DWORD bytes = 0;
    if (!wts.querySession(WTS_CURRENT_SERVER_HANDLE, session, what, &text, &bytes) || !text) return {};
    std::wstring value = text;
    wts.free(text);
    return value;
}

}  // namespace

std::wstring SessionUserAccount(unsigned long session) {
    const std::wstring user = SessionInfoText(session, WTSUserName);
    if (user.empty()) return {};
    const std::wstring domain = SessionInfoText(session, WTSDomainName);
    const std::wstring name = domain.empty() ? user : domain + L"\\" + user;
    alignas(SID) unsigned char sid[SECURITY_MAX_SID_SIZE];
    DWORD sidSize = sizeof sid;
    wchar_t referenced[256];
    DWORD referencedSize = ARRAYSIZE(referenced);
    SID_NAME_USE use = SidTypeUnknown;
    if (!LookupAccountNameW(nullptr, name.c_str(), sid, &sidSize, referenced, &referencedSize, &use)) return {};
    if (use != SidTypeUser) return {};
    return SidText(sid);
}

std::wstring AccountName(const std::wstring& sidText) {
    PSID sid = nullptr;
    if (sidText.empty() || !ConvertStringSidToSidW(sidText.c_str(), &sid) || !sid) return {};
    wchar_t name[256];
    wchar_t domain[256];
    DWORD nameLength = 256, domainLength = 256;
    SID_NAME_USE use{};
    const bool named = LookupAccountSidW(nullptr, sid, name, &nameLength, domain, &domainLength, &use) != FALSE;
    LocalFree(sid);
    if (!named) return {};
    return domainLength > 0 && domain[0] ? text::Concat(domain, L"\\", name) : std::wstring(name);
}

std::wstring ComputerNameText() {
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD length = MAX_COMPUTERNAME_LENGTH + 1;
    std::wstring text = GetComputerNameW(name, &length) ? std::wstring(name, length) : L"（未知）";
    wchar_t dns[256];
    DWORD dnsLength = 256;
    if (GetComputerNameExW(ComputerNameDnsFullyQualified, dns, &dnsLength) && dnsLength > 0 &&
        !text::EqualIgnoringCase(std::wstring(dns, dnsLength), text))
        text += text::Concat(L"（", std::wstring_view(dns, dnsLength), L"）");
    return text;
}

std::wstring SessionText() {
    DWORD session = 0;
    if (!ProcessIdToSessionId(GetCurrentProcessId(), &session)) return L"会话（未知）";
    const wchar_t* kind = session == 0                              ? L"服务会话，没有人看得到的桌面"
                          : GetSystemMetrics(SM_REMOTESESSION) != 0 ? L"远程会话"
                          : session == WTSGetActiveConsoleSessionId() ? L"控制台会话"
                                                                      : L"不在控制台的会话";
    return text::Concat(L"会话 ", text::FromInt(session), L"（", kind, L"）");
}

std::wstring DesktopShellAccount() {
    HWND shell = GetShellWindow();
    DWORD pid = 0;
    if (!shell || !GetWindowThreadProcessId(shell, &pid) || pid == 0) return {};
    // The shell's own account, from the process list; where the list gives
    // none, the user of the shell's session.
    if (std::wstring account = ListedAccountOf(pid); !account.empty()) return account;
    DWORD session = 0;
    if (!ProcessIdToSessionId(pid, &session)) return {};
    return SessionUserAccount(session);
}

bool RunsUnderWow64() {
    static const bool wow64 = [] {
        BOOL value = FALSE;
        return IsWow64Process(GetCurrentProcess(), &value) && value;
    }();
    return wow64;
}

std::wstring NativeFileSystemPath(const std::wstring& path) {
    if (!RunsUnderWow64()) return path;
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemWindowsDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return path;
    std::wstring windows(folder, length);
    if (windows.back() != L'\\') windows += L'\\';
    return NativeSystemFolderPath(path, windows);
}

namespace {

bool HasEnvironmentValue(const wchar_t* name) { return GetEnvironmentVariableW(name, nullptr, 0) > 1; }

}  // namespace

std::wstring ExpandEnvironment(const std::wstring& raw) {
    const std::wstring text = RunsUnderWow64() ? WithNativeFolderVariables(raw, HasEnvironmentValue(L"ProgramW6432"),
                                                                           HasEnvironmentValue(L"CommonProgramW6432"))
                                               : raw;
    // Asks for the size, then expands into a buffer of that size; an
    // environment that grew in between asks for more.
    DWORD size = ExpandEnvironmentStringsW(text.c_str(), nullptr, 0);
    for (int attempt = 0; size != 0 && attempt < 4; ++attempt) {
        std::vector<wchar_t> expanded(size);
        DWORD written = ExpandEnvironmentStringsW(text.c_str(), expanded.data(), size);
        if (written == 0) return {};
        if (written <= size) return std::wstring(expanded.begin(), std::find(expanded.begin(), expanded.end(), L'\0'));
        size = written;
    }
    return {};
}

}  // namespace win
