/*
 * Verifies second-generation chains: an equipment certificate signed by a member-state
 * certificate, which is signed by a root either directly or through link certificates. It also
 * verifies data signed with the equipment key. VerifyGen2Chain creates one ChainWalk per call, and
 * that walk writes into the caller's Gen2Verification. Every check reports through
 * ChainWalk::Fail, which keeps only the first failure, while validity-period problems become a
 * note and never invalidate the chain. Parsing and certificate signature checks go through the
 * VerifiedCertificates singleton. The member-state certificate is checked first, then its issuer
 * path, then the equipment certificate.
 */
#include "Gen2Chain.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "EccCertificate.h"
#include "EccPublicKey.h"
#include "Gen2Roots.h"
#include "VerifiedCertificates.h"
#include "values/DateFormat.h"
#include "values/TachoError.h"
#include "values/modConvert.h"

namespace VYTachoData {
namespace {

using detail::VerifiedCertificates;
using Parsed = std::shared_ptr<const EccCertificate>;
using Type = EccCertificate::HolderEquipment;

// Used as the failed field of the result, naming which certificate a failure belongs to.
constexpr const char* kMemberState = "member-state certificate";
constexpr const char* kLink = "link certificate";

bool Same(ByteView a, ByteView b) { return std::ranges::equal(a, b); }

std::string Hex(ByteView bytes) { return modConvert::StringToHex(bytes); }

// Raw bytes as a std::string, used as a hashable key for references and for whole certificates.
std::string Text(ByteView bytes) { return std::string(bytes.begin(), bytes.end()); }

// TimeReal is read as seconds since 1970 and shown as a date only.
std::string Day(std::uint32_t timeReal) {
    return FormatDateTime(std::chrono::sys_seconds(std::chrono::seconds(timeReal)), "yyyy-mm-dd");
}

bool Is(std::uint8_t type, Type expected) { return type == static_cast<std::uint8_t>(expected); }

// The equipment types whose certificates may sign for signer: the type for
// mutual authentication, and for VUs, driver and workshop cards also the
// type of their separate sign certificate.
bool Allowed(Gen2Signer signer, std::uint8_t type) {
    switch (signer) {
        case Gen2Signer::Vu: return Is(type, Type::VehicleUnit) || Is(type, Type::VehicleUnitSign);
        case Gen2Signer::DriverCard: return Is(type, Type::DriverCard) || Is(type, Type::DriverCardSign);
        case Gen2Signer::WorkshopCard: return Is(type, Type::WorkshopCard) || Is(type, Type::WorkshopCardSign);
        case Gen2Signer::ControlCard: return Is(type, Type::ControlCard);
        case Gen2Signer::CompanyCard: return Is(type, Type::CompanyCard);
        // Accepts any of the four card roles, including the driver and workshop sign types.
        case Gen2Signer::AnyCard:
            return Allowed(Gen2Signer::DriverCard, type) || Allowed(Gen2Signer::WorkshopCard, type) ||
                   Allowed(Gen2Signer::ControlCard, type) || Allowed(Gen2Signer::CompanyCard, type);
        // Any falls through to the general rule: every type is accepted except the reserved value
        // and the two authority types, so a root or member-state certificate never counts as
        // signing equipment.
        case Gen2Signer::Any: break;
    }
    return !Is(type, Type::Reserved) && !Is(type, Type::EuropeanRoot) && !Is(type, Type::MemberState);
}

const char* SignerText(Gen2Signer signer) {
    switch (signer) {
        case Gen2Signer::Vu: return "vehicle unit";
        case Gen2Signer::DriverCard: return "driver card";
        case Gen2Signer::WorkshopCard: return "workshop card";
        case Gen2Signer::ControlCard: return "control card";
        case Gen2Signer::CompanyCard: return "company card";
        case Gen2Signer::AnyCard: return "tachograph card";
        case Gen2Signer::Any: break;
    }
    return "piece of equipment";
}

// The name of the last certificate: by the role expected, else by its holder.
std::string EquipmentName(Gen2Signer signer, const EccCertificate* holder) {
    // The expected role decides the name first. Only with Any does the holder's equipment byte
    // choose, and then a manufacturing card is named a card even though Allowed for AnyCard
    // rejects it.
    if (signer == Gen2Signer::Vu) return "VU certificate";
    if (signer != Gen2Signer::Any) return "card certificate";
    // A null holder is passed before parsing, to name a certificate that may fail to parse.
    if (!holder) return "equipment certificate";
    if (Allowed(Gen2Signer::Vu, holder->Equipment())) return "VU certificate";
    if (Allowed(Gen2Signer::AnyCard, holder->Equipment()) || Is(holder->Equipment(), Type::ManufacturingCard))
        return "card certificate";
    return "equipment certificate";
}

std::string KeyProblem(const EccCertificate& certificate) {
    // An empty curve name means CurveByOid found nothing, so the oid is shown in hex; otherwise
    // the curve was known and the point was rejected.
    if (certificate.CurveName().empty())
        return "public key unusable: unknown curve " + Hex(certificate.DomainParameters());
    return "public key unusable: not a point of " + std::string(certificate.CurveName());
}

// Walks a chain and keeps its first failure in result.
class ChainWalk {
public:
    // Holds references to expected and result, so a walk must not outlive the caller's objects;
    // links is only viewed.
    ChainWalk(std::span<const ByteView> links, const Gen2Expectation& expected, Gen2Verification& result)
        : links_(links), expected_(expected), result_(result) {}

    // issuer points either at a root or into a link certificate held by keep_, so it stays valid
    // as long as the walk does.
    struct Anchor {
        const EccCertificate* issuer;
        Gen2Root root;
    };

    // The root, or the last link certificate below a root, whose key signs
    // certificates naming reference. Walks up without recursion through at
    // most kMaxChainLinks links, then verifies them from the root down.
    std::optional<Anchor> IssuerOf(ByteView reference) {
        std::vector<Parsed> path;  // links, the lowest first
        std::optional<Anchor> top;
        // Climbs by authority reference until a root's holder reference matches. For a member
        // state issued by link A, which is issued by the European root, path becomes [A], and A is
        // then verified under the root.
        while (!(top = Root(reference))) {
            // Bounds the climb, so link certificates that name each other end in a failure instead
            // of an endless loop.
            if (path.size() == kMaxChainLinks) {
                Fail(kLink, "no root within " + std::to_string(kMaxChainLinks) + " link certificates");
                return std::nullopt;
            }
            const Parsed link = Link(reference);
            if (!link) {
                // If no link is found on the first step, the unknown reference is the member-state
                // certificate's own, so the failure is charged to it.
                Fail(path.empty() ? kMemberState : kLink, "unknown authority reference " + Hex(reference));
                return std::nullopt;
            }
            path.push_back(link);
            reference = link->AuthorityReference();
        }
        const EccCertificate* issuer = top->issuer;
        // Verifies from the top down, so each link is checked under an issuer that is already
        // proven. Every link must be held by the European-root equipment type.
        for (auto link = path.rbegin(); link != path.rend(); ++link) {
            if (!Role(**link, Is((*link)->Equipment(), Type::EuropeanRoot), "a European root", kLink) ||
                !SignedBy(*issuer, **link, kLink) || !KeyUsable(**link, kLink))
                return std::nullopt;
            issuer = link->get();
        }
        // Moving path into the member keeps the link certificates alive, because the returned
        // issuer may point into the last of them.
        keep_ = std::move(path);
        return Anchor{issuer, top->root};
    }

    Parsed Parse(ByteView bytes, const std::string& what) {
        try {
            // Parse errors become a recorded failure and a null result, so callers test the
            // pointer instead of catching.
            return VerifiedCertificates::Instance().Parse(bytes);
        } catch (const TachoError& e) {
            Fail(what, std::string("malformed: ") + e.what());
            return nullptr;
        }
    }

    // The holder authorisation: the tachograph application and, by allowed,
    // the equipment type.
    bool Role(const EccCertificate& certificate, bool allowed, const std::string& role, const std::string& what) {
        // The application identifier is checked before the equipment type, so a foreign
        // authorisation is reported as such.
        if (!certificate.TachographApplication()) {
            Fail(what, "holder authorisation " + Hex(certificate.HolderAuthorisation()) +
                           " is not the tachograph application's");
            return false;
        }
        if (!allowed) {
            Fail(what, "holder is a " + EccCertificate::EquipmentText(certificate.Equipment()) + ", not " + role);
            return false;
        }
        return true;
    }

    bool SignedBy(const EccCertificate& issuer, const EccCertificate& certificate, const std::string& what) {
        // The references must match before the more costly signature check runs.
        if (!Same(issuer.HolderReference(), certificate.AuthorityReference())) {
            Fail(what, "authority reference " + Hex(certificate.AuthorityReference()) + " is not the issuer's " +
                           Hex(issuer.HolderReference()));
            return false;
        }
        if (!VerifiedCertificates::Instance().SignedBy(issuer, certificate)) {
            Fail(what, "signature does not verify under " + Hex(issuer.HolderReference()));
            return false;
        }
        // Runs only after a good signature and can only set a note, never a failure.
        CheckValidity(certificate, what);
        return true;
    }

    // A certificate whose own key cannot be used fails itself, not the
    // certificate or signature below it.
    bool KeyUsable(const EccCertificate& certificate, const std::string& what) {
        if (certificate.PublicKey()) return true;
        Fail(what, KeyProblem(certificate));
        return false;
    }

    void Fail(const std::string& what, const std::string& reason) {
        // First failure wins: later checks may still call this, but the earliest failure and
        // reason are kept.
        if (!result_.failed.empty()) return;
        result_.failed = what;
        result_.reason = reason;
    }

private:
    std::optional<Anchor> Root(ByteView reference) {
        // The European root is compared first. The test root is fetched once per walk, on first
        // need, and may be null.
        if (Same(EuropeanGen2Root().HolderReference(), reference))
            return Anchor{&EuropeanGen2Root(), Gen2Root::European};
        if (!testRootRead_) {
            testRoot_ = TestGen2Root();
            testRootRead_ = true;
        }
        if (testRoot_ && Same(testRoot_->HolderReference(), reference)) return Anchor{testRoot_.get(), Gen2Root::Test};
        return std::nullopt;
    }

    // The link certificate whose holder reference is reference; the links
    // are parsed and indexed once, copies counted once.
    Parsed Link(ByteView reference) {
        // Indexing happens on the first lookup, so a chain that reaches a root directly never
        // parses the links.
        if (!indexed_) Index();
        const auto found = index_.find(Text(reference));
        return found == index_.end() ? nullptr : found->second;
    }

    void Index() {
        indexed_ = true;
        std::unordered_set<std::string> seen;
        for (ByteView bytes : links_) {
            // Absent placeholders and byte-identical copies are skipped, so repeated copies count
            // once toward the limit.
            if (AbsentCertificate(bytes) || !seen.insert(Text(bytes)).second) continue;
            // seen already contains the current certificate, so the limit trips on the first
            // distinct certificate beyond kMaxLinkCertificates.
            if (seen.size() > kMaxLinkCertificates) {
                Fail(kLink, "more than " + std::to_string(kMaxLinkCertificates) + " different link certificates");
                // Clearing the index makes every later lookup miss, so one bad link stops the use
                // of all links. Because a failure is already recorded, the later unknown-reference
                // failure is dropped.
                index_.clear();
                return;
            }
            const Parsed link = Parse(bytes, kLink);
            if (!link) {
                index_.clear();
                return;
            }
            // try_emplace keeps the first link with a given holder reference and ignores later
            // ones with the same reference.
            index_.try_emplace(Text(link->HolderReference()), link);
        }
    }

    void CheckValidity(const EccCertificate& certificate, const std::string& what) {
        // Nothing is checked without a signing time, and only the first validity note is kept.
        if (!expected_.signedAt || !result_.note.empty()) return;
        const std::uint32_t at = *expected_.signedAt;
        // Both bounds are inclusive: a signature made exactly at the effective or expiration time
        // passes.
        if (at < certificate.EffectiveDate())
            result_.note = what + " not yet valid (from " + Day(certificate.EffectiveDate()) + "), signed " + Day(at);
        else if (at > certificate.ExpirationDate())
            result_.note = what + " expired " + Day(certificate.ExpirationDate()) + ", signed " + Day(at);
    }

    std::span<const ByteView> links_;
    const Gen2Expectation& expected_;
    Gen2Verification& result_;
    bool testRootRead_ = false;
    Parsed testRoot_;
    bool indexed_ = false;
    std::unordered_map<std::string, Parsed> index_;  // link certificates by holder reference
    std::vector<Parsed> keep_;                       // the links an anchor points into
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

// Any other card-type byte maps to AnyCard, which accepts all four card roles.
Gen2Signer CardSigner(std::uint8_t cardType) {
    switch (static_cast<Type>(cardType)) {
        case Type::DriverCard: return Gen2Signer::DriverCard;
        case Type::WorkshopCard: return Gen2Signer::WorkshopCard;
        case Type::ControlCard: return Gen2Signer::ControlCard;
        case Type::CompanyCard: return Gen2Signer::CompanyCard;
        default: return Gen2Signer::AnyCard;
    }
}

// An empty view is not treated as absent; VerifyGen2Chain handles empty inputs separately as "no
// certificate".
bool AbsentCertificate(ByteView bytes) {
    return !bytes.empty() && (std::ranges::all_of(bytes, [](std::uint8_t b) { return b == 0x00; }) ||
                              std::ranges::all_of(bytes, [](std::uint8_t b) { return b == 0xFF; }));
}

Gen2Verification VerifyGen2Chain(ByteView msca, ByteView equipment, std::span<const ByteView> links,
                                 const Gen2Expectation& expected) {
    Gen2Verification result;
    // Missing inputs are reported before any parsing, with failed set to a fixed label rather than
    // a certificate name.
    if (msca.empty() || equipment.empty()) {
        result.failed = "no certificate";
        result.reason = msca.empty() ? "no member-state certificate" : "no equipment certificate";
        return result;
    }
    ChainWalk walk(links, expected, result);
    const Parsed state = walk.Parse(msca, kMemberState);
    if (!state ||
        !walk.Role(*state, Is(state->Equipment(), Type::MemberState), "a member state", kMemberState))
        return result;
    // The member state's issuer is resolved before the equipment certificate is parsed, so chain
    // errors are reported ahead of equipment errors.
    const auto anchor = walk.IssuerOf(state->AuthorityReference());
    if (!anchor || !walk.SignedBy(*anchor->issuer, *state, kMemberState) || !walk.KeyUsable(*state, kMemberState))
        return result;
    // Named from the expected role alone because the holder is not yet parsed; once it is parsed,
    // the name can depend on its equipment byte.
    const Parsed holder = walk.Parse(equipment, EquipmentName(expected.signer, nullptr));
    if (!holder) return result;
    const std::string name = EquipmentName(expected.signer, holder.get());
    const std::string role = std::string("a ") + SignerText(expected.signer);
    if (!walk.Role(*holder, Allowed(expected.signer, holder->Equipment()), role, name) ||
        !walk.SignedBy(*state, *holder, name) || !walk.KeyUsable(*holder, name))
        return result;
    // valid and root are set only when every check has passed; a validity note may still be
    // present.
    result.valid = true;
    result.root = anchor->root;
    return result;
}

// Checks only the reference and the signature; role, validity and key usability are not checked.
bool VerifyCertificateUnder(const EccCertificate& issuer, const EccCertificate& certificate) {
    return Same(issuer.HolderReference(), certificate.AuthorityReference()) &&
           VerifiedCertificates::Instance().SignedBy(issuer, certificate);
}

// Parse errors give false. A certificate without a usable key yields a null key, which ecc::Verify
// rejects.
bool VerifyGen2Signature(ByteView equipmentCertificate, ByteView signedBytes, ByteView signature) {
    try {
        const auto certificate = VerifiedCertificates::Instance().Parse(equipmentCertificate);
        return ecc::Verify(certificate->PublicKey(), signedBytes, signature);
    } catch (const TachoError&) {
        return false;
    }
}

Gen2Verification VerifyGen2SignedData(ByteView msca, ByteView equipment, ByteView signedBytes, ByteView signature,
                                      std::span<const ByteView> links, const Gen2Expectation& expected) {
    Gen2Verification result = VerifyGen2Chain(msca, equipment, links, expected);
    // The data signature is checked only on a valid chain, and its failure fills failed and
    // reason, which are still empty at that point.
    if (result.valid && !VerifyGen2Signature(equipment, signedBytes, signature)) {
        result.valid = false;
        result.failed = "signature";
        result.reason = "does not verify under the key of " +
                        Hex(VerifiedCertificates::Instance().Parse(equipment)->HolderReference());
    }
    return result;
}

}  // namespace VYTachoData
