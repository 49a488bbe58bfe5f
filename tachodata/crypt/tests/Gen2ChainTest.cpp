/*
 * Exercises the second-generation certificate chain checks against the built-in ECC test PKI and
 * two real member-state certificates. Each test opens a ScopedTestRegistry first, because the test
 * root is read from the settings store and several tests delete or overwrite that setting to make
 * the chain fail. VerifyGen2Chain takes a member-state certificate, an equipment certificate,
 * optional link certificates and an expectation of signer role and signing time. It returns valid,
 * the root reached, the name of the failing link, a reason and a note, and the tests compare those
 * strings exactly or by prefix. Each corrupted input is built from a good one by toggling a single
 * bit with Flipped.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "TestPkiEcc.h"
#include "TestRegistry.h"
#include "crypt/EccCertificate.h"
#include "crypt/Gen2Chain.h"
#include "crypt/Gen2Roots.h"
#include "crypt/modCrypt.h"
#include "values/TachoError.h"
#include "values/modConvert.h"

namespace VYTachoData {
namespace {

using tachosynth::EccParty;
using tachosynth::EccTestPki;
using tachosynth::Equipment;
using tachosynth::ScopedTestRegistry;

// Reads a binary key file from the CORVANE_KEYS_DIR directory; a file that cannot be opened gives
// an empty buffer, which the size assertion in the member-state test then catches.
Bytes ReadKeyFile(const std::string& name) {
    std::ifstream in(CORVANE_KEYS_DIR "/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Parses and checks bytes under issuer; false for anything malformed.
bool VerifiesUnder(const EccCertificate& issuer, ByteView bytes) {
    try {
        return VerifyCertificateUnder(issuer, EccCertificate::Parse(bytes));
    } catch (const TachoError&) {
        return false;
    }
}

// Takes its argument by value so the caller's buffer stays intact; at() throws std::out_of_range
// instead of writing past the end when the offset is too large.
Bytes Flipped(Bytes bytes, std::size_t at) {
    bytes.at(at) ^= 0x01;
    return bytes;
}

// All helpers and tests take their keys and certificates through this accessor, so certificates
// from different calls chain to one another.
const EccTestPki& Pki() { return EccTestPki::Builtin(); }

class RealMemberState : public testing::TestWithParam<const char*> {};

// Beyond the positive check, every byte inside the body is toggled in turn and must break
// verification, which shows that the signature covers the whole body.
TEST_P(RealMemberState, VerifiesUnderTheEuropeanRootAndFailsWithAnyBodyByteChanged) {
    const Bytes msca = ReadKeyFile(GetParam());
    ASSERT_GE(msca.size(), EccCertificate::kMinSize);
    EXPECT_TRUE(VerifiesUnder(EuropeanGen2Root(), msca));
    const auto parsed = EccCertificate::Parse(msca);
    // The body's offset in the encoding comes from pointer difference, which requires Body() to be
    // a view into Encoded().
    const std::size_t begin = static_cast<std::size_t>(parsed.Body().data() - parsed.Encoded().data());
    for (std::size_t at = begin; at < begin + parsed.Body().size(); ++at)
        EXPECT_FALSE(VerifiesUnder(EuropeanGen2Root(), Flipped(msca, at))) << "byte " << at;
    // And in the signature.
    EXPECT_FALSE(VerifiesUnder(EuropeanGen2Root(), Flipped(msca, msca.size() - 1)));
}

// The name generator keeps characters 10 and 11 of the file name: "gen2-msca-" is ten characters
// long, so the instances are named fi and de, which keeps the names alphanumeric as gtest
// requires.
INSTANTIATE_TEST_SUITE_P(Keys, RealMemberState,
                         testing::Values("gen2-msca-fi-p256.bin", "gen2-msca-de-brainpool256.bin"),
                         [](const auto& info) { return std::string(info.param).substr(10, 2); });

// A root verifies under itself, the property that TestGen2Root requires of the certificate it
// reads from the settings.
TEST(Gen2Roots, EuropeanRootIsSelfSigned) {
    EXPECT_TRUE(VerifyCertificateUnder(EuropeanGen2Root(), EuropeanGen2Root()));
}

TEST(Gen2Roots, TestRootComesFromTheSettingsWhenSelfSigned) {
    ScopedTestRegistry registry;
    auto root = TestGen2Root();
    ASSERT_TRUE(root);
    // With the scoped registry's default settings, the test root matches the PKI's root
    // certificate byte for byte.
    EXPECT_TRUE(std::ranges::equal(root->Encoded(), Pki().Certificate(EccParty::Root)));

    auto store = registry.Store();
    // A certificate that is not self-signed is no root.
    store.SetString(modCrypt::kSettingsKey, kTestRootCertificateSetting,
                    modConvert::StringToHex(Pki().Certificate(EccParty::MemberStateVu)));
    EXPECT_FALSE(TestGen2Root());
    // A value far too short to be a certificate also yields no root rather than an exception.
    store.SetString(modCrypt::kSettingsKey, kTestRootCertificateSetting, "7F21");
    EXPECT_FALSE(TestGen2Root());
    // With the setting removed there is no test root at all.
    store.DeleteValue(modCrypt::kSettingsKey, kTestRootCertificateSetting);
    EXPECT_FALSE(TestGen2Root());
}

// Every equipment kind of the test PKI, paired with its own member-state certificate, must reach
// the test root; the trace names the party, so a failure points at one certificate file.
TEST(Gen2Chain, EveryTestEquipmentVerifiesUnderTheTestRoot) {
    ScopedTestRegistry registry;
    for (Equipment equipment : tachosynth::kAllEquipment) {
        SCOPED_TRACE(EccTestPki::FileStem(EccTestPki::PartyOf(equipment)));
        const auto result =
            VerifyGen2Chain(Pki().MemberStateCertificate(equipment), Pki().EquipmentCertificate(equipment));
        EXPECT_TRUE(result.valid) << result.failed << ": " << result.reason;
        EXPECT_EQ(result.root, Gen2Root::Test);
    }
}

TEST(Gen2Chain, WithoutTheTestRootNothingVerifies) {
    ScopedTestRegistry registry;
    // Without the test root setting, the member-state certificate names an authority that no known
    // root matches, so the chain fails at its first link and reports no root.
    registry.Store().DeleteValue(modCrypt::kSettingsKey, kTestRootCertificateSetting);
    const auto result =
        VerifyGen2Chain(Pki().MemberStateCertificate(Equipment::Vu), Pki().EquipmentCertificate(Equipment::Vu));
    EXPECT_FALSE(result.valid);
    EXPECT_EQ(result.root, Gen2Root::None);
    EXPECT_EQ(result.failed, "member-state certificate");
    EXPECT_EQ(result.reason, "unknown authority reference FD54535402FFFF01");
}

// One expected failure: the two inputs, the exact name of the failing link, and a prefix of the
// reason.
struct ChainCase {
    const char* name;
    Bytes msca;
    Bytes equipment;
    const char* failed;
    const char* reason;  // start of the reason
};

TEST(Gen2Chain, NamesTheFailingLink) {
    ScopedTestRegistry registry;
    const Bytes vuMsca = Pki().MemberStateCertificate(Equipment::Vu);
    const Bytes cardMsca = Pki().MemberStateCertificate(Equipment::DriverCard);
    const Bytes vu = Pki().EquipmentCertificate(Equipment::Vu);
    const Bytes driver = Pki().EquipmentCertificate(Equipment::DriverCard);
    // The flip at offset 128 changes signed content and is reported as a failed signature, while
    // cutting the last byte makes parsing fail and is reported as malformed; pairing the VU
    // certificate with the card-side member state fails on the authority reference, not on a
    // signature.
    const ChainCase cases[] = {
        {"no member state", {}, vu, "no certificate", "no member-state certificate"},
        {"no equipment", vuMsca, {}, "no certificate", "no equipment certificate"},
        {"member-state signature", Flipped(vuMsca, vuMsca.size() - 1), vu, "member-state certificate",
         "signature does not verify under FD54535402FFFF01"},
        {"member-state body", Flipped(vuMsca, 128), vu, "member-state certificate", "signature does not verify"},
        {"member-state cut", Bytes(vuMsca.begin(), vuMsca.end() - 1), vu, "member-state certificate", "malformed: "},
        {"equipment as member state", vu, vu, "member-state certificate", "holder is a vehicle unit"},
        {"VU signature", vuMsca, Flipped(vu, vu.size() - 1), "VU certificate", "signature does not verify under"},
        {"card signature", cardMsca, Flipped(driver, driver.size() - 1), "card certificate", "signature does not"},
        {"VU under the card side", cardMsca, vu, "VU certificate", "authority reference 0D44202011FFFF01 is not"},
        {"equipment cut", vuMsca, Bytes(vu.begin(), vu.begin() + 100), "equipment certificate", "malformed: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = VerifyGen2Chain(c.msca, c.equipment);
        EXPECT_FALSE(result.valid);
        EXPECT_EQ(result.root, Gen2Root::None);
        EXPECT_EQ(result.failed, c.failed);
        // rfind from position 0 can only match at the start, so this is a prefix test of the
        // reason.
        EXPECT_EQ(result.reason.rfind(c.reason, 0), 0u) << result.reason;
    }
}

// A second root key (here the card-side member state's key) reached through a
// link certificate signed by the test root, and a member state under it.
struct LinkedChain {
    // kNextRoot and kRoot differ only in the fifth byte: the link makes the card-side member
    // state's key a root known as kNextRoot, signed by the test root known as kRoot, and the
    // member state and VU below it are certified under kNextRoot and then kState.
    static constexpr std::array<std::uint8_t, 8> kNextRoot{0xFD, 'T', 'S', 'T', 0x03, 0xFF, 0xFF, 0x01};
    static constexpr std::array<std::uint8_t, 8> kRoot{0xFD, 'T', 'S', 'T', 0x02, 0xFF, 0xFF, 0x01};
    static constexpr std::array<std::uint8_t, 8> kState{0x0D, 'D', ' ', ' ', 0x21, 0xFF, 0xFF, 0x01};
    // In each Certify call the first two values name the holder and its reference and the last two
    // name the signer and the reference it is known by; the middle byte sets the holder's role, as
    // the role test shows when 0x0E turns a link's holder into a member state.
    Bytes link = Pki().Certify({EccParty::MemberStateCard, kNextRoot, 0x0D, EccParty::Root, kRoot});
    Bytes msca = Pki().Certify({EccParty::MemberStateVu, kState, 0x0E, EccParty::MemberStateCard, kNextRoot});
    Bytes vu = Pki().Certify(
        {EccParty::Vu, {0, 0, 0x10, 0x09, 0x01, 0x24, 0x06, 0x10}, 0x06, EccParty::MemberStateVu, kState});
};

TEST(Gen2Chain, LinkCertificatesLeadToTheRoot) {
    ScopedTestRegistry registry;
    const LinkedChain chain;
    // The link is passed as a view; its bytes stay owned by chain, which outlives every call
    // below.
    const ByteView links[] = {chain.link};
    const auto linked = VerifyGen2Chain(chain.msca, chain.vu, links);
    EXPECT_TRUE(linked.valid) << linked.failed << ": " << linked.reason;
    EXPECT_EQ(linked.root, Gen2Root::Test);

    const auto unlinked = VerifyGen2Chain(chain.msca, chain.vu);
    EXPECT_EQ(unlinked.failed, "member-state certificate");
    EXPECT_EQ(unlinked.reason, "unknown authority reference FD54535403FFFF01");

    // Flipping the link's last byte breaks its signature, so the failure moves from the member
    // state to the link.
    const Bytes badLink = Flipped(chain.link, chain.link.size() - 1);
    const ByteView badLinks[] = {badLink};
    const auto broken = VerifyGen2Chain(chain.msca, chain.vu, badLinks);
    EXPECT_EQ(broken.failed, "link certificate");
    EXPECT_EQ(broken.root, Gen2Root::None);

    // A link naming itself as its issuer ends instead of looping.
    const Bytes loop = Pki().Certify(
        {EccParty::MemberStateCard, LinkedChain::kNextRoot, 0x0D, EccParty::MemberStateCard, LinkedChain::kNextRoot});
    const ByteView loops[] = {loop};
    const auto looped = VerifyGen2Chain(chain.msca, chain.vu, loops);
    EXPECT_FALSE(looped.valid);
    EXPECT_EQ(looped.failed, "link certificate");
}

// Who may sign what: the last certificate must be the expected equipment's,
// the member state's an MSCA's, a link a root's.
TEST(Gen2Chain, EveryStepChecksTheHoldersRole) {
    ScopedTestRegistry registry;
    const Bytes vuMsca = Pki().MemberStateCertificate(Equipment::Vu);
    const Bytes cardMsca = Pki().MemberStateCertificate(Equipment::DriverCard);
    const Bytes vu = Pki().EquipmentCertificate(Equipment::Vu);
    const Bytes driver = Pki().EquipmentCertificate(Equipment::DriverCard);
    const Bytes workshop = Pki().EquipmentCertificate(Equipment::WorkshopCard);
    struct Case {
        const char* name;
        const Bytes& msca;
        const Bytes& equipment;
        Gen2Signer signer;
        const char* failed;  // empty: valid
        const char* reason;
    };
    // An empty failed name means the chain must be valid; in the Any case the root certificate
    // stands in the member state's place and is refused at that link.
    const Case cases[] = {
        {"VU for a VU", vuMsca, vu, Gen2Signer::Vu, "", ""},
        {"driver card for a VU", cardMsca, driver, Gen2Signer::Vu, "VU certificate",
         "holder is a driver card, not a vehicle unit"},
        {"VU for a card", vuMsca, vu, Gen2Signer::AnyCard, "card certificate",
         "holder is a vehicle unit, not a tachograph card"},
        {"workshop card for a driver card", cardMsca, workshop, Gen2Signer::DriverCard, "card certificate",
         "holder is a workshop card, not a driver card"},
        {"driver card for a driver card", cardMsca, driver, Gen2Signer::DriverCard, "", ""},
        {"member state as equipment", Pki().Certificate(EccParty::Root), vuMsca, Gen2Signer::Any,
         "member-state certificate", "holder is a European root, not a member state"},
        {"member state for a VU", vuMsca, vuMsca, Gen2Signer::Vu, "VU certificate",
         "holder is a member state, not a vehicle unit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No link certificates and no signing time are given, so only the signer role varies
        // between cases.
        const auto result = VerifyGen2Chain(c.msca, c.equipment, {}, {c.signer, std::nullopt});
        EXPECT_EQ(result.valid, std::string(c.failed).empty());
        EXPECT_EQ(result.failed, c.failed);
        EXPECT_EQ(result.reason.rfind(c.reason, 0), 0u) << result.reason;
    }
    // A link certificate whose holder is no root is refused.
    const LinkedChain chain;
    // This is LinkedChain's link with role byte 0x0E instead of 0x0D, so its holder reads as a
    // member state and it is refused as a link.
    const Bytes stateLink = Pki().Certify(
        {EccParty::MemberStateCard, LinkedChain::kNextRoot, 0x0E, EccParty::Root, LinkedChain::kRoot});
    const ByteView links[] = {stateLink};
    const auto linked = VerifyGen2Chain(chain.msca, chain.vu, links, {Gen2Signer::Vu, std::nullopt});
    EXPECT_EQ(linked.failed, "link certificate");
    EXPECT_EQ(linked.reason, "holder is a member state, not a European root");
}

TEST(Gen2Chain, CertificatesNotValidAtTheDownloadTimeAreNoted) {
    ScopedTestRegistry registry;
    const Bytes& msca = Pki().MemberStateCertificate(Equipment::Vu);
    const Bytes& vu = Pki().EquipmentCertificate(Equipment::Vu);
    // The test certificates are valid from 2024-01-01 to 2044-01-01.
    const struct {
        // at is the signing time handed to the check; the third case adds 86400 seconds, one day,
        // so it is signed one day after validity ends.
        std::uint32_t at;
        const char* note;
    } cases[] = {
        {1735689600, ""},
        {1672531200, "member-state certificate not yet valid (from 2024-01-01), signed 2023-01-01"},
        {2335219200 + 86400, "member-state certificate expired 2044-01-01, signed 2044-01-02"},
    };
    for (const auto& c : cases) {
        // The time is the expectation's second member; a certificate outside its validity leaves
        // the chain valid and only fills note.
        const auto result = VerifyGen2Chain(msca, vu, {}, {Gen2Signer::Vu, c.at});
        EXPECT_TRUE(result.valid);
        EXPECT_EQ(result.note, c.note);
    }
}

// Link certificates are bounded: copies count once, a chain reaches its root
// within a few links, and a loop ends at once.
TEST(Gen2Chain, HostileLinkCertificatesEndQuickly) {
    ScopedTestRegistry registry;
    const LinkedChain chain;
    const Bytes loop = Pki().Certify(
        {EccParty::MemberStateCard, LinkedChain::kNextRoot, 0x0D, EccParty::MemberStateCard, LinkedChain::kNextRoot});
    // 50000 views of the same self-signed link: identical copies count as one certificate, so the
    // walk ends on its length bound instead of scanning all of them.
    const std::vector<ByteView> copies(50000, ByteView(loop));
    const auto looped = VerifyGen2Chain(chain.msca, chain.vu, copies);
    EXPECT_EQ(looped.failed, "link certificate");
    EXPECT_EQ(looped.reason, "no root within 4 link certificates");

    // Many different links: refused before any is verified.
    std::vector<Bytes> many;
    // Twenty links with serials 0 to 19, all signed under serial 0x40: twenty distinct
    // certificates exceed the limit of 16, so the check refuses them without verifying any.
    for (std::uint8_t serial = 0; serial < 20; ++serial)
        many.push_back(Pki().Certify({EccParty::MemberStateCard, {0xFD, 'T', 'S', 'T', serial, 0xFF, 0xFF, 0x01}, 0x0D,
                                      EccParty::MemberStateCard, {0xFD, 'T', 'S', 'T', 0x40, 0xFF, 0xFF, 0x01}}));
    const std::vector<ByteView> manyViews(many.begin(), many.end());
    const auto crowded = VerifyGen2Chain(chain.msca, chain.vu, manyViews);
    EXPECT_EQ(crowded.failed, "link certificate");
    EXPECT_EQ(crowded.reason, "more than 16 different link certificates");

    // A chain of links longer than any root history: each names the next.
    std::vector<Bytes> ladder;
    // Serials 0x03 to 0x08, each signed under the next serial: the member state's authority
    // kNextRoot matches the first, but the ladder of six ends at serial 0x09, which no root
    // carries, and the walk stops after four links.
    for (std::uint8_t serial = 0x03; serial < 0x09; ++serial)
        ladder.push_back(Pki().Certify({EccParty::MemberStateCard, {0xFD, 'T', 'S', 'T', serial, 0xFF, 0xFF, 0x01}, 0x0D,
                                        EccParty::MemberStateCard,
                                        {0xFD, 'T', 'S', 'T', static_cast<std::uint8_t>(serial + 1), 0xFF, 0xFF, 0x01}}));
    const std::vector<ByteView> ladderViews(ladder.begin(), ladder.end());
    const auto tall = VerifyGen2Chain(chain.msca, chain.vu, ladderViews);
    EXPECT_EQ(tall.failed, "link certificate");
    EXPECT_EQ(tall.reason, "no root within 4 link certificates");

    // Absent link EFs (all 00h or FFh) are no link certificates.
    const Bytes zeros(204, 0x00), ones(204, 0xFF);
    // The real link placed after the two absent buffers must still complete the chain.
    const ByteView absent[] = {zeros, ones, chain.link};
    EXPECT_TRUE(VerifyGen2Chain(chain.msca, chain.vu, absent).valid);
    EXPECT_TRUE(AbsentCertificate(zeros));
    EXPECT_FALSE(AbsentCertificate(chain.link));
}

// A certificate with the curve point changed and signed again: well signed,
// but its own key is unusable.
Bytes WithUnusableKey(const Bytes& certificate, EccParty issuer) {
    const auto parsed = EccCertificate::Parse(certificate);
    Bytes body(parsed.Body().begin(), parsed.Body().end());
    // Offset of the point within the body, found by pointer difference because all these views
    // point into the same encoding.
    const std::size_t point = static_cast<std::size_t>(parsed.PublicPoint().data() - parsed.Body().data());
    body[point + parsed.PublicPoint().size() - 1] ^= 0x01;  // y no longer fits x
    // The changed body is signed again with the issuer's key, so only the key check can fail.
    const Bytes signature = Pki().Sign(issuer, body);
    // The rebuilt certificate keeps the original bytes before the body, followed by the changed
    // body, which has the same length as before.
    Bytes out(certificate.begin(), certificate.begin() + (parsed.Body().data() - parsed.Encoded().data()));
    out.insert(out.end(), body.begin(), body.end());
    const std::size_t signatureAt = static_cast<std::size_t>(parsed.Signature().data() - parsed.Encoded().data());
    // Because the body length is unchanged, out.size() equals the original offset just past the
    // body, so this copies whatever lies between the body and the signature.
    out.insert(out.end(), certificate.begin() + static_cast<std::ptrdiff_t>(out.size()),
               certificate.begin() + static_cast<std::ptrdiff_t>(signatureAt));
    // The new signature goes at the end, which requires the signature to be the last field and to
    // keep its length.
    out.insert(out.end(), signature.begin(), signature.end());
    return out;
}

TEST(Gen2Chain, AnUnusableKeyBlamesItsOwnCertificate) {
    ScopedTestRegistry registry;
    const Bytes& msca = Pki().MemberStateCertificate(Equipment::Vu);
    const Bytes& vu = Pki().EquipmentCertificate(Equipment::Vu);
    const Bytes badVu = WithUnusableKey(vu, EccParty::MemberStateVu);
    const Bytes badMsca = WithUnusableKey(msca, EccParty::Root);
    // The signature over data is good, so the only fault is the VU certificate's point, and the
    // blame names that certificate and its curve.
    const Bytes data(100, 0x11);
    const auto vuFails = VerifyGen2SignedData(msca, badVu, data, Pki().Sign(Equipment::Vu, data), {},
                                              {Gen2Signer::Vu, std::nullopt});
    EXPECT_EQ(vuFails.failed, "VU certificate");
    EXPECT_EQ(vuFails.reason, "public key unusable: not a point of prime256v1");
    // The member-state key fails on its own curve, which in this PKI differs from the VU's curve.
    const auto stateFails = VerifyGen2Chain(badMsca, vu, {}, {Gen2Signer::Vu, std::nullopt});
    EXPECT_EQ(stateFails.failed, "member-state certificate");
    EXPECT_EQ(stateFails.reason, "public key unusable: not a point of brainpoolP256r1");
}

TEST(Gen2Signature, TestPkiSignaturesVerifyWithTheLibrary) {
    ScopedTestRegistry registry;
    const Bytes data(1000, 0x5A);
    for (Equipment equipment : tachosynth::kAllEquipment) {
        SCOPED_TRACE(EccTestPki::FileStem(EccTestPki::PartyOf(equipment)));
        const Bytes msca = Pki().MemberStateCertificate(equipment);
        const Bytes certificate = Pki().EquipmentCertificate(equipment);
        const Bytes signature = Pki().Sign(equipment, data);
        // VerifyGen2Signature checks the signature under the equipment certificate alone, while
        // VerifyGen2SignedData also walks the chain to the test root.
        EXPECT_TRUE(VerifyGen2Signature(certificate, data, signature));
        EXPECT_TRUE(VerifyGen2SignedData(msca, certificate, data, signature).valid);

        // Changing one data byte leaves the chain valid and puts the blame on the signature step.
        const auto tampered = VerifyGen2SignedData(msca, certificate, Flipped(data, 500), signature);
        EXPECT_FALSE(tampered.valid);
        EXPECT_EQ(tampered.failed, "signature");
        EXPECT_FALSE(VerifyGen2Signature(certificate, data, Flipped(signature, 3)));
        // A truncated certificate gives false rather than an exception.
        EXPECT_FALSE(VerifyGen2Signature(Bytes(certificate.begin(), certificate.end() - 1), data, signature));
    }
}

}  // namespace
}  // namespace VYTachoData
