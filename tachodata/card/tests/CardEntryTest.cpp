/*
 * Tests the card file entry layer. CorrectedLength maps a declared length to the one actually used
 * for each FID, and ForEachCardEntry walks a file entry by entry, stepping by that corrected
 * length. Walk collects the visited entries so the tests can check their offsets, content sizes
 * and kinds, including content cut off at the end of the file and a header that does not fit.
 */
#include <gtest/gtest.h>

#include <vector>

#include "card/CardEntry.h"
#include "values/TachoError.h"

namespace VYTachoData {
namespace {

struct Correction {
    std::uint16_t fid;
    std::size_t declared, expected;
};

// A declared length one byte over a known full width is cut back: 1729 becomes 1728 for events,
// 1153 becomes 1152 for faults, 2607 becomes 2606 for vehicles and 1122 becomes 1121 for places.
// Exact widths and unrelated lengths such as 1154, 1 or 0 stay as declared.
TEST(CardEntry, LengthCorrections) {
    const Correction cases[] = {
        {CardFid::EventsData, 6 * 12 * 24 + 1, 1728},  {CardFid::EventsData, 1728, 1728},
        {CardFid::FaultsData, 2 * 24 * 24 + 1, 1152},  {CardFid::FaultsData, 1154, 1154},
        {CardFid::DriverActivityData, 13781, 13780},   {CardFid::DriverActivityData, 13780, 13780},
        {CardFid::VehiclesUsed, 2 + 84 * 31 + 1, 2606}, {CardFid::VehiclesUsed, 2606, 2606},
        {CardFid::VehiclesUsed, 1, 1},                 {CardFid::Places, 1 + 112 * 10 + 1, 1121},
        {CardFid::Places, 1121, 1121},                 {CardFid::Places, 0, 0},
        {CardFid::CurrentUsage, 20, 19},               {CardFid::CurrentUsage, 21, 21},
        {CardFid::ControlActivityData, 47, 46},        {CardFid::Identification, 144, 143},
        {CardFid::Identification, 212, 212},           {CardFid::DrivingLicenceInfo, 54, 53},
        {CardFid::SpecificConditions, 281, 280},       {CardFid::SpecificConditions, 11, 11},
        {CardFid::CardCertificate, 195, 194},          {CardFid::CaCertificate, 195, 194},
        {CardFid::CardDownload, 5, 5},                 {CardFid::Icc, 26, 26},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CorrectedLength(c.fid, c.declared), c.expected) << std::hex << c.fid << std::dec << " " << c.declared;
}

std::vector<CardEntry> Walk(const Bytes& file) {
    std::vector<CardEntry> entries;
    ForEachCardEntry(file, [&](const CardEntry& e) { entries.push_back(e); });
    return entries;
}

// The data entry occupies 5 header bytes plus 19 corrected content bytes, so the signature entry
// starts at offset 24 and keeps its declared 20 bytes.
TEST(CardEntry, WalkStepsByCorrectedLengthOfDataEntriesOnly) {
    // Current_Usage states 20 for 19 bytes; its signature entry states 20 and has 20.
    Bytes file{0x05, 0x07, 0x00, 0x00, 20};
    file.resize(file.size() + 19, 0xAA);
    for (std::uint8_t b : {0x05, 0x07, 0x01, 0x00, 20}) file.push_back(b);
    file.resize(file.size() + 20, 0xBB);
    const auto entries = Walk(file);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].content.size(), 19u);
    EXPECT_TRUE(entries[1].IsSignature());
    EXPECT_EQ(entries[1].offset, 24u);
    EXPECT_EQ(entries[1].content.size(), 20u);
}

TEST(CardEntry, ContentCutAtEndOfFileAndHeaderCutOffFails) {
    const Bytes shortContent{0x05, 0x0E, 0x00, 0x00, 0x04, 0x01, 0x02};
    const auto entries = Walk(shortContent);
    ASSERT_EQ(entries.size(), 1u);
    // The entry declares 4 bytes but only 2 follow, so the content is cut to what the file holds
    // rather than raising an error.
    EXPECT_EQ(entries[0].content.size(), 2u);

    // The first entry takes 5 header bytes and 1 content byte, which leaves 2 bytes, too few for
    // the next 5-byte header, so kInvalidFileFormat is raised.
    const Bytes cutHeader{0x00, 0x02, 0x00, 0x00, 0x01, 0x05, 0x05, 0x01};
    try {
        Walk(cutHeader);
        FAIL() << "no error";
    } catch (const TachoError& e) {
        EXPECT_EQ(e.Number(), kInvalidFileFormat);
    }
}

}  // namespace
}  // namespace VYTachoData
