/*
 * Parses a second-generation certificate into an EccCertificate that owns a copy of the input
 * bytes. Parse walks the nested tag-length-value layers with one ber::Reader per level, each
 * bounded by its parent element's value. It then checks sizes and records each field as an offset
 * and size into the owned copy. Because the fields are offsets rather than pointers, copies and
 * moves of a certificate keep working, and every accessor rebuilds its view from the object's own
 * bytes. The curve is looked up from the domain-parameter bytes, and a key is built only when that
 * lookup succeeds.
 */
#include "EccCertificate.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "BerTlv.h"
#include "EccPublicKey.h"
#include "values/TachoError.h"

namespace VYTachoData {
namespace {

// Domain-parameter contents of 0 bytes or of more than this many bytes make Parse fail.
constexpr std::size_t kMaxOidSize = 16;
constexpr std::size_t kMinSignatureSize = 64;   // r||s on a 256-bit curve
constexpr std::size_t kMaxSignatureSize = 132;  // on a 521-bit curve

// Reads exactly four bytes, most significant first. Parse only passes 4-byte subspans, because
// both date elements are required to be 4 bytes long; for example, 00 00 01 00 gives 256.
std::uint32_t BigEndian32(ByteView bytes) {
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
}

// Throws rather than returns, so Parse never hands out a partly filled certificate.
[[noreturn]] void Fail(const std::string& why) { throw TachoError(kInvalidFileFormat, "certificate: " + why); }

}  // namespace

// Casts the raw byte to HolderEquipment; a byte with no enumerator falls out of the switch to the
// formatted fallback, for example 0x2A gives "type 2A".
std::string EccCertificate::EquipmentText(std::uint8_t type) {
    switch (static_cast<HolderEquipment>(type)) {
        case HolderEquipment::Reserved: return "reserved";
        case HolderEquipment::DriverCard: return "driver card";
        case HolderEquipment::WorkshopCard: return "workshop card";
        case HolderEquipment::ControlCard: return "control card";
        case HolderEquipment::CompanyCard: return "company card";
        case HolderEquipment::ManufacturingCard: return "manufacturing card";
        case HolderEquipment::VehicleUnit: return "vehicle unit";
        case HolderEquipment::MotionSensor: return "motion sensor";
        case HolderEquipment::GnssFacility: return "GNSS facility";
        case HolderEquipment::RemoteCommunicationDevice: return "remote communication device";
        case HolderEquipment::ItsInterfaceModule: return "ITS interface module";
        case HolderEquipment::Plaque: return "plaque";
        case HolderEquipment::M1N1Adapter: return "M1N1 adapter";
        case HolderEquipment::EuropeanRoot: return "European root";
        case HolderEquipment::MemberState: return "member state";
        case HolderEquipment::ExternalGnssConnection: return "external GNSS connection";
        case HolderEquipment::Unused: return "unused";
        case HolderEquipment::DriverCardSign: return "driver card (sign)";
        case HolderEquipment::WorkshopCardSign: return "workshop card (sign)";
        case HolderEquipment::VehicleUnitSign: return "vehicle unit (sign)";
    }
    // A uint8_t prints as at most two hex digits, so "type XX" and the terminator fit easily in 16
    // bytes.
    char text[16];
    std::snprintf(text, sizeof text, "type %02X", type);
    return text;
}

EccCertificate EccCertificate::Parse(ByteView bytes) {
    EccCertificate c;
    // The input is copied first so that every span set below refers to storage the certificate
    // owns, not to the caller's buffer.
    c.bytes_.assign(bytes.begin(), bytes.end());
    const ByteView data = c.bytes_;

    // The outer reader covers the whole input, so ExpectEnd rejects any bytes after the
    // certificate element.
    ber::Reader outer(data, 0, data.size(), "certificate");
    const auto whole = outer.Expect(0x7F21, "certificate");
    outer.ExpectEnd();

    // Each nested reader is limited to its parent's value range, so a child that claims more
    // length than its parent fails instead of reading past it.
    ber::Reader top(data, whole.valueOffset, whole.End(), "certificate");
    const auto body = top.Expect(0x7F4E, "certificate body");
    const auto signature = top.Expect(0x5F37, "signature");
    top.ExpectEnd();

    ber::Reader fields(data, body.valueOffset, body.End(), "certificate body");
    // The order of the Expect calls is the required order of the elements. A third argument fixes
    // the exact value length; elements without one accept any length and are checked further down.
    const auto profile = fields.Expect(0x5F29, "profile identifier", 1);
    const auto authority = fields.Expect(0x42, "authority reference", kReferenceSize);
    const auto authorisation = fields.Expect(0x5F4C, "holder authorisation", kAuthorisationSize);
    const auto key = fields.Expect(0x7F49, "public key");
    const auto holder = fields.Expect(0x5F20, "holder reference", kReferenceSize);
    const auto effective = fields.Expect(0x5F25, "effective date", 4);
    const auto expiration = fields.Expect(0x5F24, "expiration date", 4);
    fields.ExpectEnd();

    ber::Reader keyFields(data, key.valueOffset, key.End(), "public key");
    const auto domain = keyFields.Expect(0x06, "domain parameters");
    const auto point = keyFields.Expect(0x86, "public point");
    keyFields.ExpectEnd();

    // These checks need the parsed lengths. The signature must have an even length because it
    // splits into equal r and s halves, for example 64 bytes for two 32-byte scalars.
    if (domain.size == 0 || domain.size > kMaxOidSize)
        Fail("domain parameters of " + std::to_string(domain.size) + " bytes");
    if (point.size == 0) Fail("empty public point");
    if (signature.size < kMinSignatureSize || signature.size > kMaxSignatureSize || signature.size % 2 != 0)
        Fail("signature of " + std::to_string(signature.size) + " bytes");
    // Only inputs whose layout was accepted reach this check, so they are reported by total size
    // rather than by element.
    if (data.size() < kMinSize || data.size() > kMaxSize) Fail(std::to_string(data.size()) + " bytes, not 204 to 341");

    // Unlike the other spans, the body span starts at the element's tag and so includes its tag
    // and length, because the signature covers the whole encoded element.
    c.body_ = {body.offset, body.End() - body.offset};
    c.signature_ = {signature.valueOffset, signature.size};
    c.authority_ = {authority.valueOffset, authority.size};
    c.authorisation_ = {authorisation.valueOffset, authorisation.size};
    c.holder_ = {holder.valueOffset, holder.size};
    c.domain_ = {domain.valueOffset, domain.size};
    c.point_ = {point.valueOffset, point.size};
    // The profile element is required to be one byte long, so its first value byte is the whole
    // value.
    c.profile_ = data[profile.valueOffset];
    c.effective_ = BigEndian32(data.subspan(effective.valueOffset, 4));
    c.expiration_ = BigEndian32(data.subspan(expiration.valueOffset, 4));
    // An unknown curve leaves curve_ empty and key_ null; ecc::PublicKey also returns null for a
    // bad point. In both cases a parsed certificate is still returned.
    if (const auto* curve = ecc::CurveByOid(c.DomainParameters())) {
        c.curve_ = curve->name;
        c.key_ = ecc::PublicKey(*curve, c.PublicPoint());
    }
    return c;
}

// Views the owned copy at offsets that Parse checked, so a view lives exactly as long as this
// object.
ByteView EccCertificate::At(Span span) const { return ByteView(bytes_).subspan(span.offset, span.size); }
ByteView EccCertificate::Body() const { return At(body_); }
ByteView EccCertificate::Signature() const { return At(signature_); }
ByteView EccCertificate::AuthorityReference() const { return At(authority_); }
ByteView EccCertificate::HolderAuthorisation() const { return At(authorisation_); }
// Parse requires the authorisation to be 7 bytes, so back() is the byte that follows the 6-byte
// application identifier.
std::uint8_t EccCertificate::Equipment() const { return HolderAuthorisation().back(); }
bool EccCertificate::TachographApplication() const {
    // Compares only the first six bytes of the authorisation with the constant; the equipment byte
    // is ignored.
    return std::ranges::equal(HolderAuthorisation().first(std::size(kTachographApplication)), kTachographApplication);
}
ByteView EccCertificate::HolderReference() const { return At(holder_); }
ByteView EccCertificate::DomainParameters() const { return At(domain_); }
ByteView EccCertificate::PublicPoint() const { return At(point_); }

}  // namespace VYTachoData
