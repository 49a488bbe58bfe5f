#pragma once
// Second-generation card-verifiable certificates: tag-length-value
// 7F21 { 7F4E body { 5F29 profile, 42 authority reference, 5F4C holder
// authorisation, 7F49 public key { 06 domain parameters, 86 point },
// 5F20 holder reference, 5F25 effective date, 5F24 expiration date },
// 5F37 signature }, lengths in BER form.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <openssl/types.h>

#include "values/Bytes.h"

namespace VYTachoData {

class EccCertificate {
public:
    // The last byte of a CertificateHolderAuthorisation.
    enum class HolderEquipment : std::uint8_t {
        Reserved = 0x00,
        DriverCard = 0x01,
        WorkshopCard = 0x02,
        ControlCard = 0x03,
        CompanyCard = 0x04,
        ManufacturingCard = 0x05,
        VehicleUnit = 0x06,
        MotionSensor = 0x07,
        GnssFacility = 0x08,
        RemoteCommunicationDevice = 0x09,
        ItsInterfaceModule = 0x0A,
        Plaque = 0x0B,
        M1N1Adapter = 0x0C,
        EuropeanRoot = 0x0D,
        MemberState = 0x0E,
        ExternalGnssConnection = 0x0F,
        Unused = 0x10,
        DriverCardSign = 0x11,
        WorkshopCardSign = 0x12,
        VehicleUnitSign = 0x13,
    };
    // The six most significant bytes of the tachograph application
    // identifier, the first part of every CertificateHolderAuthorisation.
    static constexpr std::uint8_t kTachographApplication[6] = {0xFF, 0x53, 0x4D, 0x52, 0x44, 0x54};
    // "driver card", "vehicle unit", "member state", ...; "type NN" for others.
    static std::string EquipmentText(std::uint8_t type);

    static constexpr std::size_t kMinSize = 204;
    static constexpr std::size_t kMaxSize = 341;
    static constexpr std::size_t kReferenceSize = 8;      // authority and holder references
    static constexpr std::size_t kAuthorisationSize = 7;  // application identifier 6, equipment type 1

    // Throws TachoError kInvalidFileFormat naming the element (and its byte
    // offset) that is missing, out of order, of the wrong length or overruns
    // its parent; never reads outside `bytes`. Trailing bytes after the
    // certificate are an error too. Unknown curves and points that are not on
    // the curve still parse: PublicKey() is then null.
    static EccCertificate Parse(ByteView bytes);

    ByteView Encoded() const { return bytes_; }  // the whole certificate
    // The signed part: the 7F4E element with its tag and length.
    ByteView Body() const;
    // Plain r||s, as stored.
    ByteView Signature() const;

    std::uint8_t ProfileIdentifier() const { return profile_; }
    ByteView AuthorityReference() const;   // CAR, 8 bytes
    ByteView HolderAuthorisation() const;  // CHA, 7 bytes
    std::uint8_t Equipment() const;        // HolderEquipment: the last byte of the CHA
    // Whether the CHA starts with kTachographApplication.
    bool TachographApplication() const;
    ByteView HolderReference() const;      // CHR, 8 bytes
    ByteView DomainParameters() const;     // the curve's object identifier, DER content bytes
    // "brainpoolP256r1", "prime256v1", ...; empty for an unknown identifier.
    std::string_view CurveName() const { return curve_; }
    ByteView PublicPoint() const;                                 // 04 || x || y
    std::uint32_t EffectiveDate() const { return effective_; }    // TimeReal, seconds since 1970
    std::uint32_t ExpirationDate() const { return expiration_; }  // TimeReal

    // The holder's key; null when the curve is unknown or the point invalid.
    // Shared: copies of a certificate and the verified-certificate cache use
    // the same key object.
    EVP_PKEY* PublicKey() const { return key_.get(); }

private:
    struct Span {
        std::size_t offset = 0;
        std::size_t size = 0;
    };
    ByteView At(Span span) const;

    Bytes bytes_;
    Span body_, signature_, authority_, authorisation_, holder_, domain_, point_;
    std::uint8_t profile_ = 0;
    std::uint32_t effective_ = 0, expiration_ = 0;
    std::string_view curve_;
    std::shared_ptr<EVP_PKEY> key_;
};

}  // namespace VYTachoData
