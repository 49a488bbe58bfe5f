/*
 * Builds the second-generation ECC test certificates from one private key per party, taken either
 * from the PEM text kept with the sources or from a folder. The constructor stores the keys in
 * holders_ and then certifies each party with the key of the issuer named in kRoles, so the root
 * signs itself and both member-state keys. WriteCertificate nests BER elements: a 7F4E body of
 * fields, a 5F37 signature over that body, both wrapped in 7F21. holders_, kRoles and
 * kAllEccParties share one order, which is the numeric order of EccParty. Builtin caches one
 * instance for the process, while Load makes a new one each call.
 */
#include "TestPkiEcc.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>

#include <stdexcept>

#include "BuiltinKeys.h"
#include "TestPkiFiles.h"
#include "crypt/EccPublicKey.h"
#include "values/modConvert.h"

namespace tachosynth {
namespace {

namespace ecc = VYTachoData::ecc;

// Who holds each key: file stem, key identifier (certificate holder
// reference), equipment type of the certificate holder authorisation, and
// the party whose key signs its certificate.
struct Role {
    const char* stem;
    std::array<std::uint8_t, 8> holderReference;
    std::uint8_t equipmentType;
    // The issuer indexes kRoles through IndexOf, and that role's holderReference becomes the
    // authority reference of the certificate.
    EccParty issuer;
};

// Root: a European-style key identifier "TST", key serial 2 (the RSA test
// root has 0). Member states: nation 0x0D "D", key serials 0x11 (VU side)
// and 0x12 (card side). Equipment: extended serial numbers (serial,
// month/year 01/24, equipment type, manufacturer code 0x10).
constexpr std::array<Role, kAllEccParties.size()> kRoles{{
    {"gen2-root", {0xFD, 'T', 'S', 'T', 0x02, 0xFF, 0xFF, 0x01}, 0x0D, EccParty::Root},
    {"gen2-msca-vu", {0x0D, 'D', ' ', ' ', 0x11, 0xFF, 0xFF, 0x01}, 0x0E, EccParty::Root},
    {"gen2-msca-card", {0x0D, 'D', ' ', ' ', 0x12, 0xFF, 0xFF, 0x01}, 0x0E, EccParty::Root},
    {"gen2-vu", {0x00, 0x00, 0x10, 0x01, 0x01, 0x24, 0x06, 0x10}, 0x06, EccParty::MemberStateVu},
    {"gen2-card-driver", {0x00, 0x00, 0x20, 0x01, 0x01, 0x24, 0x01, 0x10}, 0x01, EccParty::MemberStateCard},
    {"gen2-card-workshop", {0x00, 0x00, 0x20, 0x02, 0x01, 0x24, 0x02, 0x10}, 0x02, EccParty::MemberStateCard},
    {"gen2-card-control", {0x00, 0x00, 0x20, 0x03, 0x01, 0x24, 0x03, 0x10}, 0x03, EccParty::MemberStateCard},
    {"gen2-card-company", {0x00, 0x00, 0x20, 0x04, 0x01, 0x24, 0x04, 0x10}, 0x04, EccParty::MemberStateCard},
}};

// Prefix of the holder authorisation; WriteCertificate appends the equipment type to it as a
// seventh byte.
constexpr std::array<std::uint8_t, 6> kTachographApplication{0xFF, 'S', 'M', 'R', 'D', 'T'};
// Both validity dates are constants, so repeated runs give byte-identical certificates.
constexpr std::array<std::uint8_t, 4> kEffectiveDate{0x65, 0x92, 0x00, 0x80};   // 2024-01-01 00:00:00
constexpr std::array<std::uint8_t, 4> kExpirationDate{0x8B, 0x30, 0x9E, 0x00};  // 2044-01-01 00:00:00

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what); }

// Valid as an index because EccParty lists Root through CompanyCard in the order of kRoles and
// holders_, from 0 to 7.
std::size_t IndexOf(EccParty party) { return static_cast<std::size_t>(party); }

// A null key (no private key in the PEM) and a key of another type both throw, naming origin: the
// stem for built-in keys, the file path for Load.
std::shared_ptr<EVP_PKEY> ParsePem(std::string_view pem, const std::string& origin) {
    auto key = detail::ReadPrivateKey(pem);
    if (!key || !EVP_PKEY_is_a(key.get(), "EC")) Fail(origin + ": not an EC private key");
    return key;
}

// Appends one BER element: tag of one or two bytes, definite length.
void Append(Bytes& out, std::uint16_t tag, ByteView value) {
    if (tag > 0xFF) out.push_back(static_cast<std::uint8_t>(tag >> 8));
    out.push_back(static_cast<std::uint8_t>(tag));
    const std::size_t size = value.size();
    if (size >= 0x100) {
        out.insert(out.end(), {0x82, static_cast<std::uint8_t>(size >> 8), static_cast<std::uint8_t>(size)});
    } else {
        if (size >= 0x80) out.push_back(0x81);
        out.push_back(static_cast<std::uint8_t>(size));
    }
    out.insert(out.end(), value.begin(), value.end());
}

// The public key element's content: curve identifier and uncompressed point.
Bytes PublicKeyContent(EVP_PKEY* key, const std::string& stem) {
    char group[64];
    if (EVP_PKEY_get_utf8_string_param(key, OSSL_PKEY_PARAM_GROUP_NAME, group, sizeof group, nullptr) != 1)
        Fail(stem + ": key without a named curve");
    const auto* curve = ecc::CurveByName(group);
    if (!curve) Fail(stem + ": curve " + group + " is not a tachograph curve");
    // An uncompressed point holds a 04 prefix and both coordinates, so it is 65 bytes when
    // curve->Bytes() is 32.
    Bytes point(1 + 2 * curve->Bytes());
    std::size_t size = 0;
    // A size that differs from the expected one, or a first byte other than 04, means the key did
    // not give an uncompressed point of this curve.
    if (EVP_PKEY_get_octet_string_param(key, OSSL_PKEY_PARAM_ENCODED_PUBLIC_KEY, point.data(), point.size(), &size) !=
            1 ||
        size != point.size() || point[0] != 0x04)
        Fail(stem + ": cannot read the public point");
    Bytes content;
    Append(content, 0x06, curve->oid);
    Append(content, 0x86, point);
    return content;
}

// The content elements are appended in a fixed order: 5F29, authority reference, holder
// authorisation, public key, holder reference, effective date, expiration date.
Bytes WriteCertificate(const EccTestPki::Fields& fields, EVP_PKEY* holderKey, EVP_PKEY* issuerKey) {
    Bytes authorisation(kTachographApplication.begin(), kTachographApplication.end());
    authorisation.push_back(fields.equipmentType);
    Bytes content;
    Append(content, 0x5F29, std::array<std::uint8_t, 1>{0x00});
    Append(content, 0x42, fields.authorityReference);
    Append(content, 0x5F4C, authorisation);
    Append(content, 0x7F49, PublicKeyContent(holderKey, EccTestPki::FileStem(fields.holder)));
    Append(content, 0x5F20, fields.holderReference);
    Append(content, 0x5F25, kEffectiveDate);
    Append(content, 0x5F24, kExpirationDate);
    Bytes body;
    Append(body, 0x7F4E, content);
    // The signature covers the whole 7F4E element, including its tag and length, and follows it
    // inside the outer 7F21.
    Bytes signedCertificate = body;
    Append(signedCertificate, 0x5F37, EcdsaSign(issuerKey, body));
    Bytes certificate;
    Append(certificate, 0x7F21, signedCertificate);
    return certificate;
}

}  // namespace

// All keys are stored before any certificate is written, because Certify reads the issuer's key as
// well as the holder's.
EccTestPki::EccTestPki(Keys keys) {
    for (std::size_t i = 0; i < kRoles.size(); ++i) holders_[i].key = std::move(keys[i]);
    // kRoles lists every issuer before the parties it certifies.
    for (std::size_t i = 0; i < kRoles.size(); ++i) {
        const Role& role = kRoles[i];
        holders_[i].certificate = Certify({kAllEccParties[i], role.holderReference, role.equipmentType, role.issuer,
                                           kRoles[IndexOf(role.issuer)].holderReference});
    }
}

// Only keys are read, never existing certificates, so any holder can be paired with any issuer,
// including pairings that kRoles does not list.
Bytes EccTestPki::Certify(const Fields& fields) const {
    return WriteCertificate(fields, holders_[IndexOf(fields.holder)].key.get(),
                            holders_[IndexOf(fields.issuer)].key.get());
}

// The function-local static is initialised once and thread-safely; if parsing throws, the next
// call tries again.
const EccTestPki& EccTestPki::Builtin() {
    static const EccTestPki pki = [] {
        Keys keys;
        for (std::size_t i = 0; i < kRoles.size(); ++i)
            keys[i] = ParsePem(detail::BuiltinKey(kRoles[i].stem), kRoles[i].stem);
        return EccTestPki(std::move(keys));
    }();
    return pki;
}

// Files are read in kRoles order, and the first missing or non-EC file throws, so no partial PKI
// is returned.
EccTestPki EccTestPki::Load(const std::filesystem::path& dir) {
    Keys keys;
    for (std::size_t i = 0; i < kRoles.size(); ++i) {
        const auto file = dir / (std::string(kRoles[i].stem) + ".pem");
        keys[i] = ParsePem(detail::ReadTextFile(file), file.string());
    }
    return EccTestPki(std::move(keys));
}

// The reference points into holders_ and stays valid as long as this object lives, which for
// Builtin is the rest of the process.
const Bytes& EccTestPki::Certificate(EccParty party) const { return holders_[IndexOf(party)].certificate; }

// Goes from equipment to party to its role's issuer, so DriverCard resolves to the MemberStateCard
// certificate and Vu to MemberStateVu.
const Bytes& EccTestPki::MemberStateCertificate(Equipment equipment) const {
    return Certificate(kRoles[IndexOf(PartyOf(equipment))].issuer);
}

const Bytes& EccTestPki::EquipmentCertificate(Equipment equipment) const { return Certificate(PartyOf(equipment)); }

// Because the nonces are deterministic, the same party and data always give the same r||s.
Bytes EccTestPki::Sign(EccParty party, ByteView data) const {
    return EcdsaSign(holders_[IndexOf(party)].key.get(), data);
}

Bytes EccTestPki::Sign(Equipment equipment, ByteView data) const { return Sign(PartyOf(equipment), data); }

std::string EccTestPki::RootCertificateHex() const {
    return VYTachoData::modConvert::StringToHex(Certificate(EccParty::Root));
}

// The error_code overload does not throw when the folder already exists; other failures become
// std::runtime_error naming dir.
void EccTestPki::Save(const std::filesystem::path& dir) const {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) Fail(dir.string() + ": " + error.message());
    for (std::size_t i = 0; i < kRoles.size(); ++i) {
        const std::string stem = kRoles[i].stem;
        // WriteFile truncates, so an existing certificate of the same stem is replaced.
        detail::WriteFile(dir / (stem + ".crt"), ByteView(holders_[i].certificate));
        detail::WriteFile(dir / (stem + ".pem"), detail::BuiltinKey(stem));
    }
}

std::string EccTestPki::FileStem(EccParty party) { return kRoles[IndexOf(party)].stem; }

// An Equipment value outside the listed enumerators falls out of the switch and throws
// std::invalid_argument.
EccParty EccTestPki::PartyOf(Equipment equipment) {
    switch (equipment) {
        case Equipment::Vu: return EccParty::Vu;
        case Equipment::DriverCard: return EccParty::DriverCard;
        case Equipment::WorkshopCard: return EccParty::WorkshopCard;
        case Equipment::ControlCard: return EccParty::ControlCard;
        case Equipment::CompanyCard: return EccParty::CompanyCard;
    }
    throw std::invalid_argument("unknown equipment");
}

}  // namespace tachosynth
