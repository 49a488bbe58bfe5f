// Cut-off and random input: an error number or a result, never a crash.
#include <random>

#include "VuTestSupport.h"
#include "values/SignatureChecks.h"

namespace VYTachoData::testing {
namespace {

int DecodeQuietly(ByteView data) {
    Vu vu;
    try {
        vu.setValue(data);
        return 0;
    } catch (const TachoError& e) {
        return e.Number();
    }
}

TEST_F(VuTest, EveryTruncationGivesAnErrorNumber) {
    // One record in every list keeps the quadratic sweep short.
    VuSynthOptions o;
    o.days = 1;
    o.cardInsertions = o.activityChanges = o.places = o.specificConditions = 1;
    o.faults = o.events = o.overSpeedingEvents = o.timeAdjustments = o.speedBlocks = o.calibrations = 1;
    o.histogramRecords = o.highResolutionBlocks = o.d1d2Records = o.trep15Records = 1;
    for (bool prefixed : {false, true}) {
        const Bytes data = VuSynth(Pki(), o).Download(prefixed);
        SignatureChecks off(false);
        // Every length of the plain download; the prefixed one shares all but
        // the prefix handling, so a sample of lengths suffices.
        for (std::size_t length = 0; length < data.size(); length += prefixed ? 11 : 1) {
            const int error = DecodeQuietly(ByteView(data).first(length));
            // Empty and single-byte data hold no block.
            if (length < 2) {
                EXPECT_EQ(error, 0);
                continue;
            }
            // Cut at a block boundary: a complete shorter download.
            if (error == 0) continue;
            ASSERT_TRUE(error == kInvalidPropertyValue || error == kInvalidFileFormat)
                << "length " << length << " error " << error;
        }
    }
}

TEST_F(VuTest, CutInsideABlockEndsIn380WithTheFieldsBeforeTheCut) {
    const std::vector<Bytes> blocks = VuSynth(Pki(), Small()).Blocks();
    Bytes data = Join({blocks[0], blocks[4]});
    data.resize(data.size() - 200);  // inside the time adjustments of TREP 03
    Vu vu;
    EXPECT_EQ(Decode(vu, data), kInvalidPropertyValue);
    EXPECT_TRUE(vu.EventsAndFaults()->Error());
    EXPECT_EQ(vu.EventsAndFaults()->VuEventData()->NoOfVuEvents(), 5);
    EXPECT_TRUE(vu.EventsAndFaults()->Signature()->Value().empty());
}

TEST_F(VuTest, RandomDataGivesAnErrorNumber) {
    SignatureChecks off(false);
    std::mt19937 rng(7);
    const Bytes prefix = VuSynth(Pki(), Small()).Blocks()[0];
    for (int round = 0; round < 2000; ++round) {
        Bytes data(rng() % 3000);
        for (auto& b : data) b = static_cast<std::uint8_t>(rng());
        // Half start with a real overview so that later blocks are reached;
        // many start like a block so that the counts are exercised.
        if (round % 2) data.insert(data.begin(), prefix.begin(), prefix.end());
        if (round % 4 >= 2 && data.size() > 2 + prefix.size()) {
            data[round % 2 ? prefix.size() : 0] = 0x76;
            data[(round % 2 ? prefix.size() : 0) + 1] = static_cast<std::uint8_t>(1 + rng() % 5);
        }
        const int error = DecodeQuietly(data);
        ASSERT_TRUE(error == 0 || error == kInvalidPropertyValue || error == kInvalidFileFormat) << error;
    }
}

TEST_F(VuTest, HugeCountsDoNotAllocateBeyondTheData) {
    const Bytes overview = VuSynth(Pki(), Small()).Blocks()[0];
    // A detailed-speed block claiming 65535 blocks, with 3 bytes present.
    Bytes data = overview;
    for (std::uint8_t b : {0x00, 0x00, 0x00, 0x07, 0x76, 0x04, 0xFF, 0xFF, 1, 2, 3}) data.push_back(b);
    Vu vu;
    EXPECT_EQ(Decode(vu, data), kInvalidPropertyValue);
    EXPECT_EQ(vu.DetailedSpeed()->VuDetailedSpeedData()->Count(), 0);
}

}  // namespace
}  // namespace VYTachoData::testing
