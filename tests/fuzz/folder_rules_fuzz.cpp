// The folder rules on any text (the input's bytes as UTF-16LE units),
// against their rules walked character by character:
// - EndsWithBackslash: the last character is "\";
// - CustomInstallFolder: each "/" read as "\", then a folder exactly for
//   "X:\..." and "\\server\share...", the text with one backslash added
//   unless it ends in one;
// - NormaliseChosenFolder: the default folder for nothing usable or a text
//   ending in two backslashes; otherwise every character kept, a backslash
//   appended, and each run of n backslashes (behind a network path's leading
//   pair) shortened to ceil(n/2) by collapsing pairs; never a surrogate
//   altered, and the result ends in a backslash;
// - RefusalOf: the verdict of the rules written out plainly (length with the
//   icon's name, forbidden characters, reserved names along the way).
#include <cstddef>
#include <cstdint>

#include "setup/folder_rules.h"
#include "tests/fuzz/utf16_reference.h"
#include "win/file_names.h"

namespace {

using utf16_reference::Literal;

bool IsLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

bool IsDrive(std::wstring_view s) { return s.size() >= 3 && IsLetter(s[0]) && s[1] == L':' && s[2] == L'\\'; }

// "\\server\share": two backslashes, then a server name and a share name,
// both non-empty, split at the next backslash.
bool IsNetworkFolder(std::wstring_view s) {
    if (s.size() < 2 || s[0] != L'\\' || s[1] != L'\\') return false;
    size_t i = 2;
    while (i < s.size() && s[i] != L'\\') ++i;
    if (i == 2 || i == s.size()) return false;  // no server, or no backslash behind it
    size_t shareStart = ++i;
    while (i < s.size() && s[i] != L'\\') ++i;
    return i > shareStart;
}

std::optional<std::wstring> ReferenceCustomFolder(std::wstring_view typed) {
    std::wstring folder;
    for (wchar_t c : typed) folder += c == L'/' ? L'\\' : c;
    const std::wstring_view s = folder;
    if (!IsDrive(s) && !IsNetworkFolder(s)) return std::nullopt;
    if (folder.back() != L'\\') folder += L'\\';
    return folder;
}

std::wstring ReferenceNormalised(std::wstring_view chosen) {
    std::wstring content(chosen);
    if (content.size() < 2) content = product::kDefaultInstallFolder;
    size_t n = content.size();
    if (content[n - 1] == L'\\' && content[n - 2] == L'\\') return product::kDefaultInstallFolder;
    content += L'\\';
    std::wstring out;
    size_t i = 0;
    if (content.size() >= 2 && content[0] == L'\\' && content[1] == L'\\') {
        out = L"\\\\";
        i = 2;
    }
    while (i < content.size()) {
        if (content[i] == L'\\') {
            size_t run = 0;
            while (i < content.size() && content[i] == L'\\') ++run, ++i;
            out.append((run + 1) / 2, L'\\');
        } else {
            out += content[i++];
        }
    }
    return out;
}

bool IsReservedName(std::wstring name) {
    if (name.back() == L' ' || name.back() == L'.') return true;
    name = name.substr(0, name.find(L'.'));
    while (!name.empty() && name.back() == L' ') name.pop_back();
    for (wchar_t& c : name)
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - 32);
    for (const wchar_t* device : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"})
        if (name == device) return true;
    const bool digit = (name.size() == 4 && name[3] >= L'0' && name[3] <= L'9') ||
                       (name.size() == 4 && (name[3] == 0xB9 || name[3] == 0xB2 || name[3] == 0xB3));
    return digit && (name.rfind(L"COM", 0) == 0 || name.rfind(L"LPT", 0) == 0);
}

install::FolderRefusal ReferenceRefusal(std::wstring_view folder, std::wstring_view fileName) {
    using install::FolderRefusal;
    if (folder.size() + fileName.size() + 1 > 260) return FolderRefusal::TooLong;
    for (size_t i = 0; i < folder.size(); ++i) {
        wchar_t c = folder[i];
        bool colonOfDrive = i == 1 && IsDrive(folder);
        if (c < 0x20 || std::wstring_view(L"<>|\"?*").find(c) != std::wstring_view::npos ||
            (c == L':' && !colonOfDrive))
            return FolderRefusal::ForbiddenCharacter;
    }
    // The names below the root: split at every backslash, skip the root's.
    size_t skip = IsDrive(folder) ? 1 : 4;
    size_t name = 0;
    for (size_t i = 0; i <= folder.size(); ++i) {
        if (i < folder.size() && folder[i] != L'\\') continue;
        if (skip > 0) {
            --skip;
        } else if (i > name && IsReservedName(std::wstring(folder.substr(name, i - name)))) {
            return FolderRefusal::ReservedName;
        }
        name = i + 1;
    }
    return FolderRefusal::None;
}

class PlainBox : public install::FolderBox {
public:
    explicit PlainBox(std::wstring content) : content_(std::move(content)) {}
    std::wstring Read() override { return content_; }
    void Write(const std::wstring& content) override { content_ = content; }

private:
    std::wstring content_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::wstring units = utf16_reference::Units(data, size);
    const std::wstring_view typed = units;
    if (typed.find(L'\0') != std::wstring_view::npos) return 0;  // a text never holds one

    const bool ends = win::EndsWithBackslash(typed);
    if (ends != (!typed.empty() && typed.back() == L'\\'))
        utf16_reference::Fail("EndsWithBackslash(" + Literal(typed) + ") gave " + (ends ? "true" : "false"));

    const std::optional<std::wstring> folder = install::CustomInstallFolder(typed);
    const std::optional<std::wstring> expectedFolder = ReferenceCustomFolder(typed);
    if (folder != expectedFolder)
        utf16_reference::Fail("CustomInstallFolder(" + Literal(typed) + ")\n  expected " + Literal(expectedFolder) +
                              "\n  actual   " + Literal(folder));

    if (folder) {
        const install::FolderRefusal refusal = install::RefusalOf(*folder, L"禾岚物流网.ico");
        const install::FolderRefusal expectedRefusal = ReferenceRefusal(*folder, L"禾岚物流网.ico");
        if (refusal != expectedRefusal)
            utf16_reference::Fail("RefusalOf(" + Literal(*folder) + ") gave " +
                                  std::to_string(static_cast<int>(refusal)) + ", expected " +
                                  std::to_string(static_cast<int>(expectedRefusal)));
    }

    PlainBox box{std::wstring(typed)};
    install::NormaliseChosenFolder(box);
    const std::wstring normalised = box.Read();
    const std::wstring expected = ReferenceNormalised(typed);
    if (normalised != expected || normalised.back() != L'\\')
        utf16_reference::Fail("NormaliseChosenFolder(" + Literal(typed) + ")\n  expected " + Literal(expected) +
                              "\n  actual   " + Literal(normalised));
    return 0;
}
