// Signatures: every block of a synthetic download is valid under the test
// root; one changed byte in a block's signed part makes exactly that block
// invalid; a changed certificate makes every block invalid.
#include <gtest/gtest.h>

#include <algorithm>

#include "TestRegistry.h"
#include "Vu2TestSupport.h"
#include "vu2/VuValidation.h"

namespace VYTachoData::Gen2::testing {
namespace {

// Decode throws on data that does not parse, so this helper suits only inputs that still decode;
// the changed bytes below are placed to keep that true.
std::vector<BlockValidation> ValidationOf(const Bytes& data) {
    return Validate(VuDownload::Decode(std::make_shared<const Bytes>(data)));
}

class ValidationTest : public ::testing::TestWithParam<int> {
protected:
    // A member of the fixture, so it is constructed before each test body and destroyed after it,
    // and every test of the suite runs with it in scope.
    tachosynth::ScopedTestRegistry registry_;
};

TEST_P(ValidationTest, EveryBlockValidUnderTheTestRoot) {
    const auto lines = ValidationOf(*Synthetic(GetParam()));
    // Six lines, one per block of the download built from SmallOptions; the lines are indexed like
    // the blocks.
    ASSERT_EQ(lines.size(), 6u);
    for (const BlockValidation& line : lines) {
        EXPECT_TRUE(line.result.valid) << line.block << ": " << line.result.failed << " " << line.result.reason;
        EXPECT_EQ(RootName(line.result.root), "test");
    }
}

TEST_P(ValidationTest, AFlippedByteInvalidatesExactlyItsBlock) {
    const Bytes original = *Synthetic(GetParam());
    const VuDownload d = VuDownload::Decode(std::make_shared<const Bytes>(original));
    for (std::size_t target = 0; target < d.Blocks().size(); ++target) {
        const VuBlock& block = d.Blocks()[target];
        // The first place is the first byte after the header of the block's first signed record
        // array. The second is the fourth byte of the signature.
        const ByteView signedBytes = block.SignedBytes(d.Data());
        // Inside the signed records (not a header, so the download still decodes), and in the signature.
        const std::size_t places[] = {
            static_cast<std::size_t>(signedBytes.data() - d.Data().data()) + records::RecordArray::kHeaderSize,
            static_cast<std::size_t>(block.Signature().data() - d.Data().data()) + 3};
        for (std::size_t at : places) {
            Bytes changed = original;
            // XOR with 0x01 always changes the byte and never its length, so only the content
            // differs.
            changed[at] ^= 0x01;
            const auto lines = ValidationOf(changed);
            for (std::size_t i = 0; i < lines.size(); ++i) {
                // Every other block must stay valid, which shows that each signature covers its
                // own block's bytes and no others.
                EXPECT_EQ(lines[i].result.valid, i != target) << "byte " << at << ", block " << i;
                if (i == target) {
                    EXPECT_EQ(lines[i].result.failed, "signature");
                }
            }
        }
    }
}

TEST_P(ValidationTest, AChangedCertificateInvalidatesEveryBlock) {
    const Bytes original = *Synthetic(GetParam());
    const VuDownload d = VuDownload::Decode(std::make_shared<const Bytes>(original));
    const struct {
        std::uint8_t recordType;
        const char* failed;
    } cases[] = {{kMemberStateCertificate, "member-state certificate"}, {kVuCertificate, "VU certificate"}};
    for (const auto& c : cases) {
        Bytes changed = original;
        // A byte of the public point, well inside the certificate body.
        changed[d.Overview()->Find(c.recordType)->Offset() + records::RecordArray::kHeaderSize + 100] ^= 0x01;
        for (const BlockValidation& line : ValidationOf(changed)) {
            EXPECT_FALSE(line.result.valid) << c.failed;
            // Every block reports the certificate as the failure rather than "signature", so a bad
            // certificate is named ahead of any block signature.
            EXPECT_EQ(line.result.failed, c.failed);
        }
    }
}

TEST_P(ValidationTest, BlocksWithoutAnOverviewHaveNoCertificate) {
    const VuDownload d = VuDownload::Decode(Synthetic(GetParam()));
    // Dropping everything before the second block drops the overview, which holds the certificates
    // the other blocks are checked against.
    const Bytes rest(d.Data().begin() + static_cast<std::ptrdiff_t>(d.Blocks()[1].Offset()), d.Data().end());
    for (const BlockValidation& line : ValidationOf(rest)) {
        EXPECT_FALSE(line.result.valid);
        EXPECT_EQ(line.result.failed, "no certificate");
    }
}

// The blocks of a long download are verified on several threads, with the
// same lines as on one.
TEST_P(ValidationTest, ThreadsGiveTheSameLines) {
    tachosynth::VuSynthOptions o = SmallOptions();
    o.days = 40;
    Bytes data = *Synthetic(GetParam(), o);
    const VuDownload original = VuDownload::Decode(std::make_shared<const Bytes>(data));
    // Forty days give at least 40 blocks, enough for the thread counts below to split the work.
    ASSERT_GE(original.Blocks().size(), 40u);
    // Flips the first signature byte of three blocks spread over the download: the third, the
    // middle one and the last.
    for (std::size_t target : {std::size_t{2}, original.Blocks().size() / 2, original.Blocks().size() - 1})
        data[static_cast<std::size_t>(original.Blocks()[target].Signature().data() - original.Data().data())] ^= 0x01;
    const VuDownload d = VuDownload::Decode(std::make_shared<const Bytes>(data));
    const auto one = Validate(d, 1);
    // Each count, 0 included, must give lines of the same length, order, validity and failure as
    // one thread.
    for (unsigned threads : {2u, 3u, 0u}) {
        const auto many = Validate(d, threads);
        ASSERT_EQ(many.size(), one.size());
        for (std::size_t i = 0; i < one.size(); ++i) {
            EXPECT_EQ(many[i].result.valid, one[i].result.valid) << i;
            EXPECT_EQ(many[i].result.failed, one[i].result.failed) << i;
        }
    }
    // Exactly the three blocks whose signatures were changed fail, so the comparison above also
    // covered invalid lines.
    EXPECT_EQ(std::count_if(one.begin(), one.end(), [](const BlockValidation& l) { return !l.result.valid; }), 3);
}

// Every test runs once with version 1 and once with version 2 passed to Synthetic.
INSTANTIATE_TEST_SUITE_P(Versions, ValidationTest, ::testing::Values(1, 2));

}  // namespace
}  // namespace VYTachoData::Gen2::testing
