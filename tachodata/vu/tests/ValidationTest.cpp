// Signatures of every kind of signed block, and the certificate type.
#include <fstream>
#include <iterator>

#include "VuTestSupport.h"
#include "values/SignatureChecks.h"

namespace VYTachoData::testing {
namespace {

// Validation of the decoded block of TREP trep (the first day for 02).
bool ValidationOf(const Vu& vu, std::uint8_t trep) {
    // Maps each signed TREP to the Validation flag of its decoded block. For 02 only the first day
    // is checked here; the loop over all days covers the rest.
    switch (trep) {
        case 0x01: return vu.Overview()->Validation();
        case 0x02: return vu.Activities()->Item(1)->Validation();
        case 0x03: return vu.EventsAndFaults()->Validation();
        case 0x04: return vu.DetailedSpeed()->Validation();
        case 0x05: return vu.TechnicalData()->Validation();
        case 0x11: return vu.VehicleSpeedHistogram()->Validation();
        case 0x13: return vu.EngineSpeedHistogram()->Validation();
        case 0x14: return vu.D1D2Status()->Validation();
    }
    // Reached only when a TREP with no case above is passed in; the test is then marked failed.
    ADD_FAILURE() << "not a signed TREP: " << int(trep);
    return false;
}

// The eight TREPs whose blocks carry a signature. 12h and 15h are not in the list.
constexpr std::uint8_t kSigned[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x11, 0x13, 0x14};

TEST_F(VuTest, EverySignedBlockValidatesUnderTheTestRoot) {
    Vu vu;
    ASSERT_EQ(Decode(vu, VuSynth(Pki(), Small()).Download(true)), 0);
    for (std::uint8_t trep : kSigned) EXPECT_TRUE(ValidationOf(vu, trep)) << int(trep);
    for (const auto& day : *vu.Activities()) EXPECT_TRUE(day->Validation());
    // A CertificateType of 1 and a TestEquipment of 1 both follow from the test root key that the
    // fixture installs.
    EXPECT_EQ(vu.CertificateType(), 1);
    EXPECT_EQ(vu.Overview()->TestEquipment(), 1);
}

TEST_F(VuTest, AFlippedSignedByteInvalidatesOnlyItsBlock) {
    const VuSynth synth(Pki(), Small());
    for (std::uint8_t trep : kSigned) {
        SCOPED_TRACE(int(trep));
        std::vector<Bytes> blocks = synth.Blocks();
        // The target block is found by its TREP byte. For 02 that is the first day, matching
        // ValidationOf.
        auto target = std::find_if(blocks.begin(), blocks.end(), [&](const Bytes& b) { return b[1] == trep; });
        // A byte in the middle of the signed data (the overview signs from 390).
        const std::size_t from = trep == 0x01 ? 390 : 2;
        (*target)[from + (target->size() - 128 - from) / 2] ^= 0x01;
        Vu vu;
        // Length-prefixed framing keeps each block's extent fixed, whatever the flipped byte now
        // holds.
        const int error = Decode(vu, Join(blocks, true));
        // The flip may land on a count and make the block fail to decode, so kInvalidPropertyValue
        // is accepted as well as 0.
        EXPECT_TRUE(error == 0 || error == kInvalidPropertyValue);
        EXPECT_FALSE(ValidationOf(vu, trep));
        for (std::uint8_t other : kSigned) {
            if (other != trep) {
                EXPECT_TRUE(ValidationOf(vu, other)) << int(other);
            }
        }
    }
}

TEST_F(VuTest, AFlippedSignatureByteInvalidatesTheBlock) {
    std::vector<Bytes> blocks = VuSynth(Pki(), Small()).Blocks();
    // The last byte lies inside the 128-byte trailing signature. The data decode as before and
    // only the check fails.
    blocks[4].back() ^= 0x80;  // events and faults
    Vu vu;
    ASSERT_EQ(Decode(vu, Join(blocks)), 0);
    EXPECT_FALSE(vu.EventsAndFaults()->Validation());
}

TEST_F(VuTest, WithoutTheTestRootNothingValidates) {
    const Bytes data = VuSynth(Pki(), Small()).Download(true);
    // Removing the test root key from the fixture's registry leaves no root to chain the
    // certificates to, so every check fails.
    registry_.Store().DeleteValue("HKEY_LOCAL_MACHINE\\Software\\Veyra\\Tachograph", "TestRootKey");
    Vu vu;
    ASSERT_EQ(Decode(vu, data), 0);
    EXPECT_EQ(vu.CertificateType(), 0);
    EXPECT_EQ(vu.Overview()->TestEquipment(), 0);
    EXPECT_FALSE(vu.Overview()->Validation());
    EXPECT_FALSE(vu.EventsAndFaults()->Validation());
}

TEST_F(VuTest, EuropeanMemberStateCertificateGivesMinusOne) {
    std::ifstream in(std::string(CORVANE_KEYS_DIR) + "/member-state-cert-example.bin", std::ios::binary);
    const Bytes certificate{std::istreambuf_iterator<char>(in), {}};
    ASSERT_EQ(certificate.size(), 194u);
    std::vector<Bytes> blocks = VuSynth(Pki(), Small()).Blocks();
    // The example certificate overwrites the member state certificate, which starts at offset 2 of
    // the overview, right after the header.
    std::copy(certificate.begin(), certificate.end(), blocks[0].begin() + 2);
    Vu vu;
    ASSERT_EQ(Decode(vu, Join(blocks)), 0);
    EXPECT_EQ(vu.CertificateType(), -1);
    // The VU certificate was issued by the test member state, not this one.
    EXPECT_FALSE(vu.Overview()->Validation());
}

// Validation keeps the value set at decode time. Turning checks back on afterwards does not
// revalidate blocks already decoded.
TEST_F(VuTest, ChecksOffLeaveValidationFalse) {
    const Bytes data = VuSynth(Pki(), Small()).Download(false);
    Vu vu;
    {
        SignatureChecks off(false);
        ASSERT_EQ(Decode(vu, data), 0);
    }
    // The guard put the checks back on when its scope ended.
    EXPECT_TRUE(SignatureChecks::Enabled());
    EXPECT_FALSE(vu.Overview()->Validation());
    EXPECT_EQ(vu.CertificateType(), 0);
    // The days still decode while checks are off; only the signature results are left unset.
    EXPECT_EQ(vu.Activities()->Count(), 3);
}

}  // namespace
}  // namespace VYTachoData::testing
