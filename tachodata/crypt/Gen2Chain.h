#pragma once
// Verification of second-generation certificate chains and signatures:
// European root (or the test root of the settings) → optional link
// certificates → member-state certificate (MSCA) → VU or card certificate.
// Every step checks who may sign what: a link certificate is a root's
// (equipment type ERCA) signed by the previous root, the member-state
// certificate an MSCA's signed by a root, the last certificate that of the
// equipment expected (a VU's for a VU download, that card type's for a card),
// each with the tachograph application identifier in its holder authorisation.
// Verified certificates are remembered by their bytes for the life of the
// process (bounded, thread-safe), so each is verified once per batch.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "values/Bytes.h"

namespace VYTachoData {

class EccCertificate;

enum class Gen2Root { None, European, Test };
// "none", "european", "test": the words of the first generation.
std::string_view RootName(Gen2Root root);

// Who the last certificate of a chain must belong to. Any accepts every
// equipment type that is no certification authority.
enum class Gen2Signer { Any, Vu, AnyCard, DriverCard, WorkshopCard, ControlCard, CompanyCard };
// The signer of a card whose typeOfTachographCardId is cardType (AnyCard when unknown).
Gen2Signer CardSigner(std::uint8_t cardType);

// What a chain is checked against besides its signatures.
struct Gen2Expectation {
    Gen2Signer signer = Gen2Signer::Any;
    // TimeReal when the data was signed (the download time); certificates
    // not valid then are named in Gen2Verification::note.
    std::optional<std::uint32_t> signedAt;
};

// A chain reaches the root through at most this many link certificates,
// and a file may carry at most kMaxLinkCertificates different ones: roots
// change every few years, so real files carry one or none.
inline constexpr std::size_t kMaxChainLinks = 4;
inline constexpr std::size_t kMaxLinkCertificates = 16;

struct Gen2Verification {
    bool valid = false;
    Gen2Root root = Gen2Root::None;
    // When invalid, what failed: "no certificate", "link certificate",
    // "member-state certificate", "VU certificate", "card certificate",
    // "equipment certificate" (any other holder) or "signature".
    std::string failed;
    // Why, in a few words ("unknown authority reference FD45432002FFFF01",
    // "signature does not verify", "malformed: ...", "public key unusable").
    std::string reason;
    // Set when a certificate was not valid at Gen2Expectation::signedAt:
    // "VU certificate expired 2030-01-01, signed 2031-05-02".
    std::string note;

    explicit operator bool() const { return valid; }
};

// Checks msca under the root its CertificateAuthorityReference names (the
// embedded European root, the test root, or a root reached through one of
// links), then equipment under msca, with the roles of expected. Never throws.
Gen2Verification VerifyGen2Chain(ByteView msca, ByteView equipment, std::span<const ByteView> links = {},
                                 const Gen2Expectation& expected = {});

// Checks one certificate against the holder of issuer (both parsed); for
// `tachodump cert FILE ISSUER` and the chain walk. Never throws.
bool VerifyCertificateUnder(const EccCertificate& issuer, const EccCertificate& certificate);

// ECDSA signature (r||s) of signedBytes under the key of equipmentCertificate;
// false on a malformed certificate or signature. Never throws.
bool VerifyGen2Signature(ByteView equipmentCertificate, ByteView signedBytes, ByteView signature);

// The chain, then the signature: failed is "signature" when only that fails.
Gen2Verification VerifyGen2SignedData(ByteView msca, ByteView equipment, ByteView signedBytes, ByteView signature,
                                      std::span<const ByteView> links = {}, const Gen2Expectation& expected = {});

// True for a certificate EF that holds no certificate: all 00h or all FFh
// (cards without a link certificate fill the EF so).
bool AbsentCertificate(ByteView bytes);

}  // namespace VYTachoData
