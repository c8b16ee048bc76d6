// Which related products are our packages: the ProductCode each version
// gets (the same as scripts/lib/msi.sh derives; the codes below are that
// script's), and the judgement of what Windows Installer lists.
#include "listing/package_identity.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using install::PackageVerdict;
using install::RelatedProduct;

constexpr wchar_t kUpgrade[] = L"{7F3A2C91-5B6E-4D08-A1C4-9E2B7D5F3A60}";

TEST(PackageIdentity, ProductCodeIsTheReleaseScriptsForEachVersion) {
    struct Case {
        const wchar_t* version;
        const wchar_t* code;  // helan_msi_product_code VERSION
    } cases[] = {
        {L"1.0.0", L"{83673724-724C-5DB4-BAB6-82996F01D1A2}"},
        {L"1.0.1", L"{1FC40396-EC4F-5D53-9385-8251D184BA94}"},
        {L"2.10.3", L"{C65CD6C8-6A49-5A30-A373-91D168DDD526}"},
        {L"0.0.1", L"{77E49CB3-1436-5125-85FA-1E03262F9987}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.version);
        EXPECT_EQ(install::PackageProductCode(kUpgrade, c.version), c.code);
        // The UpgradeCode with or without its braces is the same code.
        EXPECT_EQ(install::PackageProductCode(L"7F3A2C91-5B6E-4D08-A1C4-9E2B7D5F3A60", c.version), c.code);
    }
    // Another UpgradeCode, another code (a test that would pass with a
    // fixed table of codes fails here).
    EXPECT_NE(install::PackageProductCode(L"{00000000-0000-0000-0000-000000000000}", L"1.0.0"),
              L"{83673724-724C-5DB4-BAB6-82996F01D1A2}");
}

TEST(PackageIdentity, OnlyAPackageOursInEveryRespectIsOurs) {
    const RelatedProduct ours{L"{1FC40396-EC4F-5D53-9385-8251D184BA94}", true, L"禾岚物流网", L"禾岚物流网", L"1.0.1"};
    struct Case {
        const char* what;
        RelatedProduct product;
        PackageVerdict verdict;
    } cases[] = {
        {"ours", ours, PackageVerdict::Ours},
        {"ours, the code in small letters",
         {L"{1fc40396-ec4f-5d53-9385-8251d184ba94}", true, L"禾岚物流网", L"禾岚物流网", L"1.0.1"}, PackageVerdict::Ours},
        {"a user's package", {ours.code, false, ours.name, ours.publisher, ours.version}, PackageVerdict::NotPerMachine},
        {"another name", {ours.code, true, L"禾岚物流网 ", ours.publisher, ours.version}, PackageVerdict::OtherName},
        {"another publisher", {ours.code, true, ours.name, L"Other Vendor", ours.version}, PackageVerdict::OtherPublisher},
        {"another vendor's code under our names",
         {L"{11111111-2222-3333-4444-555555555555}", true, ours.name, ours.publisher, ours.version}, PackageVerdict::OtherCode},
        {"our code of another version", {ours.code, true, ours.name, ours.publisher, L"1.0.0"}, PackageVerdict::OtherCode},
        {"no version", {ours.code, true, ours.name, ours.publisher, L""}, PackageVerdict::OtherCode},
        {"nothing known", {ours.code, false, L"", L"", L""}, PackageVerdict::NotPerMachine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(install::JudgeRelatedProduct(c.product, kUpgrade), c.verdict);
        EXPECT_NE(std::wstring(install::PackageVerdictText(c.verdict)), L"");
    }
}

}  // namespace
