// Second-generation downloads of both versions decode into the record
// arrays and fields the writer put there.
#include <gtest/gtest.h>

#include "Vu2TestSupport.h"
#include "records/RecordBuilder.h"
#include "records/RecordVisitor.h"
#include "vu2/VuRecords.h"

namespace VYTachoData::Gen2::testing {
namespace {

// Runs the parameterized tests once per download version, together with the high nibble its TREPs
// share.
struct VersionCase {
    int version;
    // OR-ed with a block number it gives the TREP, e.g. 30h | 3 = 33h.
    std::uint8_t base;  // 20h or 30h
};

class DecodeTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(DecodeTest, EveryBlockAndArrayOfTheDownload) {
    const auto o = SmallOptions();
    const VuDownload d = VuDownload::Decode(Synthetic(GetParam().version, o));
    const std::uint8_t b = GetParam().base;
    std::vector<std::uint8_t> treps;
    for (const VuBlock& block : d.Blocks()) treps.push_back(block.Trep());
    // Both versions put the detailed-speed block at 24h. Block number 2 appears twice, once per
    // downloaded day.
    EXPECT_EQ(treps, (std::vector<std::uint8_t>{std::uint8_t(b | 1), std::uint8_t(b | 2), std::uint8_t(b | 2),
                                                std::uint8_t(b | 3), 0x24, std::uint8_t(b | 5)}));
    // Every declared array is present and nothing else, so the writer omits no optional array and
    // adds no undeclared type.
    for (const VuBlock& block : d.Blocks()) EXPECT_EQ(block.Arrays().size(), block.Decl().arrays.size());

    // Index 2 is the second of the two b | 2 blocks, since the overview is at index 0.
    const VuBlock& day2 = d.Blocks()[2];
    // Written as the last second of the day, as real units do.
    EXPECT_EQ(day2.Find(kDateOfDayDownloaded)->operator[](0)["dateOfDayDownloaded"].Value(), o.firstDay + 2 * 86400 - 1);
    const records::RecordArray& changes = *day2.Find(kActivityChangeInfo);
    ASSERT_EQ(changes.NoOfRecords(), o.activityChanges);
    // Changes are spread evenly over the 1440 minutes of a day, so the second one falls at 1440 /
    // activityChanges, e.g. minute 180 with 8 changes.
    EXPECT_EQ(changes[1]["time"].Value(), 1440 / o.activityChanges);
    EXPECT_EQ(day2.Find(kVuCardIWRecord)->NoOfRecords(), o.cardInsertions);
    EXPECT_EQ(d.Find(0x24)->Find(kVuDetailedSpeedBlock)->NoOfRecords(), o.speedBlocks);
    EXPECT_EQ(d.Find(b | 3)->Find(kVuEventRecord)->NoOfRecords(), o.events);
    // The VU certificate record holds the whole certificate, so its size equals that of the test
    // PKI's VU certificate.
    EXPECT_EQ(d.Overview()->Find(kVuCertificate)->operator[](0).Raw().size(),
              tachosynth::EccTestPki::Builtin().EquipmentCertificate(tachosynth::Equipment::Vu).size());

    const records::Record identification = (*d.Find(b | 5)->Find(kVuIdentification))[0];
    // Version 2 decodes the identification with the V2 declaration, and version 1 with the other.
    EXPECT_EQ(identification.Decl() == &VuIdentificationV2, GetParam().version == 2);
    // The 12 extra bytes of version 2 are vuDigitalMapVersion.
    EXPECT_EQ(identification.Raw().size(), GetParam().version == 2 ? 138u : 126u);
    EXPECT_TRUE(identification.Extra().empty());
    EXPECT_FALSE(identification["vuManufacturerName"].ToString().empty());
}

INSTANTIATE_TEST_SUITE_P(Versions, DecodeTest, ::testing::Values(VersionCase{1, 0x20}, VersionCase{2, 0x30}));

// Declared sizes are sums of field widths, so adding, dropping or resizing a field in the
// declarations fails here.
TEST(DecodeTest, SizesOfTheDataDictionary) {
    // Record sizes that real downloads of both versions carry.
    const std::pair<const records::RecordDecl*, std::uint16_t> sizes[] = {
        {&VuCardIWRecord, 131},  {&VuPlaceDailyWorkPeriodRecord, 40}, {&VuPlaceDailyWorkPeriodRecordV2, 41},
        {&VuGNSSADRecord, 56},   {&VuGNSSADRecordV2, 57},             {&VuBorderCrossingRecord, 55},
        {&VuLoadUnloadRecord, 58}, {&VuFaultRecord, 90},              {&VuEventRecord, 91},
        {&VuOverSpeedingEventRecord, 32}, {&VuTimeAdjustmentRecord, 99}, {&VuCompanyLocksRecord, 99},
        {&VuControlActivityRecord, 32}, {&VuDownloadActivityData, 59}, {&VuIdentification, 126},
        {&VuIdentificationV2, 138}, {&VuCalibrationRecord, 222},     {&VuCalibrationRecordV2, 252},
        {&VuCardRecord, 45},     {&VuITSConsentRecord, 20},           {&VuPowerSupplyInterruptionRecord, 87},
        {&SensorPairedRecord, 28}, {&SensorExternalGNSSCoupledRecord, 28}, {&VuDetailedSpeedBlock, 64},
        {&VehicleRegistrationIdentification, 15}, {&ActivityChangeInfo, 2},
    };
    for (const auto& [decl, size] : sizes) EXPECT_EQ(decl->size, size) << decl->name;
}

// The four slot cards of a record, each given by its offset in the record:
// events and faults name both begin cards first, power supply
// interruptions both driver-slot cards first.
TEST(DecodeTest, SlotCardsInTheOrderOfTheDataDictionary) {
    struct Case {
        const records::RecordDecl* decl;
        std::size_t driverBegin, codriverBegin, driverEnd, codriverEnd;
    };
    // After 1 + 1 + 4 + 4 = 10 header bytes, four 19-byte cards sit at 10, 29, 48 and 67. Power
    // supply interruptions swap the middle two.
    const Case cases[] = {
        {&VuEventRecord, 10, 29, 48, 67},
        {&VuFaultRecord, 10, 29, 48, 67},
        {&VuPowerSupplyInterruptionRecord, 10, 48, 29, 67},
    };
    for (const Case& c : cases) {
        // Zero bytes of exactly the declared size; only the four card numbers get set.
        Bytes raw(c.decl->size, 0);
        const std::pair<std::size_t, const char*> cards[] = {
            {c.driverBegin, "DRIVERBEGIN00001"}, {c.codriverBegin, "CODRIVERBEGIN001"},
            {c.driverEnd, "DRIVEREND0000001"}, {c.codriverEnd, "CODRIVEREND00001"}};
        // Each card number is written 2 bytes into its FullCardNumberAndGeneration, where
        // fullCardNumber.cardNumber starts. The 16 characters are copied without a terminator.
        for (const auto& [offset, number] : cards) std::copy_n(number, 16, raw.begin() + static_cast<long>(offset) + 2);
        const records::Record r(c.decl, raw, nullptr);
        // Dotted paths reach into nested records. A wrong offset in a declaration shows up here as
        // another slot's number.
        EXPECT_EQ(r["cardNumberAndGenDriverSlotBegin.fullCardNumber.cardNumber"].ToString(), "DRIVERBEGIN00001") << c.decl->name;
        EXPECT_EQ(r["cardNumberAndGenCodriverSlotBegin.fullCardNumber.cardNumber"].ToString(), "CODRIVERBEGIN001") << c.decl->name;
        EXPECT_EQ(r["cardNumberAndGenDriverSlotEnd.fullCardNumber.cardNumber"].ToString(), "DRIVEREND0000001") << c.decl->name;
        EXPECT_EQ(r["cardNumberAndGenCodriverSlotEnd.fullCardNumber.cardNumber"].ToString(), "CODRIVEREND00001") << c.decl->name;
    }
}

// What the writer puts in a download is what real units write: values in the
// ranges of the data dictionary, codes the tables know, generations 1 and 2,
// and the same cards at the end of an event as at its beginning.
class Conformance : public records::RecordVisitor {
public:
    std::vector<std::string> problems;
    void Begin(std::string_view) override {}
    void End() override {}
    void BeginList(std::string_view) override {}
    void EndList() override {}
    void Text(std::string_view, std::string_view) override {}
    void Number(std::string_view, std::int64_t) override {}
    // Flags any code without a known text. It also flags any field whose name ends in Generation
    // or generation when its value is not 1 or 2.
    void Code(std::string_view name, std::int64_t value, std::string_view text) override {
        if (text == "<unknown>" || (name.ends_with("eneration") && value != 1 && value != 2))
            problems.push_back(std::string(name) + " " + std::to_string(value));
    }
    void Null(std::string_view) override {}
    // Values the visitor reports as invalid count as problems too, together with their reason.
    void Invalid(std::string_view name, std::string_view reason, ByteView) override {
        problems.push_back(std::string(name) + ": " + std::string(reason));
    }
};

TEST_P(DecodeTest, TheWriterWritesWhatRealUnitsWrite) {
    const VuDownload d = VuDownload::Decode(Synthetic(GetParam().version));
    Conformance check;
    for (const VuBlock& block : d.Blocks())
        for (const records::RecordArray& array : block.Arrays()) records::VisitRecordArray(check, array, "EN");
    // gtest streams the message only on failure, so front() is never called on an empty vector.
    EXPECT_TRUE(check.problems.empty()) << check.problems.front();
    int events = 0;
    for (const VuBlock& block : d.Blocks())
        for (const std::uint8_t type : {kVuEventRecord, kVuFaultRecord, kVuPowerSupplyInterruptionRecord}) {
            const records::RecordArray* array = block.Find(type);
            // Missing or empty arrays are skipped and not counted.
            if (!array || array->NoOfRecords() == 0) continue;
            ++events;
            // Only the first record of each array is compared.
            const records::Record r = (*array)[0];
            for (const std::string slot : {"cardNumberAndGenDriverSlot", "cardNumberAndGenCodriverSlot"}) {
                const ByteView begin = r[slot + "Begin"].Raw(), end = r[slot + "End"].Raw();
                EXPECT_TRUE(std::equal(begin.begin(), begin.end(), end.begin(), end.end())) << r.TypeName() << " " << slot;
            }
        }
    // Three arrays of these types that hold records, counted across all blocks.
    EXPECT_EQ(events, 3);
}

// Region names are Spain's: another country's region code has none.
TEST(DecodeTest, RegionNamesOnlyForSpain) {
    // Nation 15 expects no problem and nation 13 exactly one, because region 0Eh has a name only
    // under 15.
    for (const auto& [nation, problems] : {std::pair{15, 0u}, std::pair{13, 1u}}) {
        const Bytes raw = records::RecordBuilder(PlaceAuthRecord)
                              .Set("entryTypeDailyWorkPeriod", 1)
                              .Set("dailyWorkPeriodCountry", nation)
                              .Set("dailyWorkPeriodRegion", 0x0E)
                              .Set("entryGNSSPlaceAuthRecord.gnssAccuracy", 5)
                              .Result();
        Conformance check;
        records::VisitRecord(check, "place", records::Record(&PlaceAuthRecord, raw, nullptr), "EN");
        EXPECT_EQ(check.problems.size(), problems) << nation;
    }
    EXPECT_EQ(RegionText(0x0E, 15, "EN"), "Madrid");
    // Region 0 has a text under other nations as well, here in German.
    EXPECT_EQ(RegionText(0, 13, "DE"), "keine Information verfügbar");
}

// A detailed-speed block written by hand: a record longer than known and a
// record type without declaration before the signature.
TEST(DecodeTest, LongerRecordsAndUnknownRecordTypes) {
    // A hand-built block: 76h, TREP 24h, then three record arrays.
    Bytes block{0x76, 0x24};
    Bytes speed = records::RecordBuilder(VuDetailedSpeedBlock).Set("speedBlockBeginDate", 1700000000).Result();
    // The record is two bytes past the declared 64. The array's record size of 66 tells the
    // reader, and the two bytes surface as Extra().
    speed.insert(speed.end(), {0xAA, 0xBB});
    records::AppendRecordArray(block, kVuDetailedSpeedBlock, static_cast<std::uint16_t>(speed.size()), std::vector<Bytes>{speed});
    // Type 7Eh has no declaration. It is kept between the speed block and the signature without
    // failing the order check.
    records::AppendRecordArray(block, 0x7E, 3, std::vector<Bytes>{{1, 2, 3}});
    // One 64-byte signature record, which Signature() returns without the array header.
    records::AppendRecordArray(block, kSignature, 64, std::vector<Bytes>{Bytes(64, 0x11)});

    const VuDownload d = VuDownload::Decode(std::make_shared<const Bytes>(block));
    ASSERT_EQ(d.Blocks().size(), 1u);
    const VuBlock& b = d.Blocks()[0];
    ASSERT_EQ(b.Arrays().size(), 3u);
    const records::Record r = b.Arrays()[0][0];
    EXPECT_EQ(r["speedBlockBeginDate"].Value(), 1700000000);
    EXPECT_EQ(r.Extra().size(), 2u);
    EXPECT_EQ(b.Arrays()[1].Decl(), nullptr);
    EXPECT_EQ(b.Arrays()[1].RecordType(), 0x7E);
    EXPECT_EQ(b.Signature().size(), 64u);
    // The signed bytes run from after 76h 24h up to the signature array. That is the total minus
    // 2, minus the 5-byte array header, minus 64.
    EXPECT_EQ(b.SignedBytes(d.Data()).size(), block.size() - 2 - 5 - 64);
}

TEST(DecodeTest, TheOverviewSignatureLeavesOutTheCertificates) {
    const VuDownload d = VuDownload::Decode(Synthetic(1));
    const VuBlock& overview = *d.Overview();
    const ByteView signedBytes = overview.SignedBytes(d.Data());
    // The signed range starts at the VIN array, so the certificate arrays before it in the
    // overview are not covered.
    EXPECT_EQ(signedBytes.data(), d.Data().data() + overview.Find(kVehicleIdentificationNumber)->Offset());
    EXPECT_EQ(signedBytes.data() + signedBytes.size(), d.Data().data() + overview.Arrays().back().Offset());
}

}  // namespace
}  // namespace VYTachoData::Gen2::testing
