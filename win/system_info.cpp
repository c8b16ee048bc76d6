/*
 * Asks the running system for its version and the process token for elevation and account. The
 * three functions share no state and can be called in any order. None reports an error: a failed
 * query gives the unknown-version text or false, so false can also mean that the token could not
 * be read.
 */
#include "win/system_info.h"

#include <windows.h>

#include "text/text.h"
#include "win/handles.h"
#include "win/proc_address.h"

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

}  // namespace win
