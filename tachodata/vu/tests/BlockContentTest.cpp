// Days, field errors and the contents of the standard blocks.
#include "VuTestSupport.h"
#include "values/modConvert.h"

namespace VYTachoData::testing {
namespace {

// Each day block can be fetched by its 1-based position or by the four bytes at offset 2 of the
// block. Both lookups must return the same object. Any other key or position throws instead of
// returning null.
TEST_F(VuTest, DaysAreFoundByPositionAndByKey) {
    const std::vector<Bytes> blocks = VuSynth(Pki(), Small()).Blocks();
    Vu vu;
    ASSERT_EQ(Decode(vu, Join(blocks)), 0);
    ASSERT_EQ(vu.Activities()->Count(), 3);
    for (int day = 1; day <= 3; ++day) {
        // blocks[0] is the overview, so day n is blocks[n] for n from 1 to 3.
        const Bytes& block = blocks[static_cast<std::size_t>(day)];
        // The key is the raw 4-byte date copied from the block, the same bytes that StringToLong
        // turns into the expected TimeReal below.
        const auto byKey = vu.Activities()->Item(ByteView(block).subspan(2, 4));
        EXPECT_EQ(byKey, vu.Activities()->Item(day));
        EXPECT_EQ(byKey->TimeReal()->Value(), modConvert::StringToLong(ByteView(block).subspan(2, 4)));
        EXPECT_EQ(byKey->VuCardIWData()->NoOfIWRecords(), 2);
        EXPECT_EQ(byKey->VuActivityDailyData()->NoOfActivityChanges(), 6);
        EXPECT_EQ(byKey->VuPlaceDailyWorkPeriodData()->NoOfPlaceRecords(), 2);
        EXPECT_EQ(byKey->VuSpecificConditionData()->NoOfSpecificConditionRecords(), 1);
    }
    // A date that none of the synthetic days carries, and position 4 just past the three days,
    // must both throw.
    const Bytes absent = {0x00, 0x00, 0x00, 0x01};
    EXPECT_THROW(vu.Activities()->Item(absent), TachoError);
    EXPECT_THROW(vu.Activities()->Item(4), TachoError);
}

// The walk reads overview, day 1, day 2, day 1 again, then events and faults. The repeat is
// rejected with kInvalidPropertyValue and is not counted. The error flag is set on both the day
// collection and the Vu.
TEST_F(VuTest, DuplicateDayIsNotAddedAndEndsIn380) {
    const std::vector<Bytes> blocks = VuSynth(Pki(), Small()).Blocks();
    Vu vu;
    // blocks[4] is the events and faults block; its presence afterwards shows that the duplicate
    // did not end the walk.
    EXPECT_EQ(Decode(vu, Join({blocks[0], blocks[1], blocks[2], blocks[1], blocks[4]})), kInvalidPropertyValue);
    EXPECT_EQ(vu.Activities()->Count(), 2);
    EXPECT_TRUE(vu.Activities()->Error());
    EXPECT_TRUE(vu.Error());
    // The walk went on after the duplicate.
    EXPECT_TRUE(vu.EventsAndFaults());
}

// A day date moved off midnight is stored as the midnight value that was read before the block was
// changed.
TEST_F(VuTest, DayTimeIsTruncatedToMidnight) {
    std::vector<Bytes> blocks = VuSynth(Pki(), Small()).Blocks();
    const std::int32_t midnight = modConvert::StringToLong(ByteView(blocks[1]).subspan(2, 4));
    blocks[1][4] += 1;  // 256 seconds later that day
    // Re-signing keeps the Validation check below true, so the test sees only the truncation and
    // not a broken signature.
    Resign(blocks[1]);
    Vu vu;
    ASSERT_EQ(Decode(vu, Join({blocks[0], blocks[1]})), 0);
    EXPECT_EQ(vu.Activities()->Item(1)->TimeReal()->Value(), midnight);
    EXPECT_TRUE(vu.Activities()->Item(1)->Validation());
}

// An odometer reading the data dictionary does not allow is kept as read:
// the record stays and the dump shows the reading as a field error.
TEST_F(VuTest, OdometerOutOfRangeKeepsItsRecord) {
    VuSynthOptions o = Small();
    o.calibrations = 3;
    std::vector<Bytes> blocks = VuSynth(Pki(), o).Blocks();
    // The overview is at index 0 and is followed by o.days day blocks, then 03 and 04, so 05 sits
    // at index 3 + days. With 3 days that is index 6.
    Bytes& technical = blocks[6 - 3 + o.days];  // overview, days, 03, 04, then 05
    ASSERT_EQ(technical[1], 0x05);
    // Old odometer of the second calibration: 9999999 + 1 is out of range.
    const std::size_t odometer = 2 + 116 + 20 + 1 + 167 + 1 + 36 + 36 + 18 + 4 + 17 + 15 + 6 + 15 + 1;
    // The three bytes 98h 96h 80h, read big-endian, give 10000000, which the assertion on the
    // second calibration expects back unchanged.
    technical[odometer] = 0x98;
    technical[odometer + 1] = 0x96;
    technical[odometer + 2] = 0x80;
    Resign(technical);
    Vu vu;
    EXPECT_EQ(Decode(vu, Join(blocks)), 0);
    // The out-of-range reading raises no error on the Vu, and the block still validates.
    EXPECT_FALSE(vu.Error());
    const auto data = vu.TechnicalData();
    EXPECT_TRUE(data->Validation());
    ASSERT_EQ(data->VuCalibrationData()->Count(), 3);
    EXPECT_EQ(data->VuCalibrationData()->Item(2)->OldOdometerValue()->Value(), 10000000);
    // The third calibration still decodes with its own purpose, so the odd value did not shift any
    // later field.
    EXPECT_EQ(data->VuCalibrationData()->Item(3)->CalibrationPurpose()->Value(), 3);
    // D1D2Status being set shows that the walk went on past the technical block.
    EXPECT_TRUE(vu.D1D2Status());
}

// A count byte of FFh is read as an empty list, both for faults and for over-speeding events. The
// records between the two counts still decode.
TEST_F(VuTest, CountBytesOfFfMeanNoRecords) {
    VuSynthOptions o = Small();
    o.faults = 0;
    o.overSpeedingEvents = 0;
    std::vector<Bytes> blocks = VuSynth(Pki(), o).Blocks();
    Bytes& events = blocks[4];
    ASSERT_EQ(events[1], 0x03);
    events[2] = 0xFF;  // fault count
    // This is the offset of the over-speeding count once the fault list is empty and the five
    // event records come before it.
    const std::size_t overSpeedingCount = 3 + 83 * 5 + 9;
    events[overSpeedingCount] = 0xFF;
    Resign(events);
    Vu vu;
    ASSERT_EQ(Decode(vu, Join(blocks)), 0);  // unprefixed: the length rule agrees
    const auto e = vu.EventsAndFaults();
    EXPECT_EQ(e->VuFaultData()->NoOfVuFaults(), 0);
    // All five events still decode between the two FFh counts, so neither count misaligned the
    // block.
    EXPECT_EQ(e->VuEventData()->NoOfVuEvents(), 5);
    EXPECT_EQ(e->VuOverSpeedingEventData()->NoOfVuOverSpeedingEvents(), 0);
    EXPECT_EQ(e->VuTimeAdjustmentData()->NoOfVuTimeAdjRecords(), 1);
    EXPECT_TRUE(e->Validation());
    EXPECT_TRUE(vu.DetailedSpeed());
}

// The detailed-speed block is built by hand. It has the header 76h 04h and a 2-byte count of 3.
// Each speed block is a 4-byte date followed by 60 speeds. 128 zero bytes fill the trailing
// signature.
TEST_F(VuTest, DetailedSpeedTracksDatesAndTopSpeed) {
    Bytes block = {0x76, 0x04, 0x00, 0x03};
    // The dates are out of order, so MinDate and MaxDate cannot simply be the first and last
    // blocks.
    const std::uint32_t dates[] = {2000, 1000, 3000};
    const std::uint8_t top[] = {50, 120, 80};
    for (int i = 0; i < 3; ++i) {
        const Bytes date = modConvert::LongToString(static_cast<std::int32_t>(dates[i]));
        block.insert(block.end(), date.begin(), date.end());
        Bytes speeds(60, 10);
        // Each block has one peak at index 7*i: 50 at index 0, 120 at index 7 and 80 at index 14.
        // Every other speed is 10.
        speeds[static_cast<std::size_t>(7 * i)] = top[i];
        block.insert(block.end(), speeds.begin(), speeds.end());
    }
    block.resize(block.size() + 128);
    DetailedSpeed speed;
    speed.setValue(block);
    const auto data = speed.VuDetailedSpeedData();
    EXPECT_EQ(data->NoOfSpeedBlocks(), 3);
    EXPECT_EQ(data->MinDate()->Value(), 1000);
    EXPECT_EQ(data->MaxDate()->Value(), 3000);
    // The overall maximum is the highest peak, 120, which comes from the second block.
    EXPECT_EQ(data->MaxSpeed(), 120);
    EXPECT_EQ(data->Item(2)->MaxSpeed(), 120);
    // Item is 1-based: Item(3) is the third block, whose peak of 80 sits at 7*2 = 14.
    EXPECT_EQ(data->Item(3)->SpeedsPerSecond()[14], 80);
}

TEST_F(VuTest, ActivityChangeWordSplitsIntoItsFields) {
    ActivityChangeInfo change;
    change.setValue(Bytes{0b1101'1000, 0x1E});  // co-driver, crew, not inserted, driving, 00:30
    EXPECT_EQ(change.SlotNumber()->Value(), 1);
    EXPECT_EQ(change.DrivingStatus()->Value(), 1);
    EXPECT_EQ(change.CardStatus()->Value(), 0);
    EXPECT_EQ(change.CurrentActivity()->Value(), 3);
    EXPECT_EQ(change.TimeOfChange()->Value(), 30);
    // 0x07FF sets the low 11 bits and clears the upper five, so the time field reads 2047 minutes
    // and every other field reads 0. TimeOfChange rejects that time.
    change.setValue(0x07FF);
    EXPECT_THROW(change.TimeOfChange(), TachoError);
    // A single byte cannot form the 2-byte change word, so setValue throws.
    EXPECT_THROW(change.setValue(Bytes{0x01}), TachoError);
}

TEST_F(VuTest, OverviewContent) {
    VuSynthOptions o = Small();
    o.companyLocks = 2;
    o.controls = 3;
    Vu vu;
    ASSERT_EQ(Decode(vu, VuSynth(Pki(), o).Download(false)), 0);
    const auto ov = vu.Overview();
    EXPECT_EQ(ov->VuCompanyLocksData()->NoOfLocks(), 2);
    EXPECT_EQ(ov->VuControlActivityData()->NoOfControls(), 3);
    // The start of the downloadable period equals the synth's first day.
    EXPECT_EQ(ov->VuDownloadablePeriod()->MinDownloadableTime()->Value(), static_cast<std::int32_t>(o.firstDay));
    EXPECT_EQ(ov->VehicleRegistrationIdentification()->VehicleRegistrationNation()->Value(), 13);
    EXPECT_EQ(ov->VuDownloadActivityData()->CompanyOrWorkshopName()->ToString(), "Spedition Beispiel GmbH");
    EXPECT_EQ(ov->MemberStateCertificate()->Value(), Pki().MemberStateCertificate());
    EXPECT_EQ(ov->VUCertivicate()->Value(), Pki().EquipmentCertificate(Equipment::Vu));
    EXPECT_EQ(ov->VuCompanyLocksData()->Item(1)->CompanyAddress()->ToString(), "Hafenstraße 1, 28217 Bremen");
}

}  // namespace
}  // namespace VYTachoData::testing
