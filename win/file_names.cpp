#include "win/file_names.h"

#include <algorithm>

#include "product/paths.h"
#include "product/product.h"
#include "text/text.h"

namespace win {
namespace {

constexpr std::wstring_view kLongPrefix = L"\\\\?\\";
constexpr std::wstring_view kLongUncPrefix = L"\\\\?\\UNC\\";
constexpr std::wstring_view kTemporaryPrefix = product::kTemporaryPrefix;

bool StartsWithNoCase(std::wstring_view text, std::wstring_view prefix) {
    return text.size() >= prefix.size() && paths::SamePathText(text.substr(0, prefix.size()), prefix);
}

// One folder or file name between separators, as Windows keeps it unchanged.
// "/" too: where it is no separator ("\\?\"), no name may hold it.
bool IsPlainPiece(std::wstring_view piece) {
    if (paths::IsAlteredName(piece) || piece.size() > kMaxNameLength) return false;
    for (wchar_t c : piece)
        if (paths::IsForbiddenInName(c) || c == L'/') return false;
    return !paths::IsDeviceName(piece);
}

// Checks the pieces of `rest` (after the root), of which there must be at
// least `minimum`.
bool ArePlainPieces(std::wstring_view rest, size_t minimum) {
    size_t count = 0;
    for (;;) {
        size_t end = rest.find(L'\\');
        // For the last piece `end` is npos, and substr then takes all that remains. "server\share"
        // passes piece by piece but counts 2, too few for a minimum of 3.
        if (!IsPlainPiece(rest.substr(0, end))) return false;
        ++count;
        if (end == std::wstring_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return count >= minimum;
}

std::wstring Digits(unsigned long n) { return text::FromInt(n); }

// A run of 1..10 decimal digits at the start of `text` that fits an
// unsigned 32-bit value; how many digits it took in `length`.
std::optional<unsigned long> LeadingNumber(std::wstring_view text, size_t* length) {
    unsigned long long value = 0;
    // The loop may take an eleventh digit, so that a longer run is refused rather than cut short.
    // Eleven digits fit easily in 64 bits, so `value` cannot wrap.
    size_t i = 0;
    while (i < text.size() && i < 11 && text[i] >= L'0' && text[i] <= L'9') value = value * 10 + (text[i++] - L'0');
    // 4294967295 passes; 4294967296 also has ten digits but is over the limit.
    if (i == 0 || i > 10 || value > 0xFFFFFFFFull) return std::nullopt;
    *length = i;
    return static_cast<unsigned long>(value);
}

}  // namespace

std::optional<std::wstring> PlainFilePath(std::wstring_view path) {
    std::wstring p(path);
    bool literal = StartsWithNoCase(p, kLongPrefix);  // "\\?\": no "/" is a separator there
    if (!literal) {
        for (wchar_t& c : p)
            if (c == L'/') c = L'\\';
    }
    if (StartsWithNoCase(p, kLongUncPrefix)) {
        p.replace(0, kLongUncPrefix.size(), L"\\\\");
    } else if (literal) {
        p.erase(0, kLongPrefix.size());
        if (p.size() < 3 || p[1] != L':') return std::nullopt;  // a volume or an object, not a drive
    }
    if (p.size() > kMaxWrittenPath) return std::nullopt;
    if (p.size() >= 3 && paths::IsDriveLetter(p[0]) && p[1] == L':' && p[2] == L'\\')
        return ArePlainPieces(std::wstring_view(p).substr(3), 1) ? std::optional<std::wstring>(p) : std::nullopt;
    // "\\server\share\name": the server and the share are pieces too, so
    // "\\.\" and "\\?\" (devices and objects) never pass.
    if (p.size() > 2 && p[0] == L'\\' && p[1] == L'\\')
        return ArePlainPieces(std::wstring_view(p).substr(2), 3) ? std::optional<std::wstring>(p) : std::nullopt;
    return std::nullopt;
}

std::wstring PlainFromFinalPath(std::wstring_view finalPath) {
    if (StartsWithNoCase(finalPath, kLongUncPrefix))
        return L"\\\\" + std::wstring(finalPath.substr(kLongUncPrefix.size()));
    std::wstring_view rest = finalPath.substr(std::min(finalPath.size(), kLongPrefix.size()));
    if (StartsWithNoCase(finalPath, kLongPrefix) && rest.size() >= 2 && paths::IsDriveLetter(rest[0]) && rest[1] == L':')
        return std::wstring(rest);
    return std::wstring(finalPath);
}

std::wstring NtPathOf(std::wstring_view plainPath) {
    if (plainPath.size() >= 2 && plainPath[0] == L'\\' && plainPath[1] == L'\\')
        return L"\\??\\UNC\\" + std::wstring(plainPath.substr(2));
    return L"\\??\\" + std::wstring(plainPath);
}

std::wstring LongPathOf(std::wstring_view plainPath) {
    if (plainPath.size() >= 2 && plainPath[0] == L'\\' && plainPath[1] == L'\\')
        return L"\\\\?\\UNC\\" + std::wstring(plainPath.substr(2));
    return L"\\\\?\\" + std::wstring(plainPath);
}

std::wstring TemporaryName(unsigned long pid, unsigned long n, std::wstring_view extension) {
    return std::wstring(kTemporaryPrefix) + Digits(pid) + L"-" + Digits(n) + std::wstring(extension);
}

std::optional<unsigned long> TemporaryNamePid(std::wstring_view name, std::wstring_view extension) {
    if (!StartsWithNoCase(name, kTemporaryPrefix)) return std::nullopt;
    name.remove_prefix(kTemporaryPrefix.size());
    size_t length = 0;
    std::optional<unsigned long> pid = LeadingNumber(name, &length);
    if (!pid || length >= name.size() || name[length] != L'-') return std::nullopt;
    name.remove_prefix(length + 1);
    if (!LeadingNumber(name, &length)) return std::nullopt;
    return paths::SamePathText(name.substr(length), extension) ? pid : std::nullopt;
}

// Attempts 0 and 1 give the same name, so a caller that counts must start at 1.
std::wstring FreshName(std::wstring_view name, unsigned long pid, unsigned long attempt) {
    std::wstring_view extension = ExtensionOf(name);
    std::wstring_view stem = name.substr(0, name.size() - extension.size());
    std::wstring fresh = std::wstring(stem) + L"-" + Digits(pid);
    if (attempt > 1) fresh += L"-" + Digits(attempt);
    return fresh + std::wstring(extension);
}

}  // namespace win
