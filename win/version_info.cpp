#include "win/version_info.h"

#include <windows.h>

#include <vector>

#include "text/text.h"
#include "win/dll_safety.h"
#include "win/handles.h"
#include "win/proc_address.h"

namespace win {
namespace {

using VerQueryValueFunction = BOOL(WINAPI*)(LPCVOID, LPCWSTR, LPVOID*, PUINT);

// For a string value the length counts characters, usually with the terminating null. wcsnlen
// stops at the first null and never reads past that length. A missing key gives an empty text.
std::wstring Text(VerQueryValueFunction query, const std::vector<BYTE>& block, const std::wstring& key) {
    void* value = nullptr;
    UINT length = 0;
    if (!query(block.data(), key.c_str(), &value, &length) || !value || length == 0) return {};
    const wchar_t* text = static_cast<const wchar_t*>(value);
    return std::wstring(text, wcsnlen(text, length));
}

}  // namespace

VersionStrings ProgramVersionStrings() {
    VersionStrings strings;
    HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(VS_VERSION_INFO), MAKEINTRESOURCEW(16));  // RT_VERSION
    HGLOBAL loaded = resource ? LoadResource(nullptr, resource) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    const DWORD size = resource ? SizeofResource(nullptr, resource) : 0;
    if (!data || size == 0) return strings;
    // version.dll is no KnownDLL: by full path from the system folder.
    handles::UniqueModule version = LoadSystemLibrary(L"version.dll");
    auto query = ProcAddress<VerQueryValueFunction>(version.get(), "VerQueryValueW");
    if (!query) return strings;
    // VerQueryValue works in a copy it may write to: the resource is read-only.
    std::vector<BYTE> block(static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + size);
    block.resize(size * 2);
    struct Translation {
        WORD language, codePage;
    }* translation = nullptr;
    UINT bytes = 0;
    if (!query(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &bytes) ||
        bytes < sizeof(Translation))
        return strings;
    const std::wstring prefix = text::Concat(L"\\StringFileInfo\\", text::FromHex(translation->language, 4),
                                             text::FromHex(translation->codePage, 4), L"\\");
    strings.productVersion = Text(query, block, prefix + L"ProductVersion");
    strings.productName = Text(query, block, prefix + L"ProductName");
    strings.companyName = Text(query, block, prefix + L"CompanyName");
    return strings;
}

}  // namespace win
