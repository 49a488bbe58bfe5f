#pragma once
// Verification of second-generation certificate chains and signatures:
// European root (or the test root of the settings) → optional link
// certificates → member-state certificate (MSCA) → VU or card certificate.
// Verified certificates are remembered by their bytes for the life of the
// process (bounded, thread-safe), so each is verified once per batch.
#include <span>
#include <string>
#include <string_view>

#include "values/Bytes.h"

namespace VYTachoData {

class EccCertificate;

enum class Gen2Root { None, European, Test };
// "none", "european", "test": the words of the first generation.
std::string_view RootName(Gen2Root root);

struct Gen2Verification {
    bool valid = false;
    Gen2Root root = Gen2Root::None;
    // When invalid, what failed: "no certificate", "link certificate",
    // "member-state certificate", "VU certificate", "card certificate",
    // "equipment certificate" (any other holder) or "signature".
    std::string failed;
    // Why, in a few words ("unknown authority reference FD45432002FFFF01",
    // "signature does not verify", "malformed: ...").
    std::string reason;

    explicit operator bool() const { return valid; }
};

// Checks msca under the root its CertificateAuthorityReference names (the
// embedded European root, the test root, or a root reached through one of
// links), then equipment under msca. Never throws.
Gen2Verification VerifyGen2Chain(ByteView msca, ByteView equipment, std::span<const ByteView> links = {});

// Checks one certificate against the holder of issuer (both parsed); for
// `tachodump cert FILE ISSUER` and the chain walk. Never throws.
bool VerifyCertificateUnder(const EccCertificate& issuer, const EccCertificate& certificate);

// ECDSA signature (r||s) of signedBytes under the key of equipmentCertificate;
// false on a malformed certificate or signature. Never throws.
bool VerifyGen2Signature(ByteView equipmentCertificate, ByteView signedBytes, ByteView signature);

// The chain, then the signature: failed is "signature" when only that fails.
Gen2Verification VerifyGen2SignedData(ByteView msca, ByteView equipment, ByteView signedBytes, ByteView signature,
                                      std::span<const ByteView> links = {});

}  // namespace VYTachoData
