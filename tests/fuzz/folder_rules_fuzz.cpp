// The folder rules on any text (the input's bytes), against their rules
// walked character by character:
// - EndsWithBackslash: the last character is there in full and is "\";
// - CustomInstallFolder: a folder exactly for "X:\..." and "\\server\share...",
//   the typed text with one backslash added unless it ends in one;
// - NormaliseChosenFolder: the default folder for nothing usable or a text
//   ending in two backslashes; otherwise every character kept, a backslash
//   appended, and each run of n backslashes (behind a network path's leading
//   pair) shortened to ceil(n/2) by collapsing pairs; never a two-byte
//   character split or altered, and the result ends in a backslash.
#include <cstddef>
#include <cstdint>

#include "install/folder_rules.h"
#include "tests/fuzz/gbk_reference.h"

namespace {

using gbk_reference::Literal;
using gbk_reference::Text;

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// "\\server\share": two backslashes, then a server name and a share name,
// both non-empty, split at the next backslash character.
bool IsNetworkFolder(const Text& typed) {
    std::string_view s = typed.bytes();
    if (s.size() < 2 || s[0] != '\\' || s[1] != '\\') return false;
    size_t i = 2;
    while (i < s.size() && !(typed.StartsCharacter(i) && s[i] == '\\')) ++i;
    if (i == 2 || i == s.size()) return false;  // no server, or no backslash behind it
    size_t shareStart = ++i;
    while (i < s.size() && !(typed.StartsCharacter(i) && s[i] == '\\')) ++i;
    return i > shareStart;
}

std::optional<std::string> ReferenceCustomFolder(const Text& typed) {
    std::string_view s = typed.bytes();
    bool drive = s.size() >= 3 && IsLetter(s[0]) && s[1] == ':' && s[2] == '\\';
    if (!drive && !IsNetworkFolder(typed)) return std::nullopt;
    std::string folder(s);
    if (!typed.EndsWithCharacter('\\')) folder += '\\';
    return folder;
}

std::string ReferenceNormalised(std::string_view chosen) {
    std::string content(chosen);
    if (content.size() < 2) content = install::kDefaultInstallFolder;
    {
        Text t(content);
        size_t n = content.size();
        bool twoFinal = t.EndsWithCharacter('\\') && t.IsSingle(n - 2) && content[n - 2] == '\\';
        if (twoFinal) return install::kDefaultInstallFolder;
    }
    content += '\\';
    Text t(content);
    std::string out;
    size_t i = 0;
    if (content.size() >= 2 && content[0] == '\\' && content[1] == '\\') {
        out = "\\\\";
        i = 2;
    }
    while (i < content.size()) {
        if (t.StartsCharacter(i) && content[i] == '\\') {
            size_t run = 0;
            while (i < content.size() && t.StartsCharacter(i) && content[i] == '\\') ++run, ++i;
            out.append((run + 1) / 2, '\\');
        } else {
            out += content[i++];
        }
    }
    return out;
}

class PlainBox : public install::FolderBox {
public:
    explicit PlainBox(std::string content) : content_(std::move(content)) {}
    std::string Read() override { return content_; }
    void Write(const std::string& content) override { content_ = content; }

private:
    std::string content_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view typed(reinterpret_cast<const char*>(data), size);
    if (typed.find('\0') != std::string_view::npos) return 0;  // a text never holds one
    const Text t(typed);

    const bool ends = install::EndsWithBackslash(typed);
    if (ends != t.EndsWithCharacter('\\'))
        gbk_reference::Fail("EndsWithBackslash(" + Literal(typed) + ") gave " + (ends ? "true" : "false"));

    // Folder texts come from Windows' ANSI conversions, which never end in
    // half a character: appending a backslash to a lone lead byte would make
    // the two one character, which no rule here can help.
    if (t.EndsInHalfCharacter()) return 0;

    const std::optional<std::string> folder = install::CustomInstallFolder(typed);
    const std::optional<std::string> expectedFolder = ReferenceCustomFolder(t);
    if (folder != expectedFolder)
        gbk_reference::Fail("CustomInstallFolder(" + Literal(typed) + ")\n  expected " + Literal(expectedFolder) +
                            "\n  actual   " + Literal(folder));

    PlainBox box{std::string(typed)};
    install::NormaliseChosenFolder(box);
    const std::string normalised = box.Read();
    const std::string expected = ReferenceNormalised(typed);
    if (normalised != expected || !Text(normalised).EndsWithCharacter('\\'))
        gbk_reference::Fail("NormaliseChosenFolder(" + Literal(typed) + ")\n  expected " + Literal(expected) +
                            "\n  actual   " + Literal(normalised));
    return 0;
}
