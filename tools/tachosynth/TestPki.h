#pragma once
// A deterministic test PKI for first-generation tachograph data: a root key,
// a member-state key certified by it, and one key per kind of equipment
// certified by the member state. Certificates are in the 194-byte format;
// signatures are PKCS #1 v1.5 with SHA-1.
#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include <openssl/types.h>

#include "values/Bytes.h"

namespace tachosynth {

using VYTachoData::Bytes;
using VYTachoData::ByteView;

enum class Equipment { Vu, DriverCard, WorkshopCard, ControlCard, CompanyCard };
inline constexpr std::array kAllEquipment{Equipment::Vu, Equipment::DriverCard, Equipment::WorkshopCard,
                                          Equipment::ControlCard, Equipment::CompanyCard};

class TestPki {
public:
    // The keys kept with the sources: the same PKI on every run.
    static TestPki Builtin();
    // Fresh RSA-1024 keys (for `tachosynth keys`).
    static TestPki Generate();
    // The PEM keys of a folder written by Save; throws std::runtime_error
    // naming the file that is missing or not an RSA-1024 private key.
    static TestPki Load(const std::filesystem::path& dir);
    // Writes the PEM keys, root.bin (the 144-byte root key record) and the
    // certificates member-state.crt, vu.crt, card-driver.crt, card-workshop.crt,
    // card-control.crt, card-company.crt. Throws std::runtime_error on I/O failure.
    void Save(const std::filesystem::path& dir) const;

    Bytes RootKeyRecord() const;          // 144 bytes
    std::string RootKeyRecordHex() const;  // 288 upper-case hex digits
    Bytes MemberStateCertificate() const;  // 194 bytes, signed by the root key
    Bytes EquipmentCertificate(Equipment equipment) const;  // 194 bytes, signed by the member-state key
    // The key record the equipment certificate carries (holder reference, modulus, exponent).
    Bytes EquipmentKeyRecord(Equipment equipment) const;
    // 128-byte PKCS #1 v1.5 SHA-1 signature of data with the equipment key.
    Bytes Sign(Equipment equipment, ByteView data) const;
    // The raw RSA private operation of the equipment key on a 128-byte block
    // below its modulus, for building deliberately malformed signatures.
    Bytes RawSign(Equipment equipment, ByteView block) const;

    // Output file stem of an equipment key and certificate ("vu", "card-driver", ...).
    static std::string FileStem(Equipment equipment);

private:
    struct Party {
        std::shared_ptr<EVP_PKEY> key;
        Bytes keyRecord;    // 144 bytes
        Bytes certificate;  // 194 bytes; empty for the root
    };
    // Root, member state, then kAllEquipment in order.
    static constexpr std::size_t kParties = 2 + kAllEquipment.size();
    using Keys = std::array<std::shared_ptr<EVP_PKEY>, kParties>;

    explicit TestPki(Keys keys);
    const Party& Of(Equipment equipment) const;

    std::array<Party, kParties> parties_;
};

}  // namespace tachosynth
