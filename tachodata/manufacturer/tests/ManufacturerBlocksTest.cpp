// Manufacturer blocks 11h to 15h decoded on their own.
#include <gtest/gtest.h>

#include "manufacturer/D1D2Status.h"
#include "manufacturer/EngineSpeedHistogram.h"
#include "manufacturer/TREP11.h"
#include "manufacturer/TREP12.h"
#include "manufacturer/VehicleSpeedHistogram.h"
#include "values/SignatureChecks.h"
#include "values/TachoError.h"

namespace VYTachoData {
namespace {

// Appends value big-endian in width bytes, highest first; Put(r, 115, 2) appends 00h 73h.
void Put(Bytes& out, std::uint32_t value, int width) {
    for (int shift = 8 * (width - 1); shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// One 58-byte record: card type 1 and member state 13, padded with 'X' to 18 card bytes, then the
// two times and durations 100 to 115.
Bytes HistogramRecordBytes(std::uint32_t in, std::uint32_t out) {
    Bytes r = {1, 13};
    r.resize(18, 'X');
    Put(r, in, 4);
    Put(r, out, 4);
    for (std::uint32_t i = 0; i < 16; ++i) Put(r, 100 + i, 2);
    return r;
}

class ManufacturerTest : public ::testing::Test {
    SignatureChecks off_{false};  // no certificates here
};

TEST_F(ManufacturerTest, VehicleSpeedRangesEndIn221) {
    Bytes block = {0x76, 0x11};
    // One-byte limits 10, 20, …, 150.
    for (std::uint32_t i = 1; i <= 15; ++i) Put(block, 10 * i, 1);
    Put(block, 2, 2);
    for (int i = 0; i < 2; ++i) {
        const Bytes r = HistogramRecordBytes(1000, 2000);
        block.insert(block.end(), r.begin(), r.end());
    }
    Bytes signature(128, 0xAB);
    block.insert(block.end(), signature.begin(), signature.end());
    VehicleSpeedHistogram h;
    h.setValue(block);
    const auto ranges = h.VuRangeVehicleSpeedData()->RangeVehicleSpeedValues();
    for (int i = 0; i < 15; ++i) EXPECT_EQ(ranges[static_cast<std::size_t>(i)], 10 * (i + 1));
    // The sixteenth value is not in the block; the range type fixes it at 221.
    EXPECT_EQ(ranges[15], 221);
    const auto data = h.VuVehicleSpeedHistogramData();
    ASSERT_EQ(data->NoOfVuVehicleSpeedHistogramRecords(), 2);
    EXPECT_EQ(data->Item(1)->CardInsertionTime()->Value(), 1000);
    // Item is one-based: Item(2) is the second record, and its index 15 holds 100 + 15.
    EXPECT_EQ(data->Item(2)->TimeVehilceSpeedRanges()[15], 115);
    EXPECT_EQ(data->Item(1)->DriverCardNumber()->CardIssuingMemberState()->Value(), 13);
    EXPECT_EQ(h.Signature()->Value(), signature);
    EXPECT_FALSE(h.Error());
}

// With a zero count the signature starts 17 bytes after the header: 15 range bytes plus the 2-byte
// count.
TEST_F(ManufacturerTest, EmptyHistogramTakesTheSignatureAtOffset17) {
    Bytes block = {0x76, 0x11};
    block.resize(2 + 15, 5);
    Put(block, 0, 2);
    Bytes signature(128, 0x5A);
    block.insert(block.end(), signature.begin(), signature.end());
    VehicleSpeedHistogram h;
    h.setValue(block);
    EXPECT_EQ(h.VuVehicleSpeedHistogramData()->Count(), 0);
    EXPECT_EQ(h.Signature()->Value(), signature);
    EXPECT_FALSE(h.Validation());
}

TEST_F(ManufacturerTest, EngineSpeedRangesEndIn65528) {
    Bytes block = {0x76, 0x13};
    // Two-byte limits 250 to 3750, so index 14 is 15 × 250.
    for (std::uint32_t i = 1; i <= 15; ++i) Put(block, 250 * i, 2);
    Put(block, 1, 2);
    const Bytes r = HistogramRecordBytes(5, 6);
    block.insert(block.end(), r.begin(), r.end());
    block.resize(block.size() + 128);
    EngineSpeedHistogram h;
    h.setValue(block);
    const auto ranges = h.VuRangeEngineSpeedData()->RangeEngineSpeedValues();
    EXPECT_EQ(ranges[14], 3750);
    EXPECT_EQ(ranges[15], 65528);
    EXPECT_EQ(h.VuEngineSpeedHistogramData()->NoOfVuEngineSpeedHistogramRecords(), 1);
}

TEST_F(ManufacturerTest, D1D2StatusRecords) {
    // Header 76h 14h, a 2-byte count of 2, then the first status byte.
    Bytes block = {0x76, 0x14, 0x00, 0x02, 0x11};
    Put(block, 123456, 4);
    block.push_back(0x21);
    Put(block, 654321, 4);
    block.resize(block.size() + 128);
    D1D2Status status;
    status.setValue(block);
    const auto data = status.VuD1D2StatusData();
    ASSERT_EQ(data->NoOfVuD1D2StatusRecords(), 2);
    const auto first = data->Item(1);
    EXPECT_EQ(first->Status()->InputChannel()->ToString(), "D2");
    EXPECT_EQ(first->Status()->SignalState()->ToString(), "high");
    EXPECT_EQ(first->DateTimeOfStateChange()->Value(), 123456);
    const auto second = data->Item(2);
    // Status 21h has no input channel text, so asking for it throws while its signal state still
    // reads as high.
    EXPECT_THROW(second->Status()->InputChannel(), TachoError);
    EXPECT_EQ(second->Status()->SignalState()->ToString(), "high");
}

TEST_F(ManufacturerTest, HighResolutionSpeedTracksDates) {
    // A 1-byte count of 2; each record is a byte kept but not exposed, a 4-byte date and 480
    // speeds.
    Bytes block = {0x76, 0x12, 0x02};
    for (std::uint32_t date : {5000u, 3000u}) {
        block.push_back(0x09);
        Put(block, date, 4);
        Bytes speeds(480, 40);
        // Only the last speed differs, so MaxSpeed 77 can only come from index 479 of the record
        // dated 5000.
        speeds[479] = date == 5000 ? 77 : 66;
        block.insert(block.end(), speeds.begin(), speeds.end());
    }
    TREP12 trep;
    trep.setValue(block);
    EXPECT_EQ(trep.Value(), block);
    const auto data = trep.TREP12Data();
    EXPECT_EQ(data->NoOfTREP12Blocks(), 2);
    // The dates were given in falling order, so these check the extremes over all records rather
    // than first and last position.
    EXPECT_EQ(data->MinDate()->Value(), 3000);
    EXPECT_EQ(data->MaxDate()->Value(), 5000);
    EXPECT_EQ(data->MaxSpeed(), 77);
    EXPECT_EQ(data->Item(2)->SpeedsPerQuarterOfSecond()[479], 66);
    EXPECT_FALSE(trep.Error());
}

TEST_F(ManufacturerTest, ShortBlocksSetErrorAndRaise380Once) {
    struct Case {
        const char* name;
        Bytes block;
    };
    const std::vector<Case> cases = {
        {"TREP 12h with a cut block", {0x76, 0x12, 0x01, 0x00, 0x01}},
        {"TREP 11h layout without records", {0x76, 0x11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TREP12 t12;
        TREP11 t11;
        try {
            if (c.block[1] == 0x12)
                t12.setValue(c.block);
            else
                t11.setValue(c.block);
            // Reached only if setValue returns without throwing.
            ADD_FAILURE() << "no error";
        } catch (const TachoError& e) {
            EXPECT_EQ(e.Number(), kInvalidPropertyValue);
        }
        // The flag is set and the raw block kept even though setValue threw.
        EXPECT_TRUE(c.block[1] == 0x12 ? t12.Error() : t11.Error());
        EXPECT_EQ(c.block[1] == 0x12 ? t12.Value() : t11.Value(), c.block);
    }
}

TEST_F(ManufacturerTest, Trep11ReadsCardsAndTimes) {
    Bytes block = {0x76, 0x11};
    // Zero range bytes and no signature; TREP11 reads none.
    block.resize(2 + 15);
    Put(block, 1, 2);
    const Bytes r = HistogramRecordBytes(77, 88);
    block.insert(block.end(), r.begin(), r.end());
    TREP11 trep;
    trep.setValue(block);
    ASSERT_EQ(trep.TREP11Data()->NoOfTREP11Blocks(), 1);
    EXPECT_EQ(trep.TREP11Data()->Item(1)->CardWithdrawalTime()->Value(), 88);
    // Card type comes from the first byte of the record, which HistogramRecordBytes sets to 1.
    EXPECT_EQ(trep.TREP11Data()->Item(1)->FullCardNumber()->CardType()->Value(), 1);
}

}  // namespace
}  // namespace VYTachoData
