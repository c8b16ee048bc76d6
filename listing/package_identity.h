// What makes an installed Windows Installer product one of our packages.
// Any package may carry our UpgradeCode, and anyone with administrator
// rights may add a product to the UpgradeCode's list: a product counts as
// ours only when everything about it is what our release builds make.
// Portable: the caller reads the facts from Windows Installer
// (listing/installer_package.h).
#pragma once

#include <string>
#include <string_view>

namespace install {

// The ProductCode that scripts/lib/msi.sh derives for a version of the
// package ("1.0.1"): a name-based GUID (the layout of RFC 4122, version 5)
// of SHA-1("HelanSetup.msi ProductCode " + UpgradeCode + " " + version), in
// capitals and braces. The same version, the same code.
std::wstring PackageProductCode(std::wstring_view upgradeCode, std::wstring_view version);

// A related product as Windows Installer lists it.
struct RelatedProduct {
    std::wstring code;          // "{…}", as MsiEnumRelatedProducts gives it
    bool perMachine = false;    // installed in the machine's context
    std::wstring name;          // ProductName
    std::wstring publisher;     // Publisher (the package's Manufacturer)
    std::wstring version;       // VersionString
};

enum class PackageVerdict {
    Ours,
    NotPerMachine,  // a user's package: anyone may install it without rights
    OtherName,
    OtherPublisher,
    OtherCode,      // not the code our versioning derives for its version
};

PackageVerdict JudgeRelatedProduct(const RelatedProduct& product, std::wstring_view upgradeCode);

// For the log.
const wchar_t* PackageVerdictText(PackageVerdict verdict);

}  // namespace install
