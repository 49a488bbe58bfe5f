// Certificate recovery (ISO/IEC 9796-2 with SHA-1) and signature checks
// (PKCS #1 v1.5 with SHA-1) of first-generation tachograph data.
#include <algorithm>
#include <array>
#include <chrono>
#include <iterator>
#include <string>
#include <exception>
#include <optional>
#include <vector>

#include "CertificateCache.h"
#include "values/DateFormat.h"
#include "values/modConvert.h"
#include "HexInput.h"
#include "Primitives.h"
#include "modCrypt.h"

namespace VYTachoData::modCrypt {
namespace {

// Certificate: Sr 128, Cn' 58, authority reference 8.
constexpr std::size_t kSrSize = 128;
constexpr std::size_t kCnSize = 58;
// Recovered Sr': 6A, Cr' 106, H' 20, BC.
constexpr std::size_t kCrSize = 106;
// Recovered content: Cr' from inside the signature followed by Cn'. The offsets below index into
// these 106 + 58 = 164 bytes.
constexpr std::size_t kContentSize = kCrSize + kCnSize;
constexpr std::size_t kAuthorityOffset = 1;   // C': CPI 1, CAR 8, CHA 7, EOV 4, holder key record
constexpr std::size_t kReferenceSize = 8;
// 20 = CPI 1 + CAR 8 + CHA 7 + EOV 4; the holder key record starts here.
constexpr std::size_t kHolderKeyOffset = 20;
// CHA follows CPI and CAR: 1 + 8 = 9. EOV follows CHA: 9 + 7 = 16.
constexpr std::size_t kAuthorisationOffset = 9;
constexpr std::size_t kAuthorisationSize = 7;
constexpr std::size_t kEndOfValidityOffset = 16;
// CHA: the tachograph application identifier, then the equipment type
// (00h for a member state).
constexpr std::array<std::uint8_t, 6> kTachographApplication{0xFF, 'T', 'A', 'C', 'H', 'O'};
constexpr std::uint8_t kMemberStateType = 0x00;
constexpr std::uint8_t kVuType = 0x06;
constexpr std::uint8_t kFirstCardType = 0x01, kLastCardType = 0x05;

// Everything before the hash in a PKCS #1 v1.5 SHA-1 signature block:
// 00 01, FF padding, 00, then the DER DigestInfo prefix of SHA-1.
constexpr std::array<std::uint8_t, 15> kSha1DigestInfo{0x30, 0x21, 0x30, 0x09, 0x06, 0x05, 0x2B, 0x0E,
                                                       0x03, 0x02, 0x1A, 0x05, 0x00, 0x04, 0x14};
// The SHA-1 hash fills the last 20 bytes of the block, so everything before it is fixed prefix.
constexpr std::size_t kHashOffset = kSignatureSize - std::tuple_size_v<detail::Sha1Digest>;

// For a block of n bytes the hash starts at n-20 and the DigestInfo at n-35; the 00 separator is
// at n-36 and FF fills bytes 2 through n-37.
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

// Public-key RSA on the signature recovers the padded block, which must equal the fixed prefix
// followed by the SHA-1 of signedData. A null key, a wrong signature length or a failed RSA or
// hash step gives false.
bool VerifySignature(const detail::RsaPublicKey* key, ByteView signature, ByteView signedData) {
    if (!key || signature.size() != kSignatureSize) return false;
    std::array<std::uint8_t, kSignatureSize> block;
    detail::Sha1Digest hash;
    if (!key->Apply(signature, block) || !detail::Sha1(signedData, hash)) return false;
    // The whole block is compared, padding included: a block that only
    // matches at a few positions leaves room for forged signatures.
    return std::equal(kSignaturePrefix.begin(), kSignaturePrefix.end(), block.begin()) &&
           std::equal(hash.begin(), hash.end(), block.begin() + kHashOffset);
}

std::string Day(std::uint32_t timeReal) {
    // timeReal counts seconds since 1970 in UTC; only the date part is shown.
    return FormatDateTime(std::chrono::sys_seconds(std::chrono::seconds(timeReal)), "yyyy-mm-dd");
}

// Turns a std::exception from check into a value-initialised result of check's type: false for
// bool, 0 for std::int32_t, a default SignatureCheck.
template <class Check>
auto NeverThrows(Check&& check) noexcept -> decltype(check()) {
    try {
        return check();
    } catch (const std::exception&) {
        return {};
    }
}

// All or nothing: a single text that DecodeHex rejects makes the whole list nullopt.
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

bool SameReference(ByteView keyRecord, ByteView certificate) {
    // The first 8 bytes of a key record are its holder reference, which is compared with the
    // certificate's trailing authority reference.
    return std::equal(keyRecord.begin(), keyRecord.begin() + kReferenceSize, certificate.end() - kReferenceSize);
}

// Offers the root keys to try (type -1 European, 1 test) to tryRoot until it
// returns true: the one whose holder reference names the certificate's
// authority first. Only a root whose key really signed the certificate
// verifies it, so the order changes the work, not the result. The test root
// is read only when the European root is not enough.
template <class TryRoot>
void ForEachRoot(ByteView certificate, TryRoot&& tryRoot) {
    const ByteView european = EuropeanRootKey();
    const bool europeanNamed = SameReference(european, certificate);
    // Order: the named European root, the named test root, the unnamed European root, then the
    // unnamed test root. Named and unnamed exclude each other, so each root is offered at most
    // once, and without a test root only the European one is tried.
    if (europeanNamed && tryRoot(std::int32_t{-1}, european)) return;
    const auto test = TestRootKey();
    if (test && SameReference(*test, certificate) && tryRoot(std::int32_t{1}, ByteView(*test))) return;
    if (!europeanNamed && tryRoot(std::int32_t{-1}, european)) return;
    if (test && !SameReference(*test, certificate)) tryRoot(std::int32_t{1}, ByteView(*test));
}

std::string TypeText(std::uint8_t type) {
    static constexpr const char* kTexts[] = {"member state", "driver card",  "workshop card", "control card",
                                             "company card", "manufacturing card", "vehicle unit", "motion sensor"};
    // A type past the table prints its number, e.g. 9 as "equipment type 9".
    return type < std::size(kTexts) ? kTexts[type] : "equipment type " + std::to_string(type);
}

// Why check's holder authorisation does not fit the role; empty when it does.
std::string RoleProblem(const CertificateCheck& check, const char* what, const char* role,
                        bool (*allowed)(std::uint8_t, const SignatureExpectation&),
                        const SignatureExpectation& expected) {
    const ByteView cha = check.HolderAuthorisation();
    // The first six CHA bytes must be the application identifier; the equipment type is
    // cha.back(), the seventh byte.
    if (!std::equal(kTachographApplication.begin(), kTachographApplication.end(), cha.begin()))
        return std::string(what) + ": holder authorisation " + modConvert::StringToHex(cha) + " is not the tachograph application's";
    if (!allowed(cha.back(), expected))
        return std::string(what) + ": holder is a " + TypeText(cha.back()) + ", not " + role;
    return {};
}

// Why certificate does not name issuer as its authority; empty when it does.
std::string IssuerProblem(const CertificateCheck& issuer, const CertificateCheck& certificate, const char* what) {
    // The member state's holder reference must equal the authority reference inside the equipment
    // certificate's signed content, not its plain trailing copy.
    const ByteView holder = issuer.HolderKeyRecord().first(kReferenceSize);
    const ByteView authority = ByteView(certificate.content).subspan(kAuthorityOffset, kReferenceSize);
    if (std::equal(holder.begin(), holder.end(), authority.begin())) return {};
    return std::string(what) + ": authority reference " + modConvert::StringToHex(authority) +
           " is not the member state's " + modConvert::StringToHex(holder);
}

bool MemberStateRole(std::uint8_t type, const SignatureExpectation&) { return type == kMemberStateType; }

// With a cardType of 1 to 5 expected, only that card type passes, and any other cardType accepts
// every card type. Any accepts every type except the member state.
bool EquipmentRole(std::uint8_t type, const SignatureExpectation& expected) {
    using Signer = SignatureExpectation::Signer;
    switch (expected.signer) {
        case Signer::Vu: return type == kVuType;
        case Signer::Card:
            if (expected.cardType >= kFirstCardType && expected.cardType <= kLastCardType) return type == expected.cardType;
            return type >= kFirstCardType && type <= kLastCardType;
        case Signer::Any: break;
    }
    return type != kMemberStateType;
}

const char* EquipmentName(const SignatureExpectation& expected) {
    switch (expected.signer) {
        case SignatureExpectation::Signer::Vu: return "VU certificate";
        case SignatureExpectation::Signer::Card: return "card certificate";
        case SignatureExpectation::Signer::Any: break;
    }
    return "equipment certificate";
}

const char* RoleText(const SignatureExpectation& expected) {
    switch (expected.signer) {
        case SignatureExpectation::Signer::Vu: return "a vehicle unit";
        case SignatureExpectation::Signer::Card:
            return expected.cardType >= kFirstCardType && expected.cardType <= kLastCardType ? "this card's type"
                                                                                            : "a tachograph card";
        case SignatureExpectation::Signer::Any: break;
    }
    return "a piece of equipment";
}

// "VU certificate ended 2030-01-01, signed 2031-02-03" when check ended before signedAt.
std::string ValidityNote(const CertificateCheck& check, const char* what, const SignatureExpectation& expected) {
    const auto end = check.EndOfValidity();
    // No note when the signing time is unknown or the certificate has no end date. Signing exactly
    // at the end second still counts as in time.
    if (!expected.signedAt || !end || *expected.signedAt <= *end) return {};
    return std::string(what) + " expired " + Day(*end) + ", signed " + Day(*expected.signedAt);
}

}  // namespace

ByteView CertificateCheck::HolderKeyRecord() const {
    // Empty unless the content was fully recovered; content is only filled after header and
    // trailer matched.
    if (content.size() != kContentSize) return {};
    return ByteView(content).subspan(kHolderKeyOffset, kKeyRecordSize);
}

ByteView CertificateCheck::HolderAuthorisation() const {
    if (content.size() != kContentSize) return {};
    return ByteView(content).subspan(kAuthorisationOffset, kAuthorisationSize);
}

std::optional<std::uint32_t> CertificateCheck::EndOfValidity() const {
    if (content.size() != kContentSize) return std::nullopt;
    const ByteView eov = ByteView(content).subspan(kEndOfValidityOffset, 4);
    // Four big-endian bytes of seconds; all FF bytes mean no end date.
    const std::uint32_t value =
        std::uint32_t{eov[0]} << 24 | std::uint32_t{eov[1]} << 16 | std::uint32_t{eov[2]} << 8 | eov[3];
    if (value == 0xFFFFFFFF) return std::nullopt;
    return value;
}

namespace detail {

// Raw RSA on Sr gives Sr', whose first byte must be 6A and last BC. Cr' and Cn' then form the
// content, whose SHA-1 must equal H', and the plain authority copy must match the signed one. Each
// step sets its own flag, so a failed check still shows how far it got; only a wrong certificate
// length gives nullopt.
std::optional<CertificateCheck> CheckCertificateWith(const RsaPublicKey& issuer, ByteView certificate) {
    if (certificate.size() != kCertificateSize) return std::nullopt;
    CertificateCheck check;
    std::array<std::uint8_t, kSrSize> recovered;
    if (!issuer.Apply(certificate.first(kSrSize), recovered)) return check;
    check.header = recovered.front() == 0x6A;
    check.trailer = recovered.back() == 0xBC;
    if (!check.header || !check.trailer) return check;

    check.content.reserve(kContentSize);
    // In the 128 recovered bytes, Cr' sits at 1 to 106, H' at 107 to 126 and BC at 127.
    check.content.assign(recovered.begin() + 1, recovered.begin() + 1 + kCrSize);
    auto cn = certificate.subspan(kSrSize, kCnSize);
    check.content.insert(check.content.end(), cn.begin(), cn.end());
    Sha1Digest hash;
    check.hash = Sha1(check.content, hash) && std::equal(hash.begin(), hash.end(), recovered.begin() + 1 + kCrSize);
    // The trailing authority reference is outside the signature; a copy that
    // differs from the signed one marks an altered certificate.
    auto plainAuthority = certificate.last(kReferenceSize);
    check.authority = std::equal(plainAuthority.begin(), plainAuthority.end(),
                                 check.content.begin() + kAuthorityOffset);
    return check;
}

}  // namespace detail

// Wrong lengths give nullopt, and a record that builds no key gives a default check. This path
// does not use the cache.
std::optional<CertificateCheck> CheckCertificate(ByteView keyRecord, ByteView certificate) {
    if (keyRecord.size() != kKeyRecordSize || certificate.size() != kCertificateSize) return std::nullopt;
    const auto issuer = detail::RsaPublicKey::FromRecord(keyRecord);
    if (!issuer) return CertificateCheck{};
    return detail::CheckCertificateWith(*issuer, certificate);
}

// Walks the chain from the root: each certificate must verify under the key record before it, and
// its holder key becomes the next issuer. The signature is then checked with the last holder key;
// an empty list checks it with the root key itself.
bool VerifyChain(ByteView signedData, ByteView signature, ByteView rootKeyRecord,
                 std::span<const Bytes> certificates) {
    return NeverThrows([&] {
        std::shared_ptr<const detail::RsaPublicKey> key = detail::RsaPublicKey::FromRecord(rootKeyRecord);
        ByteView keyRecord = rootKeyRecord;
        std::shared_ptr<const detail::CheckedCertificate> current;
        for (const Bytes& certificate : certificates) {
            current = detail::CheckCertificateOnce(keyRecord, certificate);
            // keyRecord views content owned by current's entry, so current must keep that entry
            // alive until the next lookup has used it, even if the cache evicts it meanwhile.
            if (!current || !current->check.Verified()) return false;
            key = current->holderKey;
            keyRecord = current->check.HolderKeyRecord();
        }
        return VerifySignature(key.get(), signature, signedData);
    });
}

bool TestCertificateWithKey(std::string_view keyRecordHex, std::string_view certificateHex) {
    return NeverThrows([&] {
        auto key = detail::DecodeHex(keyRecordHex, kKeyRecordSize);
        auto certificate = detail::DecodeHex(certificateHex, kCertificateSize);
        if (!key || !certificate) return false;
        auto check = detail::CheckCertificateOnce(*key, *certificate);
        return check && check->check.Verified();
    });
}

// -1 when the European root verifies the certificate, 1 when the test root does, and 0 when
// neither does or the hex is rejected; the first root that verifies ends the search.
std::int32_t TestCertificate(std::string_view certificateHex) {
    return NeverThrows([&]() -> std::int32_t {
        auto certificate = detail::DecodeHex(certificateHex, kCertificateSize);
        std::int32_t type = 0;
        if (certificate)
            ForEachRoot(*certificate, [&](std::int32_t root, ByteView key) {
                if (detail::CheckCertificateOnce(key, *certificate)->check.Verified()) type = root;
                return type != 0;
            });
        return type;
    });
}

bool TestSignature(ByteView signedData, std::string_view signatureHex, std::string_view rootKeyRecordHex,
                   const std::vector<std::string>& certificatesHex) {
    return NeverThrows([&] {
        // Every input is decoded first; any rejected text gives false before any RSA work.
        auto signature = detail::DecodeHex(signatureHex, kSignatureSize);
        auto root = detail::DecodeHex(rootKeyRecordHex, kKeyRecordSize);
        auto certificates = DecodeCertificates(certificatesHex);
        return signature && root && certificates && VerifyChain(signedData, *signature, *root, *certificates);
    });
}

// Hex form taking exactly one member-state and one equipment certificate; the byte overload of
// CheckSignature decides.
bool CheckSignature(ByteView signedData, std::string_view signatureHex, std::string_view memberStateCertificateHex,
                    std::string_view equipmentCertificateHex) {
    return NeverThrows([&] {
        auto signature = detail::DecodeHex(signatureHex, kSignatureSize);
        auto certificates =
            DecodeCertificates(std::array<std::string_view, 2>{memberStateCertificateHex, equipmentCertificateHex});
        return signature && certificates && CheckSignature(signedData, *signature, (*certificates)[0], (*certificates)[1]);
    });
}

SignatureCheck CheckSignatureSteps(ByteView signedData, ByteView signature, ByteView memberStateCertificate,
                                   ByteView equipmentCertificate, const SignatureExpectation& expected) {
    return NeverThrows([&] {
        SignatureCheck result;
        // A member-state certificate of the wrong length returns the default result before any
        // root is tried.
        if (memberStateCertificate.size() != kCertificateSize) return result;
        // The step reported is the furthest any root got; a certificate
        // that verifies but holds the wrong role stops at its own step.
        ForEachRoot(memberStateCertificate, [&](std::int32_t, ByteView root) {
            auto memberState = detail::CheckCertificateOnce(root, memberStateCertificate);
            if (!memberState->check.Verified()) return false;
            result.reason = RoleProblem(memberState->check, "member-state certificate", "a member state",
                                        MemberStateRole, expected);
            if (!result.reason.empty()) return false;
            // std::max keeps the furthest step any root reached. reason is rewritten whenever a
            // root reaches a role check, and it stays empty if the equipment certificate then
            // fails to verify.
            result.failed = std::max(result.failed, SignatureStep::EquipmentCertificate);
            auto equipment = detail::CheckCertificateOnce(memberState->check.HolderKeyRecord(), equipmentCertificate);
            // equipment is null when the equipment certificate has the wrong length.
            if (!equipment || !equipment->check.Verified()) return false;
            result.reason = RoleProblem(equipment->check, EquipmentName(expected), RoleText(expected), EquipmentRole,
                                        expected);
            if (result.reason.empty())
                result.reason = IssuerProblem(memberState->check, equipment->check, EquipmentName(expected));
            if (!result.reason.empty()) return false;
            result.failed = SignatureStep::Signature;
            result.valid = VerifySignature(equipment->holderKey.get(), signature, signedData);
            if (!result.valid) return false;
            result.failed = SignatureStep::None;
            // Only the first note is kept: an expired member-state certificate hides an expired
            // equipment certificate. Neither affects valid.
            result.note = ValidityNote(memberState->check, "member-state certificate", expected);
            if (result.note.empty()) result.note = ValidityNote(equipment->check, EquipmentName(expected), expected);
            return true;
        });
        return result;
    });
}

bool CheckSignature(ByteView signedData, ByteView signature, ByteView memberStateCertificate,
                    ByteView equipmentCertificate) {
    // Uses the default expectation and keeps only valid; the failed step, reason and note are
    // dropped.
    return CheckSignatureSteps(signedData, signature, memberStateCertificate, equipmentCertificate).valid;
}

}  // namespace VYTachoData::modCrypt
