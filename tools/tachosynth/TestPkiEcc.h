#pragma once
// The ECC test PKI of second-generation tachograph data, next to the RSA one
// of TestPki.h. Keys are kept with the sources (keys/gen2-*.pem): the root
// and both member-state keys on brainpoolP256r1, the VU key on NIST P-256
// (so both curve families run through every chain), the card keys on
// brainpoolP256r1.
//
//   root (self-signed, CHR FD 'T' 'S' 'T' 02 FF FF 01)
//    ├─ member state, VU side   (MSCA_VU-EGF)  ── VU sign certificate
//    └─ member state, card side (MSCA_Card)    ── card sign certificates:
//                                                driver, workshop, control, company
//
// Use from the VU and card synthesis:
//   const EccTestPki& pki = EccTestPki::Builtin();
//   Bytes msca = pki.MemberStateCertificate(Equipment::Vu);  // certificate records
//   Bytes cert = pki.EquipmentCertificate(Equipment::Vu);
//   Bytes rs   = pki.Sign(Equipment::Vu, signedBytes);       // plain r||s, 64 bytes here
// Certificates are made once per process; ECDSA nonces are deterministic
// (RFC 6979), so the same data gives the same signature on every run.
#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include <openssl/types.h>

#include "TestPki.h"
#include "values/Bytes.h"

namespace tachosynth {

enum class EccParty { Root, MemberStateVu, MemberStateCard, Vu, DriverCard, WorkshopCard, ControlCard, CompanyCard };
inline constexpr std::array kAllEccParties{EccParty::Root,        EccParty::MemberStateVu, EccParty::MemberStateCard,
                                           EccParty::Vu,          EccParty::DriverCard,    EccParty::WorkshopCard,
                                           EccParty::ControlCard, EccParty::CompanyCard};

// Plain r||s ECDSA signature of data with any EC private key, hashed with the
// SHA-2 that fits its curve, with the deterministic nonce of RFC 6979
// (TestPkiEcdsa.cpp). Throws std::runtime_error if OpenSSL fails.
Bytes EcdsaSign(EVP_PKEY* key, ByteView data);

class EccTestPki {
public:
    // The keys kept with the sources, parsed and certified once per process.
    static const EccTestPki& Builtin();
    // The PEM keys <stem>.pem of a folder written by Save, certified in the
    // same roles; throws std::runtime_error naming a file that is missing or
    // holds no EC private key.
    static EccTestPki Load(const std::filesystem::path& dir);

    // The party's card-verifiable certificate (the root's is self-signed).
    const Bytes& Certificate(EccParty party) const;
    // The member-state certificate above an equipment's certificate.
    const Bytes& MemberStateCertificate(Equipment equipment) const;
    // The equipment's sign certificate (VU_Sign, Card_Sign).
    const Bytes& EquipmentCertificate(Equipment equipment) const;
    // Plain r||s ECDSA signature of data with the party's key, hashed with
    // the SHA-2 that fits its curve. Throws std::runtime_error if OpenSSL fails.
    Bytes Sign(EccParty party, ByteView data) const;
    Bytes Sign(Equipment equipment, ByteView data) const;

    // A certificate of any holder's key under any issuer's key, with the
    // references and equipment type given: for link certificates and other
    // chains built on purpose (the PKI's own certificates use the same writer).
    struct Fields {
        EccParty holder;
        std::array<std::uint8_t, 8> holderReference;
        std::uint8_t equipmentType;
        EccParty issuer;
        std::array<std::uint8_t, 8> authorityReference;
    };
    Bytes Certify(const Fields& fields) const;

    // Upper-case hexadecimal of the root certificate: the TestRootCertificate setting.
    std::string RootCertificateHex() const;

    // Writes <stem>.crt for every party (gen2-root.crt, gen2-msca-vu.crt,
    // gen2-msca-card.crt, gen2-vu.crt, gen2-card-driver.crt, gen2-card-workshop.crt,
    // gen2-card-control.crt, gen2-card-company.crt) and the PEM keys <stem>.pem.
    // Throws std::runtime_error on I/O failure.
    void Save(const std::filesystem::path& dir) const;

    static std::string FileStem(EccParty party);
    static EccParty PartyOf(Equipment equipment);

private:
    using Keys = std::array<std::shared_ptr<EVP_PKEY>, kAllEccParties.size()>;
    explicit EccTestPki(Keys keys);

    struct Holder {
        std::shared_ptr<EVP_PKEY> key;
        Bytes certificate;
    };
    std::array<Holder, kAllEccParties.size()> holders_;
};

}  // namespace tachosynth
