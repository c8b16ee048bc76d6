#include "listing/uninstall_registry.h"

#include <string>
#include <vector>

#include "win/file_kind.h"
#include "win/handles.h"
#include "win/registry_text.h"
#include "win/proc_address.h"

namespace install {
namespace {

HKEY RootOf(RecordScope scope) { return scope == RecordScope::AllUsers ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER; }

HRESULT FromStatus(LSTATUS status) { return HRESULT_FROM_WIN32(static_cast<DWORD>(status)); }

bool IsWanted(const std::vector<EntryValue>& values, const std::wstring& name) {
    for (const EntryValue& v : values)
        if (win::SameName(v.name, name)) return true;
    return false;
}

// Deletes the values `values` does not name: a later version's extra value
// must not outlive the version that wrote it.
HRESULT DropOtherValues(HKEY key, const std::vector<EntryValue>& values) {
    std::vector<std::wstring> stale;
    for (DWORD index = 0;; ++index) {
        wchar_t name[16384];  // the longest value name the registry allows, and its zero
        DWORD length = ARRAYSIZE(name);
        LSTATUS status = RegEnumValueW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS) break;
        if (status != ERROR_SUCCESS) return FromStatus(status);
        if (!IsWanted(values, name)) stale.emplace_back(name, length);
    }
    for (const std::wstring& name : stale) {
        LSTATUS status = RegDeleteValueW(key, name.c_str());
        if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) return FromStatus(status);
    }
    return S_OK;
}

LSTATUS SetValue(HKEY key, const EntryValue& v) {
    if (v.type == EntryValue::Type::Number)
        return RegSetValueExW(key, v.name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v.number),
                              sizeof v.number);
    const DWORD bytes = static_cast<DWORD>((v.text.size() + 1) * sizeof(wchar_t));
    return RegSetValueExW(key, v.name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(v.text.c_str()), bytes);
}

// Subkeys deeper than this are another program's doing, not ours to walk.
constexpr int kMaxDepth = 32;

bool IsLinkKey(HKEY key) {
    DWORD type = REG_NONE;
    return RegQueryValueExW(key, L"SymbolicLinkValue", nullptr, &type, nullptr, nullptr) == ERROR_SUCCESS &&
           type == REG_LINK;
}

// Deletes `name` under `parent` with everything below it, each key through
// the handle it was opened with and never through a link: a subkey that is
// a symbolic link goes itself, and the key it names stays as it is.
LSTATUS DeleteTreeWithoutLinks(HKEY parent, const wchar_t* name, int depth) {
    using NtDeleteKeyFn = LONG(NTAPI*)(HANDLE);
    static const auto ntDeleteKey = ProcAddress<NtDeleteKeyFn>(GetModuleHandleW(L"ntdll.dll"), "NtDeleteKey");
    if (!ntDeleteKey) return ERROR_PROC_NOT_FOUND;
    handles::UniqueKey key;
    LSTATUS status = RegOpenKeyExW(parent, name, REG_OPTION_OPEN_LINK,
                                   DELETE | KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE | KEY_WOW64_64KEY, key.put());
    if (status != ERROR_SUCCESS) return status;
    if (!IsLinkKey(key.get())) {
        if (depth >= kMaxDepth) return ERROR_CANTWRITE;
        std::vector<std::wstring> subkeys;
        for (DWORD index = 0;; ++index) {
            wchar_t subkey[256];  // the longest key name the registry allows, and its zero
            DWORD length = ARRAYSIZE(subkey);
            status = RegEnumKeyExW(key.get(), index, subkey, &length, nullptr, nullptr, nullptr, nullptr);
            if (status == ERROR_NO_MORE_ITEMS) break;
            if (status != ERROR_SUCCESS) return status;
            subkeys.emplace_back(subkey, length);
        }
        for (const std::wstring& subkey : subkeys) {
            status = DeleteTreeWithoutLinks(key.get(), subkey.c_str(), depth + 1);
            if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) return status;
        }
    }
    using ToWin32Fn = ULONG(NTAPI*)(LONG);
    static const auto toWin32 = ProcAddress<ToWin32Fn>(GetModuleHandleW(L"ntdll.dll"), "RtlNtStatusToDosError");
    const LONG nt = ntDeleteKey(key.get());
    if (nt == 0) return ERROR_SUCCESS;
    return toWin32 ? static_cast<LSTATUS>(toWin32(nt)) : ERROR_ACCESS_DENIED;
}

}  // namespace

HRESULT WriteUninstallEntry(RecordScope scope, const std::vector<EntryValue>& values) {
    handles::UniqueKey key;
    LSTATUS status = RegCreateKeyExW(RootOf(scope), kUninstallKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                     KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_WOW64_64KEY, nullptr, key.put(), nullptr);
    if (status != ERROR_SUCCESS) return FromStatus(status);
    for (const EntryValue& v : values)
        if (LSTATUS set = SetValue(key.get(), v); set != ERROR_SUCCESS) return FromStatus(set);
    return DropOtherValues(key.get(), values);
}

HRESULT DeleteUninstallEntry(RecordScope scope) {
    // Any program of the user may have added a subkey: the whole tree goes.
    LSTATUS status = DeleteTreeWithoutLinks(RootOf(scope), kUninstallKey, 0);
    if (status == ERROR_FILE_NOT_FOUND) return S_FALSE;
    return status == ERROR_SUCCESS ? S_OK : FromStatus(status);
}

std::optional<std::wstring> ReadUninstallEntryText(RecordScope scope, const wchar_t* name) {
    return win::ReadRegistryValueText(RootOf(scope), kUninstallKey, name, win::RegistryText::StringOnly,
                                      KEY_WOW64_64KEY);
}

}  // namespace install
