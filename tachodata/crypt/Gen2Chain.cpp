#include "Gen2Chain.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "EccCertificate.h"
#include "EccPublicKey.h"
#include "Gen2Roots.h"
#include "VerifiedCertificates.h"
#include "values/TachoError.h"
#include "values/modConvert.h"

namespace VYTachoData {
namespace {

using detail::VerifiedCertificates;
using Parsed = std::shared_ptr<const EccCertificate>;

constexpr const char* kMemberState = "member-state certificate";
constexpr const char* kLink = "link certificate";

bool Same(ByteView a, ByteView b) { return std::ranges::equal(a, b); }

std::string Hex(ByteView bytes) { return modConvert::StringToHex(bytes); }

std::string HolderName(const EccCertificate& certificate) {
    const auto type = certificate.Equipment();
    if (type == static_cast<std::uint8_t>(EccCertificate::HolderEquipment::VehicleUnit)) return "VU certificate";
    if (type >= static_cast<std::uint8_t>(EccCertificate::HolderEquipment::DriverCard) &&
        type <= static_cast<std::uint8_t>(EccCertificate::HolderEquipment::ManufacturingCard))
        return "card certificate";
    return "equipment certificate";
}

// Walks from an authority reference up to a root, through link certificates;
// the first failure is kept in result.
class ChainWalk {
public:
    ChainWalk(std::span<const ByteView> links, Gen2Verification& result) : links_(links), result_(result) {}

    struct Anchor {
        const EccCertificate* issuer;
        Gen2Root root;
    };

    std::optional<Anchor> IssuerOf(ByteView reference, std::size_t depth = 0) {
        if (Same(EuropeanGen2Root().HolderReference(), reference))
            return Anchor{&EuropeanGen2Root(), Gen2Root::European};
        if (!testRootRead_) {
            testRoot_ = TestGen2Root();
            testRootRead_ = true;
        }
        if (testRoot_ && Same(testRoot_->HolderReference(), reference)) return Anchor{testRoot_.get(), Gen2Root::Test};
        // Each level uses up one link: a cycle of links ends here.
        if (depth < links_.size()) {
            for (ByteView bytes : links_) {
                const Parsed link = Parse(bytes, kLink);
                if (!link) return std::nullopt;
                if (!Same(link->HolderReference(), reference)) continue;
                const auto above = IssuerOf(link->AuthorityReference(), depth + 1);
                if (!above || !SignedBy(*above->issuer, *link, kLink)) return std::nullopt;
                keep_.push_back(link);
                return Anchor{link.get(), above->root};
            }
        }
        if (result_.failed.empty())
            Fail(depth == 0 ? kMemberState : kLink, "unknown authority reference " + Hex(reference));
        return std::nullopt;
    }

    Parsed Parse(ByteView bytes, const std::string& what) {
        try {
            return VerifiedCertificates::Instance().Parse(bytes);
        } catch (const TachoError& e) {
            Fail(what, std::string("malformed: ") + e.what());
            return nullptr;
        }
    }

    bool SignedBy(const EccCertificate& issuer, const EccCertificate& certificate, const std::string& what) {
        if (!Same(issuer.HolderReference(), certificate.AuthorityReference())) {
            Fail(what, "authority reference " + Hex(certificate.AuthorityReference()) + " is not the issuer's " +
                           Hex(issuer.HolderReference()));
            return false;
        }
        if (!issuer.PublicKey()) {
            Fail(what, "issuer key " + Hex(issuer.HolderReference()) + " unusable");
            return false;
        }
        if (!VerifiedCertificates::Instance().SignedBy(issuer, certificate)) {
            Fail(what, "signature does not verify under " + Hex(issuer.HolderReference()));
            return false;
        }
        return true;
    }

    void Fail(const std::string& what, const std::string& reason) {
        if (!result_.failed.empty()) return;
        result_.failed = what;
        result_.reason = reason;
    }

private:
    std::span<const ByteView> links_;
    Gen2Verification& result_;
    bool testRootRead_ = false;
    Parsed testRoot_;
    std::vector<Parsed> keep_;  // link certificates anchors point into
};

}  // namespace

std::string_view RootName(Gen2Root root) {
    switch (root) {
        case Gen2Root::European: return "european";
        case Gen2Root::Test: return "test";
        case Gen2Root::None: break;
    }
    return "none";
}

Gen2Verification VerifyGen2Chain(ByteView msca, ByteView equipment, std::span<const ByteView> links) {
    Gen2Verification result;
    if (msca.empty() || equipment.empty()) {
        result.failed = "no certificate";
        result.reason = msca.empty() ? "no member-state certificate" : "no equipment certificate";
        return result;
    }
    ChainWalk walk(links, result);
    const Parsed state = walk.Parse(msca, kMemberState);
    if (!state) return result;
    if (state->Equipment() != static_cast<std::uint8_t>(EccCertificate::HolderEquipment::MemberState)) {
        walk.Fail(kMemberState, "holder is a " + EccCertificate::EquipmentText(state->Equipment()) + ", not a member state");
        return result;
    }
    const auto anchor = walk.IssuerOf(state->AuthorityReference());
    if (!anchor || !walk.SignedBy(*anchor->issuer, *state, kMemberState)) return result;
    const Parsed holder = walk.Parse(equipment, "equipment certificate");
    if (!holder || !walk.SignedBy(*state, *holder, HolderName(*holder))) return result;
    result.valid = true;
    result.root = anchor->root;
    return result;
}

bool VerifyCertificateUnder(const EccCertificate& issuer, const EccCertificate& certificate) {
    return Same(issuer.HolderReference(), certificate.AuthorityReference()) &&
           VerifiedCertificates::Instance().SignedBy(issuer, certificate);
}

bool VerifyGen2Signature(ByteView equipmentCertificate, ByteView signedBytes, ByteView signature) {
    try {
        const auto certificate = VerifiedCertificates::Instance().Parse(equipmentCertificate);
        return ecc::Verify(certificate->PublicKey(), signedBytes, signature);
    } catch (const TachoError&) {
        return false;
    }
}

Gen2Verification VerifyGen2SignedData(ByteView msca, ByteView equipment, ByteView signedBytes, ByteView signature,
                                      std::span<const ByteView> links) {
    Gen2Verification result = VerifyGen2Chain(msca, equipment, links);
    if (result.valid && !VerifyGen2Signature(equipment, signedBytes, signature)) {
        result.valid = false;
        result.failed = "signature";
        result.reason = "does not verify under the key of " +
                        Hex(VerifiedCertificates::Instance().Parse(equipment)->HolderReference());
    }
    return result;
}

}  // namespace VYTachoData
