// Certificate recovery (ISO/IEC 9796-2 with SHA-1) and signature checks
// (PKCS #1 v1.5 with SHA-1) of first-generation tachograph data.
#include <algorithm>
#include <array>
#include <exception>
#include <optional>
#include <vector>

#include "HexInput.h"
#include "Primitives.h"
#include "Settings.h"
#include "modCrypt.h"

namespace VYTachoData::modCrypt {
namespace {

// Key record: holder reference 8, modulus 128, exponent 8.
ByteView Modulus(ByteView keyRecord) { return keyRecord.subspan(8, 128); }
ByteView Exponent(ByteView keyRecord) { return keyRecord.subspan(136, 8); }

// Certificate: Sr 128, Cn' 58, authority reference 8.
constexpr std::size_t kSrSize = 128;
constexpr std::size_t kCnSize = 58;
// Recovered Sr': 6A, Cr' 106, H' 20, BC.
constexpr std::size_t kCrSize = 106;
constexpr std::size_t kContentSize = kCrSize + kCnSize;
constexpr std::size_t kAuthorityOffset = 1;   // C': CPI 1, CAR 8, CHA 7, EOV 4, holder key record
constexpr std::size_t kReferenceSize = 8;
constexpr std::size_t kHolderKeyOffset = 20;

// Everything before the hash in a PKCS #1 v1.5 SHA-1 signature block:
// 00 01, FF padding, 00, then the DER DigestInfo prefix of SHA-1.
constexpr std::array<std::uint8_t, 15> kSha1DigestInfo{0x30, 0x21, 0x30, 0x09, 0x06, 0x05, 0x2B, 0x0E,
                                                       0x03, 0x02, 0x1A, 0x05, 0x00, 0x04, 0x14};
constexpr std::size_t kHashOffset = kSignatureSize - std::tuple_size_v<detail::Sha1Digest>;

constexpr std::array<std::uint8_t, kHashOffset> SignaturePrefix() {
    std::array<std::uint8_t, kHashOffset> prefix{};
    prefix[0] = 0x00;
    prefix[1] = 0x01;
    const std::size_t infoAt = kHashOffset - kSha1DigestInfo.size();
    for (std::size_t i = 2; i + 1 < infoAt; ++i) prefix[i] = 0xFF;
    prefix[infoAt - 1] = 0x00;
    for (std::size_t i = 0; i < kSha1DigestInfo.size(); ++i) prefix[infoAt + i] = kSha1DigestInfo[i];
    return prefix;
}
constexpr auto kSignaturePrefix = SignaturePrefix();

bool VerifySignature(ByteView keyRecord, ByteView signature, ByteView signedData) {
    if (keyRecord.size() != kKeyRecordSize || signature.size() != kSignatureSize) return false;
    std::array<std::uint8_t, kSignatureSize> block;
    detail::Sha1Digest hash;
    if (!detail::RsaPublic(Modulus(keyRecord), Exponent(keyRecord), signature, block) ||
        !detail::Sha1(signedData, hash))
        return false;
    // The whole block is compared, padding included: a block that only
    // matches at a few positions leaves room for forged signatures.
    return std::equal(kSignaturePrefix.begin(), kSignaturePrefix.end(), block.begin()) &&
           std::equal(hash.begin(), hash.end(), block.begin() + kHashOffset);
}

template <class Check>
bool NeverThrows(Check&& check) noexcept {
    try {
        return check();
    } catch (const std::exception&) {
        return false;
    }
}

template <class Texts>
std::optional<std::vector<Bytes>> DecodeCertificates(const Texts& hex) {
    std::vector<Bytes> certificates;
    for (std::string_view text : hex) {
        auto certificate = detail::DecodeHex(text, kCertificateSize);
        if (!certificate) return std::nullopt;
        certificates.push_back(std::move(*certificate));
    }
    return certificates;
}

}  // namespace

ByteView CertificateCheck::HolderKeyRecord() const {
    if (content.size() != kContentSize) return {};
    return ByteView(content).subspan(kHolderKeyOffset, kKeyRecordSize);
}

std::optional<CertificateCheck> CheckCertificate(ByteView keyRecord, ByteView certificate) {
    if (keyRecord.size() != kKeyRecordSize || certificate.size() != kCertificateSize) return std::nullopt;
    CertificateCheck check;
    std::array<std::uint8_t, kSrSize> recovered;
    if (!detail::RsaPublic(Modulus(keyRecord), Exponent(keyRecord), certificate.first(kSrSize), recovered))
        return check;
    check.header = recovered.front() == 0x6A;
    check.trailer = recovered.back() == 0xBC;
    if (!check.header || !check.trailer) return check;

    check.content.reserve(kContentSize);
    check.content.assign(recovered.begin() + 1, recovered.begin() + 1 + kCrSize);
    auto cn = certificate.subspan(kSrSize, kCnSize);
    check.content.insert(check.content.end(), cn.begin(), cn.end());
    detail::Sha1Digest hash;
    check.hash = detail::Sha1(check.content, hash) &&
                 std::equal(hash.begin(), hash.end(), recovered.begin() + 1 + kCrSize);
    // The trailing authority reference is outside the signature; a copy that
    // differs from the signed one marks an altered certificate.
    auto plainAuthority = certificate.last(kReferenceSize);
    check.authority = std::equal(plainAuthority.begin(), plainAuthority.end(),
                                 check.content.begin() + kAuthorityOffset);
    return check;
}

bool VerifyChain(ByteView signedData, ByteView signature, ByteView rootKeyRecord,
                 std::span<const Bytes> certificates) {
    return NeverThrows([&] {
        CertificateCheck current;
        ByteView key = rootKeyRecord;
        for (const Bytes& certificate : certificates) {
            auto check = CheckCertificate(key, certificate);
            if (!check || !check->Verified()) return false;
            current = std::move(*check);
            key = current.HolderKeyRecord();
        }
        return VerifySignature(key, signature, signedData);
    });
}

bool TestCertificateWithKey(std::string_view keyRecordHex, std::string_view certificateHex) {
    return NeverThrows([&] {
        auto key = detail::DecodeHex(keyRecordHex, kKeyRecordSize);
        auto certificate = detail::DecodeHex(certificateHex, kCertificateSize);
        if (!key || !certificate) return false;
        auto check = CheckCertificate(*key, *certificate);
        return check && check->Verified();
    });
}

std::int32_t TestCertificate(std::string_view certificateHex) {
    try {
        auto certificate = detail::DecodeHex(certificateHex, kCertificateSize);
        if (!certificate) return 0;
        auto verifies = [&](ByteView root) {
            auto check = CheckCertificate(root, *certificate);
            return check && check->Verified();
        };
        if (verifies(EuropeanRootKey())) return -1;
        auto testRoot = TestRootKey();
        return testRoot && verifies(*testRoot) ? 1 : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

bool TestSignature(ByteView signedData, std::string_view signatureHex, std::string_view rootKeyRecordHex,
                   const std::vector<std::string>& certificatesHex) {
    return NeverThrows([&] {
        auto signature = detail::DecodeHex(signatureHex, kSignatureSize);
        auto root = detail::DecodeHex(rootKeyRecordHex, kKeyRecordSize);
        auto certificates = DecodeCertificates(certificatesHex);
        return signature && root && certificates && VerifyChain(signedData, *signature, *root, *certificates);
    });
}

bool CheckSignature(ByteView signedData, std::string_view signatureHex, std::string_view memberStateCertificateHex,
                    std::string_view equipmentCertificateHex) {
    return NeverThrows([&] {
        auto signature = detail::DecodeHex(signatureHex, kSignatureSize);
        auto certificates =
            DecodeCertificates(std::array<std::string_view, 2>{memberStateCertificateHex, equipmentCertificateHex});
        return signature && certificates && CheckSignature(signedData, *signature, (*certificates)[0], (*certificates)[1]);
    });
}

bool CheckSignature(ByteView signedData, ByteView signature, ByteView memberStateCertificate,
                    ByteView equipmentCertificate) {
    return NeverThrows([&] {
        const std::array<Bytes, 2> certificates{Bytes(memberStateCertificate.begin(), memberStateCertificate.end()),
                                                Bytes(equipmentCertificate.begin(), equipmentCertificate.end())};
        // The test root is read only when the European root does not verify.
        if (VerifyChain(signedData, signature, EuropeanRootKey(), certificates)) return true;
        auto testRoot = TestRootKey();
        return testRoot && VerifyChain(signedData, signature, *testRoot, certificates);
    });
}

}  // namespace VYTachoData::modCrypt
