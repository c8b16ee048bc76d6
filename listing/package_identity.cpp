/*
 * Derives the ProductCode expected for a version of the package and compares an installed product
 * against it. PackageProductCode builds one UTF-8 name from the upgrade code and the version,
 * hashes it with the local SHA-1 and shapes the first 16 digest bytes into a GUID.
 * JudgeRelatedProduct needs that code for its last check, after context, name and publisher, and
 * PackageVerdictText turns the verdict into log text. Nothing here keeps state, so equal input
 * gives equal output.
 */
#include "listing/package_identity.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "product/product.h"
#include "text/text.h"
#include "text/utf8.h"

namespace install {
namespace {

// `bits` must be 1 to 31, since shifting a 32-bit value by 32 is undefined; the callers pass 1, 5
// and 30.
std::uint32_t Rotate(std::uint32_t value, int bits) { return (value << bits) | (value >> (32 - bits)); }

std::array<std::uint8_t, 20> Sha1(const std::string& message) {
    std::uint32_t h[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    std::vector<std::uint8_t> data(message.begin(), message.end());
    // Taken before the padding grows `data`, because the hash covers the length of the message
    // itself. The 69-byte name that version 1.0.1 gives is padded to 120 bytes and, with the 8
    // length bytes, fills two blocks of 64.
    const std::uint64_t bits = static_cast<std::uint64_t>(data.size()) * 8;
    data.push_back(0x80);
    while (data.size() % 64 != 56) data.push_back(0);
    for (int i = 7; i >= 0; --i) data.push_back(static_cast<std::uint8_t>(bits >> (i * 8)));
    for (size_t block = 0; block < data.size(); block += 64) {
        std::uint32_t w[80];
        for (int i = 0; i < 16; ++i)
            w[i] = static_cast<std::uint32_t>(data[block + 4 * i]) << 24 | static_cast<std::uint32_t>(data[block + 4 * i + 1]) << 16 |
                   static_cast<std::uint32_t>(data[block + 4 * i + 2]) << 8 | data[block + 4 * i + 3];
        for (int i = 16; i < 80; ++i) w[i] = Rotate(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
        std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
        for (int i = 0; i < 80; ++i) {
            std::uint32_t f, k;
            if (i < 20) f = (b & c) | (~b & d), k = 0x5A827999;
            else if (i < 40) f = b ^ c ^ d, k = 0x6ED9EBA1;
            else if (i < 60) f = (b & c) | (b & d) | (c & d), k = 0x8F1BBCDC;
            else f = b ^ c ^ d, k = 0xCA62C1D6;
            const std::uint32_t next = Rotate(a, 5) + f + e + k + w[i];
            // Runs left to right, so each variable takes its neighbour's value before that
            // neighbour is overwritten.
            e = d, d = c, c = Rotate(b, 30), b = a, a = next;
        }
        h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e;
    }
    std::array<std::uint8_t, 20> digest{};
    for (int i = 0; i < 20; ++i) digest[i] = static_cast<std::uint8_t>(h[i / 4] >> (24 - 8 * (i % 4)));
    return digest;
}

// The upgrade code as msi.sh reads it from the package's source: without braces.
std::wstring_view WithoutBraces(std::wstring_view code) {
    if (code.size() >= 2 && code.front() == L'{' && code.back() == L'}') return code.substr(1, code.size() - 2);
    return code;
}

}  // namespace

std::wstring PackageProductCode(std::wstring_view upgradeCode, std::wstring_view version) {
    const std::wstring name = text::Concat(L"HelanSetup.msi ProductCode ", WithoutBraces(upgradeCode), L" ", version);
    const std::array<std::uint8_t, 20> digest = Sha1(text::ToUtf8(name));
    // The first 16 bytes as hex digits, with the version digit 5 and the
    // variant bits 10 put in as msi.sh puts them.
    constexpr char kHex[] = "0123456789ABCDEF";
    std::wstring hex;
    for (int i = 0; i < 16; ++i) {
        hex += static_cast<wchar_t>(kHex[digest[i] >> 4]);
        hex += static_cast<wchar_t>(kHex[digest[i] & 15]);
    }
    hex[12] = L'5';
    // Keeps the digit's low two bits and sets the upper two to 10, so the result is 8, 9, A or B:
    // F (15) becomes 3 | 8 = 11, which is B.
    const int variant = static_cast<int>(std::wstring(L"0123456789ABCDEF").find(hex[16]));
    hex[16] = static_cast<wchar_t>(kHex[(variant & 3) | 8]);
    return text::Concat(L"{", hex.substr(0, 8), L"-", hex.substr(8, 4), L"-", hex.substr(12, 4), L"-",
                        hex.substr(16, 4), L"-", hex.substr(20, 12), L"}");
}

// The first check that fails gives the verdict, so a product that differs in several ways is
// reported for the earliest one. Name and publisher must match exactly, while the code may differ
// in letter case; an empty version counts as OtherCode.
PackageVerdict JudgeRelatedProduct(const RelatedProduct& product, std::wstring_view upgradeCode) {
    if (!product.perMachine) return PackageVerdict::NotPerMachine;
    if (product.name != product::kName) return PackageVerdict::OtherName;
    if (product.publisher != product::kName) return PackageVerdict::OtherPublisher;
    if (product.version.empty() || !text::EqualIgnoringCase(product.code, PackageProductCode(upgradeCode, product.version)))
        return PackageVerdict::OtherCode;
    return PackageVerdict::Ours;
}

const wchar_t* PackageVerdictText(PackageVerdict verdict) {
    switch (verdict) {
        case PackageVerdict::Ours: return L"是本产品的安装包";
        case PackageVerdict::NotPerMachine: return L"不是按计算机安装的（用户自己的安装包），不删除";
        case PackageVerdict::OtherName: return L"产品名称不是本产品的，不删除";
        case PackageVerdict::OtherPublisher: return L"发布者不是本产品的，不删除";
        case PackageVerdict::OtherCode: return L"ProductCode 不是本产品该版本的，不删除";
    }
    return L"";
}

}  // namespace install
