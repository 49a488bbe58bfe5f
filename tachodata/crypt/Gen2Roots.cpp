#include "Gen2Roots.h"

#include "Settings.h"
#include "VerifiedCertificates.h"
#include "Gen2Chain.h"
#include "values/TachoError.h"
#include "values/modConvert.h"

namespace VYTachoData {
namespace {

// Generated at build time from keys/ERCA-gen2-root-1.bin.
constexpr std::uint8_t kEuropeanRoot[] = {
#include "EuropeanGen2Root.inc"
};

// A root is trusted as configured, but only when it is a well-formed
// self-signed certificate.
bool SelfSigned(const EccCertificate& root) { return VerifyCertificateUnder(root, root); }

}  // namespace

const EccCertificate& EuropeanGen2Root() {
    static const EccCertificate root = EccCertificate::Parse(kEuropeanRoot);
    return root;
}

std::shared_ptr<const EccCertificate> TestGen2Root() {
    const auto hex = modCrypt::detail::ReadSetting(kTestRootCertificateSetting);
    if (!hex || hex->size() > 2 * EccCertificate::kMaxSize) return nullptr;
    try {
        auto root = detail::VerifiedCertificates::Instance().Parse(modConvert::HexToString(*hex));
        if (SelfSigned(*root)) return root;
    } catch (const TachoError&) {
        // Malformed settings count as unset.
    }
    return nullptr;
}

}  // namespace VYTachoData
