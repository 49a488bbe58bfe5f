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
// self-signed certificate of a European root (equipment type ERCA).
bool UsableRoot(const EccCertificate& root) {
    return root.TachographApplication() &&
           root.Equipment() == static_cast<std::uint8_t>(EccCertificate::HolderEquipment::EuropeanRoot) &&
           VerifyCertificateUnder(root, root);
}

std::shared_ptr<const EccCertificate> givenTestRoot;

}  // namespace

const EccCertificate& EuropeanGen2Root() {
    static const EccCertificate root = EccCertificate::Parse(kEuropeanRoot);
    return root;
}

void UseTestGen2Root(ByteView certificate) {
    auto root = detail::VerifiedCertificates::Instance().Parse(certificate);
    if (!UsableRoot(*root))
        throw TachoError(kInvalidFileFormat, "certificate: not a self-signed European root certificate");
    givenTestRoot = std::move(root);
}

std::shared_ptr<const EccCertificate> TestGen2Root() {
    if (givenTestRoot) return givenTestRoot;
    const auto hex = modCrypt::detail::ReadSetting(kTestRootCertificateSetting);
    if (!hex || hex->size() > 2 * EccCertificate::kMaxSize) return nullptr;
    try {
        auto root = detail::VerifiedCertificates::Instance().Parse(modConvert::HexToString(*hex));
        if (UsableRoot(*root)) return root;
    } catch (const TachoError&) {
        // Malformed settings count as unset.
    }
    return nullptr;
}

}  // namespace VYTachoData
