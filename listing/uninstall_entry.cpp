/*
 * Turns the facts of an installation into the list of registry values for its uninstall entry.
 * UninstallEntryValues first refuses facts it cannot use, then builds the command line, size and
 * date, with small helpers making the text and number values. It writes nothing itself, so a
 * refusal leaves no partial entry behind.
 */
#include "listing/uninstall_entry.h"

#include "product/paths.h"
#include "product/product.h"

namespace install {
namespace {

// The month is checked before it indexes `kDays`, which allows 29 days in February; the last line
// then refuses the 29th outside leap years. So 29 February passes for 2000 but not for 1900.
bool IsDate(int year, int month, int day) {
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1601 || year > 9999 || month < 1 || month > 12 || day < 1 || day > kDays[month - 1]) return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month != 2 || day < 29 || leap;
}

// Fills from the right and pads with zeros: 7 at width 2 gives "07". `value` must not be negative,
// and digits beyond `width` are dropped.
std::wstring Digits(int value, int width) {
    std::wstring text(static_cast<size_t>(width), L'0');
    for (int i = width - 1; i >= 0; --i, value /= 10) text[static_cast<size_t>(i)] = static_cast<wchar_t>(L'0' + value % 10);
    return text;
}

EntryValue Text(const wchar_t* name, std::wstring text) {
    return {name, EntryValue::Type::String, std::move(text), 0};
}

EntryValue Number(const wchar_t* name, std::uint32_t number) { return {name, EntryValue::Type::Number, {}, number}; }

}  // namespace

std::optional<std::vector<EntryValue>> UninstallEntryValues(const EntryFacts& facts) {
    // Quoted as it stands: a local path never holds a quotation mark, which
    // ClassifyPath refuses along with every other character Windows forbids.
    if (paths::ClassifyPath(facts.installerCopy) != paths::PathKind::Local ||
        !paths::SamePathText(paths::NameOf(facts.installerCopy), product::kInstallerCopy))
        return std::nullopt;
    if (facts.productVersion.empty() || !IsDate(facts.year, facts.month, facts.day)) return std::nullopt;
    const std::wstring uninstall = L"\"" + facts.installerCopy + L"\" /UNINSTALL";
    // Rounds up to whole KiB, so 1025 bytes give 2. Adding the remainder's test after the division
    // cannot overflow, as adding 1023 before it could.
    const std::uint64_t kib = facts.installedBytes / 1024 + (facts.installedBytes % 1024 != 0);
    return std::vector<EntryValue>{
        Text(L"DisplayName", product::kName),
        Text(L"DisplayVersion", facts.productVersion),
        Text(L"Publisher", facts.companyName.empty() ? std::wstring(product::kName) : facts.companyName),
        Text(L"DisplayIcon", facts.iconFile),
        Text(L"InstallLocation", facts.installFolder),
        Text(L"InstallDate", Digits(facts.year, 4) + Digits(facts.month, 2) + Digits(facts.day, 2)),
        Number(L"EstimatedSize", kib > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(kib)),
        Text(L"URLInfoAbout", facts.siteAddress),
        Text(L"UninstallString", uninstall),
        Text(L"QuietUninstallString", uninstall + L" /S"),
        Number(L"NoModify", 1),
        Number(L"NoRepair", 1),
    };
}

}  // namespace install
