/*
 * Holds a seven-party RSA-1024 test PKI (root, member state and five equipment roles) and produces
 * certificates and signatures from it. Keys come from built-in PEM text, from a directory of PEM
 * files or from fresh generation. The constructor first derives each party's 144-byte key record,
 * then certifies the member state with the root and every equipment key with the member state.
 * Sign, RawSign and the certificate accessors choose the party through Equipment. Save writes
 * keys, certificates and the root key record using the .pem names that Load reads back.
 */
#include "TestPki.h"

#include <openssl/core_names.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "BuiltinKeys.h"
#include "TestPkiFiles.h"
#include "crypt/OpenSslHandles.h"
#include "values/modConvert.h"

namespace tachosynth {
namespace {

namespace openssl = VYTachoData::openssl;

// ParsePem rejects any key of another size, and moduli, signatures and raw blocks are all sized
// from this value: 128 bytes.
constexpr int kKeyBits = 1024;
constexpr std::size_t kModulusSize = kKeyBits / 8;
// The public exponent is left-padded to 8 bytes, so a key record is 8 + 128 + 8 = 144 bytes.
constexpr std::size_t kExponentSize = 8;

// Who holds each key: file stem, key identifier (certificate holder
// reference) and the equipment type of its certificate holder authorisation.
struct Role {
    const char* stem;
    // These bytes also open the key record; Certify reads them back from the signer's record as
    // the authority reference.
    std::array<std::uint8_t, 8> holderReference;
    // Written into the holder authorisation after the six application bytes; it is 0 for the root
    // and the member state.
    std::uint8_t equipmentType;
};

// Root: a European-style key identifier "TST". Member state: nation 0x0D "D",
// key serial 1. Equipment: extended serial numbers (serial, month/year 01/24,
// equipment type, manufacturer code 0x10).
constexpr std::array<Role, 7> kRoles{{
    {"root", {0xFD, 'T', 'S', 'T', 0x00, 0xFF, 0xFF, 0x01}, 0},
    {"member-state", {0x0D, 'D', ' ', ' ', 0x01, 0xFF, 0xFF, 0x01}, 0},
    {"vu", {0x00, 0x00, 0x10, 0x01, 0x01, 0x24, 0x06, 0x10}, 6},
    {"card-driver", {0x00, 0x00, 0x20, 0x01, 0x01, 0x24, 0x01, 0x10}, 1},
    {"card-workshop", {0x00, 0x00, 0x20, 0x02, 0x01, 0x24, 0x02, 0x10}, 2},
    {"card-control", {0x00, 0x00, 0x20, 0x03, 0x01, 0x24, 0x03, 0x10}, 3},
    {"card-company", {0x00, 0x00, 0x20, 0x04, 0x01, 0x24, 0x04, 0x10}, 4},
}};
constexpr std::size_t kRoot = 0;
constexpr std::size_t kMemberState = 1;
// Equipment value n selects kRoles[2 + n], so the Equipment values must follow the order vu,
// card-driver, card-workshop, card-control, card-company.
std::size_t IndexOf(Equipment equipment) { return 2 + static_cast<std::size_t>(equipment); }

constexpr std::uint8_t kCertificateProfile = 0x01;
constexpr std::array<std::uint8_t, 6> kTachographApplication{0xFF, 'T', 'A', 'C', 'H', 'O'};
constexpr std::array<std::uint8_t, 4> kEndOfValidity{0x83, 0xAA, 0x7E, 0x80};  // 2040-01-01 00:00:00

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what); }

// EVP_PKEY_free runs when the last copy of the shared pointer is released.
std::shared_ptr<EVP_PKEY> Share(EVP_PKEY* key) { return {key, EVP_PKEY_free}; }

std::shared_ptr<EVP_PKEY> ParsePem(std::string_view pem, const std::string& origin) {
    auto key = detail::ReadPrivateKey(pem);
    // A null result, another algorithm or another key size all fail with the origin named in the
    // message.
    if (!key || !EVP_PKEY_is_a(key.get(), "RSA") || EVP_PKEY_get_bits(key.get()) != kKeyBits)
        Fail(origin + ": not an RSA-1024 private key");
    return key;
}

std::string ToPem(EVP_PKEY* key) {
    // Writes an unencrypted PEM into a memory BIO. The data pointer points into the BIO's buffer,
    // so it is copied into the string before the BIO is freed.
    std::unique_ptr<BIO, openssl::Deleter<BIO, BIO_free_all>> bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1)
        Fail("cannot write a PEM key");
    char* data = nullptr;
    long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(size));
}

void AppendNumber(Bytes& out, EVP_PKEY* key, const char* param, std::size_t width) {
    BIGNUM* raw = nullptr;
    if (EVP_PKEY_get_bn_param(key, param, &raw) != 1) Fail("cannot read an RSA key");
    openssl::Bignum number(raw);
    std::size_t at = out.size();
    out.resize(at + width);
    // BN_bn2binpad left-pads with zeros to width and returns a negative value when the number
    // needs more bytes.
    if (BN_bn2binpad(number.get(), out.data() + at, static_cast<int>(width)) < 0) Fail("RSA number too wide");
}

Bytes KeyRecord(EVP_PKEY* key, const Role& role) {
    Bytes record(role.holderReference.begin(), role.holderReference.end());
    AppendNumber(record, key, OSSL_PKEY_PARAM_RSA_N, kModulusSize);
    AppendNumber(record, key, OSSL_PKEY_PARAM_RSA_E, kExponentSize);
    return record;
}

// The private-key operation with the given padding on input.
Bytes PrivateOperation(EVP_PKEY* key, int padding, ByteView input, bool sha1DigestInfo) {
    // With sha1DigestInfo set, PKCS#1 v1.5 signing wraps the 20-byte input in a SHA-1 DigestInfo.
    // With RSA_NO_PADDING the input must already be a full 128-byte block. Any output other than
    // 128 bytes fails.
    openssl::PkeyContext ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr));
    if (!ctx || EVP_PKEY_sign_init(ctx.get()) != 1 || EVP_PKEY_CTX_set_rsa_padding(ctx.get(), padding) != 1 ||
        (sha1DigestInfo && EVP_PKEY_CTX_set_signature_md(ctx.get(), EVP_sha1()) != 1))
        Fail("cannot set up RSA signing");
    Bytes out(kModulusSize);
    std::size_t size = out.size();
    if (EVP_PKEY_sign(ctx.get(), out.data(), &size, input.data(), input.size()) != 1 || size != kModulusSize)
        Fail("RSA signing failed");
    return out;
}

Bytes Sha1(ByteView data) {
    Bytes digest(20);
    if (EVP_Digest(data.data(), data.size(), digest.data(), nullptr, EVP_sha1(), nullptr) != 1) Fail("SHA-1 failed");
    return digest;
}

// Certificate content C (CPI, CAR, CHA, EOV, then the holder's key record),
// signed with ISO/IEC 9796-2 partial message recovery: Sr, Cn', CAR.
Bytes Certify(EVP_PKEY* signerKey, const Bytes& signerRecord, const Bytes& holderRecord, std::uint8_t equipmentType) {
    // The content is 1 + 8 + 6 + 1 + 4 + 144 = 164 bytes.
    Bytes content{kCertificateProfile};
    const auto authority = ByteView(signerRecord).first(8);
    content.insert(content.end(), authority.begin(), authority.end());
    content.insert(content.end(), kTachographApplication.begin(), kTachographApplication.end());
    content.push_back(equipmentType);
    content.insert(content.end(), kEndOfValidity.begin(), kEndOfValidity.end());
    content.insert(content.end(), holderRecord.begin(), holderRecord.end());

    // 128 - 1 header byte - 20 hash bytes - 1 trailer byte leaves 106 content bytes inside the
    // signed block. The hash still covers all 164 bytes.
    constexpr std::size_t kRecoverable = 106;
    Bytes block{0x6A};
    block.insert(block.end(), content.begin(), content.begin() + kRecoverable);
    const Bytes hash = Sha1(content);
    block.insert(block.end(), hash.begin(), hash.end());
    block.push_back(0xBC);

    // The certificate is the 128-byte Sr, the remaining 58 content bytes and the 8-byte reference:
    // 194 bytes in all.
    Bytes certificate = PrivateOperation(signerKey, RSA_NO_PADDING, block, false);
    certificate.insert(certificate.end(), content.begin() + kRecoverable, content.end());
    certificate.insert(certificate.end(), authority.begin(), authority.end());
    return certificate;
}

}  // namespace

TestPki::TestPki(Keys keys) {
    // All key records are built first, because certifying a party needs its signer's record.
    for (std::size_t i = 0; i < kParties; ++i) {
        parties_[i].key = std::move(keys[i]);
        parties_[i].keyRecord = KeyRecord(parties_[i].key.get(), kRoles[i]);
    }
    // The member state is signed by the root and each equipment key by the member state; the root
    // gets no certificate.
    for (std::size_t i = kMemberState; i < kParties; ++i) {
        const Party& signer = parties_[i == kMemberState ? kRoot : kMemberState];
        parties_[i].certificate =
            Certify(signer.key.get(), signer.keyRecord, parties_[i].keyRecord, kRoles[i].equipmentType);
    }
    static_assert(kRoles.size() == kParties);
}

TestPki TestPki::Builtin() {
    // Parsed and certified once; copies share the immutable keys.
    static const TestPki builtin = [] {
        Keys keys;
        for (std::size_t i = 0; i < kParties; ++i)
            keys[i] = ParsePem(detail::BuiltinKey(kRoles[i].stem), std::string("built-in key ") + kRoles[i].stem);
        return TestPki(std::move(keys));
    }();
    return builtin;
}

// Fresh keys on every call, so key records and certificates differ from run to run unless Save and
// Load carry them over.
TestPki TestPki::Generate() {
    Keys keys;
    for (auto& key : keys) {
        key = Share(EVP_RSA_gen(kKeyBits));
        if (!key) Fail("RSA key generation failed");
    }
    return TestPki(std::move(keys));
}

// Expects stem.pem for each of the seven roles; a missing or unsuitable file throws with the
// file's path.
TestPki TestPki::Load(const std::filesystem::path& dir) {
    Keys keys;
    for (std::size_t i = 0; i < kParties; ++i) {
        const auto file = dir / (std::string(kRoles[i].stem) + ".pem");
        keys[i] = ParsePem(detail::ReadTextFile(file), file.string());
    }
    return TestPki(std::move(keys));
}

void TestPki::Save(const std::filesystem::path& dir) const {
    std::error_code error;
    // The error-code form turns a failure into Fail with the path and the message; a directory
    // that already exists is fine.
    std::filesystem::create_directories(dir, error);
    if (error) Fail(dir.string() + ": " + error.message());
    for (std::size_t i = 0; i < kParties; ++i) {
        const std::string stem = kRoles[i].stem;
        detail::WriteFile(dir / (stem + ".pem"), std::string_view(ToPem(parties_[i].key.get())));
        // The root has no certificate; its key record goes to root.bin instead.
        if (i != kRoot) detail::WriteFile(dir / (stem + ".crt"), ByteView(parties_[i].certificate));
    }
    detail::WriteFile(dir / "root.bin", ByteView(parties_[kRoot].keyRecord));
}

Bytes TestPki::RootKeyRecord() const { return parties_[kRoot].keyRecord; }

std::string TestPki::RootKeyRecordHex() const { return VYTachoData::modConvert::StringToHex(RootKeyRecord()); }

Bytes TestPki::MemberStateCertificate() const { return parties_[kMemberState].certificate; }

const TestPki::Party& TestPki::Of(Equipment equipment) const { return parties_[IndexOf(equipment)]; }

Bytes TestPki::EquipmentCertificate(Equipment equipment) const { return Of(equipment).certificate; }

Bytes TestPki::EquipmentKeyRecord(Equipment equipment) const { return Of(equipment).keyRecord; }

Bytes TestPki::Sign(Equipment equipment, ByteView data) const {
    // Hashes with SHA-1, then signs with PKCS#1 v1.5 and a DigestInfo, giving a 128-byte
    // signature.
    return PrivateOperation(Of(equipment).key.get(), RSA_PKCS1_PADDING, Sha1(data), true);
}

Bytes TestPki::RawSign(Equipment equipment, ByteView block) const {
    // The caller must supply a complete 128-byte block; it is raised to the private exponent with
    // no padding added.
    if (block.size() != kModulusSize) Fail("a raw RSA block must be 128 bytes");
    return PrivateOperation(Of(equipment).key.get(), RSA_NO_PADDING, block, false);
}

std::string TestPki::FileStem(Equipment equipment) { return kRoles[IndexOf(equipment)].stem; }

}  // namespace tachosynth
