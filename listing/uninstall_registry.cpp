#include "listing/uninstall_registry.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "text/text.h"
#include "win/file_kind.h"
#include "win/handles.h"
#include "win/log.h"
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

const wchar_t* RootName(HKEY root) { return root == HKEY_LOCAL_MACHINE ? L"HKEY_LOCAL_MACHINE" : L"HKEY_CURRENT_USER"; }

void LogLink(HKEY root, std::wstring_view path) {
    win::Log(text::Concat(L"注册表项 ", RootName(root), L"\\", path, L" 是注册表链接，拒绝经过它写入或删除"));
}

// The key at `path` below `root`, opened (or, with `create`, made) one name
// at a time, each opened as itself and never as the key a link names: a
// link anywhere on the way refuses, logged, with kRegistryLinkRefused.
// `created`: whether the last key was made now.
HRESULT OpenEachWithoutLinks(HKEY root, std::wstring_view path, REGSAM access, bool create, handles::UniqueKey* out,
                             bool* created = nullptr) {
    handles::UniqueKey parent;
    HKEY at = root;
    size_t begin = 0;
    for (;;) {
        const size_t end = std::min(path.find(L'\\', begin), path.size());
        const std::wstring name(path.substr(begin, end - begin));
        const bool last = end == path.size();
        const REGSAM wanted = (last ? access : KEY_CREATE_SUB_KEY | KEY_ENUMERATE_SUB_KEYS) | KEY_QUERY_VALUE |
                              KEY_WOW64_64KEY;
        handles::UniqueKey key;
        DWORD disposition = 0;
        const LSTATUS status =
            create ? RegCreateKeyExW(at, name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE | REG_OPTION_OPEN_LINK,
                                     wanted, nullptr, key.put(), &disposition)
                   : RegOpenKeyExW(at, name.c_str(), REG_OPTION_OPEN_LINK, wanted, key.put());
        if (status != ERROR_SUCCESS) return FromStatus(status);
        if (IsLinkKey(key.get())) {
            LogLink(root, path.substr(0, end));
            return kRegistryLinkRefused;
        }
        if (last) {
            if (created) *created = disposition == REG_CREATED_NEW_KEY;
            *out = std::move(key);
            return S_OK;
        }
        parent = std::move(key);
        at = parent.get();
        begin = end + 1;
    }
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

// Whether the entry `key` holds is ours: made now, or named as ours
// (its DisplayName is the one `values` gives).
bool IsOurEntry(HKEY key, bool created, const std::vector<EntryValue>& values) {
    if (created) return true;
    for (const EntryValue& v : values)
        if (win::SameName(v.name, L"DisplayName"))
            return win::ReadRegistryValueText(key, L"", L"DisplayName", win::RegistryText::StringOnly, 0) == v.text;
    return false;
}

}  // namespace

HRESULT WriteUninstallEntry(RecordScope scope, const std::vector<EntryValue>& values) {
    return WriteUninstallEntryAt(scope, kUninstallKey, values);
}

HRESULT WriteUninstallEntryAt(RecordScope scope, std::wstring_view keyPath, const std::vector<EntryValue>& values) {
    handles::UniqueKey key;
    bool created = false;
    if (HRESULT hr = OpenEachWithoutLinks(RootOf(scope), keyPath, KEY_QUERY_VALUE | KEY_SET_VALUE, true, &key,
                                          &created);
        FAILED(hr))
        return hr;
    // Another program's key at our name keeps its own values: only our
    // entry loses the ones a later version added.
    const bool ours = IsOurEntry(key.get(), created, values);
    for (const EntryValue& v : values)
        if (LSTATUS set = SetValue(key.get(), v); set != ERROR_SUCCESS) return FromStatus(set);
    if (!ours) {
        win::Log(text::Concat(L"注册表项 ", RootName(RootOf(scope)), L"\\", keyPath,
                              L" 原先不是本程序的条目，不删除其中的其他值"));
        return S_OK;
    }
    return DropOtherValues(key.get(), values);
}

HRESULT OpenUninstallEntry(RecordScope scope, REGSAM access, handles::UniqueKey* key) {
    return OpenEachWithoutLinks(RootOf(scope), kUninstallKey, access, false, key);
}

HRESULT DeleteUninstallEntry(RecordScope scope) { return DeleteUninstallEntryAt(scope, kUninstallKey); }

HRESULT DeleteUninstallEntryAt(RecordScope scope, std::wstring_view entry) {
    const size_t slash = entry.rfind(L'\\');
    if (slash == std::wstring_view::npos) return E_INVALIDARG;
    const std::wstring_view parentPath = entry.substr(0, slash);
    const std::wstring name(entry.substr(slash + 1));
    handles::UniqueKey parent;
    HRESULT hr = OpenEachWithoutLinks(RootOf(scope), parentPath, KEY_ENUMERATE_SUB_KEYS, false, &parent);
    if (hr == FromStatus(ERROR_FILE_NOT_FOUND)) return S_FALSE;
    if (FAILED(hr)) return hr;
    // The entry itself a link: neither it nor the key it names is ours.
    {
        handles::UniqueKey key;
        const LSTATUS status =
            RegOpenKeyExW(parent.get(), name.c_str(), REG_OPTION_OPEN_LINK, KEY_QUERY_VALUE | KEY_WOW64_64KEY,
                          key.put());
        if (status == ERROR_FILE_NOT_FOUND) return S_FALSE;
        if (status != ERROR_SUCCESS) return FromStatus(status);
        if (IsLinkKey(key.get())) {
            LogLink(RootOf(scope), entry);
            return kRegistryLinkRefused;
        }
    }
    // Any program of the user may have added a subkey: the whole tree goes.
    LSTATUS status = DeleteTreeWithoutLinks(parent.get(), name.c_str(), 0);
    if (status == ERROR_FILE_NOT_FOUND) return S_FALSE;
    return status == ERROR_SUCCESS ? S_OK : FromStatus(status);
}

std::optional<std::wstring> ReadUninstallEntryText(RecordScope scope, const wchar_t* name) {
    return win::ReadRegistryValueText(RootOf(scope), kUninstallKey, name, win::RegistryText::StringOnly,
                                      KEY_WOW64_64KEY);
}

}  // namespace install
