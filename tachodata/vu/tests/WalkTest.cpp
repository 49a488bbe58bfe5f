// The block walk: prefixes, block lengths, order and format errors.
#include "VuTestSupport.h"

namespace VYTachoData::testing {
namespace {

// The same synthetic blocks, joined with and without 4-byte length prefixes, must give the same
// decoded blocks and signatures.
TEST_F(VuTest, PrefixedAndUnprefixedDownloadsDecodeAlike) {
    const VuSynth synth(Pki(), Small());
    Vu plain, prefixed;
    ASSERT_EQ(Decode(plain, synth.Download(false)), 0);
    ASSERT_EQ(Decode(prefixed, synth.Download(true)), 0);
    for (const Vu* vu : {&plain, &prefixed}) {
        ASSERT_TRUE(vu->Overview() && vu->Activities() && vu->EventsAndFaults() && vu->DetailedSpeed() &&
                    vu->TechnicalData() && vu->VehicleSpeedHistogram() && vu->TREP12() &&
                    vu->EngineSpeedHistogram() && vu->D1D2Status() && vu->TREP15());
        EXPECT_FALSE(vu->Error());
        // No block in this download fills TREP11, so its accessor stays null while every other
        // kind is present.
        EXPECT_EQ(vu->TREP11(), nullptr);
    }
    EXPECT_EQ(plain.Activities()->Count(), 3);
    EXPECT_EQ(prefixed.Activities()->Count(), 3);
    for (int day = 1; day <= 3; ++day)
        EXPECT_EQ(plain.Activities()->Item(day)->Signature()->Value(),
                  prefixed.Activities()->Item(day)->Signature()->Value());
    EXPECT_EQ(plain.EventsAndFaults()->Signature()->Value(), prefixed.EventsAndFaults()->Signature()->Value());
    EXPECT_EQ(plain.TechnicalData()->VuCalibrationData()->NoOfVuCalibrationRecords(),
              prefixed.TechnicalData()->VuCalibrationData()->NoOfVuCalibrationRecords());
    EXPECT_EQ(plain.TREP12()->Value(), prefixed.TREP12()->Value());
    EXPECT_EQ(plain.TREP15()->Value(), prefixed.TREP15()->Value());
}

// The length that GetTrepLength works out from the block bytes must match the size of each block
// the synth generated.
TEST_F(VuTest, TrepLengthMatchesEveryGeneratedBlock) {
    VuSynthOptions o = Small();
    o.companyLocks = 2;
    o.controls = 3;
    o.timeAdjustments = 2;
    const VuSynth synth(Pki(), o);
    for (const Bytes& block : synth.Blocks()) {
        SCOPED_TRACE(static_cast<int>(block[1]));
        // The signed manufacturer blocks' length leaves out the signature.
        const bool signedManufacturer = block[1] == 0x11 || block[1] == 0x13 || block[1] == 0x14;
        // For 11h, 13h and 14h the computed length stops 128 bytes short, at the start of the
        // signature.
        EXPECT_EQ(Vu::GetTrepLength(block, 0), static_cast<std::int64_t>(block.size() - (signedManufacturer ? 128 : 0)));
    }
}

TEST_F(VuTest, TrepLengthRules) {
    const Bytes d1d2 = {0x76, 0x14, 0x00, 0x03};
    // The header bytes 76h 14h followed by a count of 3 give 19.
    EXPECT_EQ(Vu::GetTrepLength(d1d2, 0), 19);
    const Bytes shifted = {0x00, 0x76, 0x12, 0x02};
    // The second argument is where the block starts in the buffer. Read from offset 1, TREP 12h
    // with a count byte of 2 gives 3 + 2*485 = 973.
    EXPECT_EQ(Vu::GetTrepLength(shifted, 1), 3 + 2 * 485);
    // Counts beyond the data read 0.
    EXPECT_EQ(Vu::GetTrepLength(Bytes{0x76, 0x04}, 0), 132);
    // Each of these must raise kInvalidFileFormat: the TREPs FFh, 06h and 21h, a first byte other
    // than 76h, and a header cut to one byte.
    for (const Bytes& bad : {Bytes{0x76, 0xFF}, Bytes{0x76, 0x06}, Bytes{0x76, 0x21}, Bytes{0x75, 0x01}, Bytes{0x76}}) {
        try {
            Vu::GetTrepLength(bad, 0);
            ADD_FAILURE() << "no error";
        } catch (const TachoError& e) {
            EXPECT_EQ(e.Number(), kInvalidFileFormat);
        }
    }
}

// Each case fails at a known block. LastBlockOffset must point at that block's start, counting the
// 4-byte prefix of every earlier block when the data are prefixed.
TEST_F(VuTest, FormatErrorsEndTheWalkWithTheirOffset) {
    const std::vector<Bytes> blocks = VuSynth(Pki(), Small()).Blocks();
    struct Case {
        const char* name;
        std::vector<Bytes> blocks;
        std::size_t failingBlock;  // index into blocks
    };
    Bytes bad75 = blocks[1];
    // Changing only the first byte turns an otherwise valid day into a format error.
    bad75[0] = 0x75;
    // 21h is a second-generation TREP, which this walk rejects as a format error.
    Bytes unknown = {0x76, 0x21, 0x00};
    const std::vector<Case> cases = {
        {"block starting with 75h", {blocks[0], bad75, blocks[2]}, 1},
        {"second-generation TREP", {blocks[0], unknown, blocks[2]}, 1},
        {"activity before the overview", {blocks[1], blocks[0]}, 0},
        {"events before the overview", {blocks[4], blocks[0]}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool prefixed : {false, true}) {
            Vu vu;
            const Bytes data = Join(c.blocks, prefixed);
            EXPECT_EQ(Decode(vu, data), kInvalidFileFormat);
            std::size_t offset = 0;
            // Example: with failingBlock 1 and prefixes, the offset is the overview size plus 4.
            for (std::size_t i = 0; i < c.failingBlock; ++i) offset += c.blocks[i].size() + (prefixed ? 4 : 0);
            EXPECT_EQ(vu.LastBlockOffset(), offset);
            // Nothing after the failing block was decoded.
            if (vu.Activities()) {
                EXPECT_EQ(vu.Activities()->Count(), 0);
            }
        }
    }
}

// Zero bytes follow a complete prefixed overview. One byte is ignored. Two or three bytes form a
// cut-off length prefix, which gives kInvalidFileFormat at the offset just past the overview.
TEST_F(VuTest, LengthPrefixCutOffByTheEndIsAFormatError) {
    const Bytes overview = VuSynth(Pki(), Small()).Blocks()[0];
    const struct {
        std::size_t left;  // bytes of the prefix present
        int error;
    } cases[] = {{1, 0}, {2, kInvalidFileFormat}, {3, kInvalidFileFormat}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        Bytes data = Join({overview}, true);
        data.insert(data.end(), c.left, 0x00);
        Vu vu;
        EXPECT_EQ(Decode(vu, data), c.error);
        if (c.error) {
            EXPECT_EQ(vu.LastBlockOffset(), overview.size() + 4);
        }
        // In all three cases the overview decoded before the trailing bytes stays set.
        EXPECT_TRUE(vu.Overview());
    }
}

TEST_F(VuTest, FfBlocksAreSkippedAndPrefixedLengthsAreFollowed) {
    const std::vector<Bytes> blocks = VuSynth(Pki(), Small()).Blocks();
    // An FFh block can only be skipped when its length is known.
    Vu vu;
    // Only the FFh block has a prefix, between unprefixed blocks. Its length lets the walk step
    // over its five bytes and reach the day.
    const Bytes data = Join({blocks[0], VuSynth::Prefixed(Bytes{0x76, 0xFF, 1, 2, 3}), blocks[1]});
    EXPECT_EQ(Decode(vu, data), 0);
    EXPECT_EQ(vu.Activities()->Count(), 1);
}

// Unprefixed, the signed histogram's computed length leaves out its 128-byte signature. Those
// bytes are then read as the next block and fail. The histogram is kept, but with an empty
// signature and no validation.
TEST_F(VuTest, UnprefixedSignedHistogramLosesItsSignatureToTheNextBlock) {
    const std::vector<Bytes> blocks = VuSynth(Pki(), Small()).Blocks();
    const Bytes& histogram = blocks[7];
    ASSERT_EQ(histogram[1], 0x11);
    Bytes data = blocks[0];
    data.insert(data.end(), histogram.begin(), histogram.end());
    Vu vu;
    EXPECT_EQ(Decode(vu, data), kInvalidFileFormat);
    ASSERT_TRUE(vu.VehicleSpeedHistogram());
    EXPECT_TRUE(vu.VehicleSpeedHistogram()->Signature()->Value().empty());
    EXPECT_FALSE(vu.VehicleSpeedHistogram()->Validation());
    // The failing block starts where the signature begins: the overview size plus the histogram
    // size minus 128.
    EXPECT_EQ(vu.LastBlockOffset(), blocks[0].size() + histogram.size() - 128);
}

// A second decode into the same Vu keeps the objects of block kinds it does not resend, and adds
// its days to the existing ones.
TEST_F(VuTest, SecondAssignmentKeepsOtherKindsAndGrowsActivities) {
    VuSynthOptions first = Small();
    first.days = 2;
    VuSynthOptions second = first;
    // Moving the first day ten days later gives the second set new day keys rather than
    // duplicates, so 2 + 2 = 4 days.
    second.firstDay += 10 * 86400;
    const std::vector<Bytes> a = VuSynth(Pki(), first).Blocks();
    const std::vector<Bytes> b = VuSynth(Pki(), second).Blocks();
    Vu vu;
    ASSERT_EQ(Decode(vu, Join(a)), 0);
    const auto technical = vu.TechnicalData();
    ASSERT_EQ(Decode(vu, Join({b[0], b[1], b[2]})), 0);
    EXPECT_EQ(vu.Activities()->Count(), 4);
    // The pointer is unchanged: the second decode holds no technical block, so the first one's
    // object stays.
    EXPECT_EQ(vu.TechnicalData(), technical);
}

}  // namespace
}  // namespace VYTachoData::testing
