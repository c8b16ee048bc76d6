// The installation record read from any file (the input's bytes, given a
// byte-order mark when they lack one). Whatever it holds:
// - a record read names only local places below a drive root: no server,
//   device, drive root, relative path, "." or ".." name, "/" or doubled
//   separator; icons, shortcuts and the copy by our own file names; folders
//   ending in "\";
// - written again, it reads back the same, and merged with itself it stays
//   the same;
// - the bytes come back unchanged from their text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "listing/install_record.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "install_record: %s\n", what);
    std::abort();
}

// Names on a drive ignore the case of A-Z.
bool EndsWithName(std::wstring_view s, std::wstring_view tail) {
    if (s.size() < tail.size()) return false;
    auto fold = [](wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - 32) : c; };
    for (size_t i = 0; i < tail.size(); ++i)
        if (fold(s[s.size() - tail.size() + i]) != fold(tail[i])) return false;
    return true;
}

// Written from the rules in install_record.h alone, sharing no code with
// product/paths.cpp.
bool IsLocalBelowRoot(std::wstring_view p) {
    if (p.size() < 4 || p[1] != L':' || p[2] != L'\\') return false;
    wchar_t d = p[0];
    if (!((d >= L'A' && d <= L'Z') || (d >= L'a' && d <= L'z'))) return false;
    if (p.find(L'/') != std::wstring_view::npos || p.find(L"\\\\") != std::wstring_view::npos) return false;
    std::wstring with = std::wstring(p) + L"\\";
    if (with.find(L"\\.\\") != std::wstring::npos || with.find(L"\\..\\") != std::wstring::npos) return false;
    for (size_t i = 2; i < p.size(); ++i)
        if (p[i] < 0x20 || p[i] == L':' || p[i] == L'"' || p[i] == L'?' || p[i] == L'*') return false;
    return true;
}

bool Named(std::wstring_view p, std::wstring_view name) {
    return IsLocalBelowRoot(p) && EndsWithName(p, std::wstring(L"\\") + std::wstring(name));
}

void CheckPlaces(const install::InstallRecord& r) {
    if (!r.installFolder.empty() && !(IsLocalBelowRoot(r.installFolder) && r.installFolder.back() == L'\\'))
        Fail("install folder not local");
    for (const std::wstring& f : r.createdFolders)
        if (!IsLocalBelowRoot(f) || f.back() != L'\\') Fail("created folder not local");
    for (const std::wstring& i : r.iconFiles)
        if (!Named(i, L"禾岚物流网.ico")) Fail("icon not ours");
    for (const install::RecordedShortcut& s : r.shortcuts) {
        if (!Named(s.path, L"禾岚物流网.lnk") && !Named(s.path, L"禾岚物流云管理.lnk")) Fail("shortcut not ours");
        if (s.target.empty() || s.arguments.empty()) Fail("shortcut without target or arguments");
        if ((s.target + s.arguments).find_first_of(L"\t\r\n") != std::wstring::npos) Fail("control in a shortcut");
    }
    if (!r.installerCopy.empty() && !Named(r.installerCopy, L"HelanSetup.exe")) Fail("copy not ours");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.substr(0, 2) != "\xFF\xFE") bytes.insert(0, "\xFF\xFE");
    std::optional<std::wstring> text = install::RecordFileText(bytes);
    if (!text) return 0;
    if (install::RecordFileBytes(*text) != bytes) Fail("bytes changed through their text");
    std::optional<install::InstallRecord> record = install::ParseRecord(*text);
    if (!record) return 0;
    CheckPlaces(*record);
    std::optional<install::InstallRecord> again = install::ParseRecord(install::RecordText(*record));
    if (!again || !(*again == *record)) Fail("written and read back, the record changed");
    if (!(install::MergeRecords(*record, *record) == *record)) Fail("merged with itself, the record changed");
    return 0;
}
