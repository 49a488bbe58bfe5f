/*
 * Exercises Convert on synthetic first-generation VU downloads and card files. The tests check
 * block order in plain output and that containers, encrypted or not, read back to the same
 * objects. They check that a source information record wins over options set before setFile, but
 * not over options set after it. They also cover the default download time and the sources and
 * save types that are rejected or give nothing. The fixture member gives each test its own test
 * registry.
 */
#include <gtest/gtest.h>

#include "CardSynth.h"
#include "InfoRecords.h"
#include "TestRegistry.h"
#include "VuSynth.h"
#include "bridge/Convert.h"
#include "container/Container.h"
#include "container/ContainerLayers.h"
#include "values/TachoError.h"

namespace VYBridge {
namespace {

using namespace VYTachoData;
using namespace VYTachoData::testing;

class ConvertTest : public ::testing::Test {
protected:
    // Two days give the six blocks the tests count on; manufacturer blocks are left out because
    // TrepSplit rejects them.
    static tachosynth::VuSynth Vu() {
        tachosynth::VuSynthOptions o;
        o.days = 2;
        o.manufacturerBlocks = false;
        return tachosynth::VuSynth(tachosynth::TestPki::Builtin(), o);
    }
    static Bytes Concat(std::initializer_list<ByteView> parts) {
        Bytes out;
        for (ByteView p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    }
    // Options are set before setFile, so a source information record would still overwrite
    // password, TaNIC, level and flags.
    static Bytes Converted(ByteView source, std::int32_t saveType, std::int32_t encrypt = 0) {
        Convert c;
        c.setSaveType(saveType);
        c.setContainerEncrypt(encrypt);
        c.setFile(source);
        return c.File();
    }

    // One registry per test, alive while the test runs.
    tachosynth::ScopedTestRegistry registry_;
};

TEST_F(ConvertTest, PlainDownloadPutsTheActivityDaysLast) {
    const auto vu = Vu();
    const auto& b = vu.Blocks();  // 01, 02, 02, 03, 04, 05
    ASSERT_EQ(b.size(), 6u);
    // Expected order: overview b[0], then events, speed and technical data b[3] to b[5], then the
    // two activity days b[1] and b[2].
    const Bytes expected = Concat({b[0], b[3], b[4], b[5], b[1], b[2]});
    EXPECT_EQ(Converted(Vu().Download(false), 0), expected);
    // Both Download variants of the same synthetic download must convert to identical bytes.
    EXPECT_EQ(Converted(Vu().Download(true), 0), expected);
}

TEST_F(ConvertTest, ContainersReadBackWithTheSameObjects) {
    const Bytes download = Vu().Download(false);
    Container original;
    original.setFile(download);
    for (int encrypt : {0, 1}) {
        const Bytes out = Converted(download, 1, encrypt);
        // Only the fixed leading bytes of each form are checked here; the rest is checked by
        // reading the container back.
        if (encrypt) EXPECT_EQ(Bytes(out.begin(), out.begin() + 8), (Bytes{0, 0, 0, 4, 0x76, 0, 0, 1}));
        else EXPECT_EQ(Bytes(out.begin() + 4, out.begin() + 6), (Bytes{0x76, 0xFF}));
        Container back;
        back.setFile(out);
        ASSERT_TRUE(back.VYInfo());
        EXPECT_EQ(back.VYInfo()->Version(), 5);
        // No level was set and no source record was given, so GetInfo's default of 5 arrives.
        EXPECT_EQ(back.VYInfo()->SecurityLevel(), 5);
        ASSERT_TRUE(back.Vu());
        EXPECT_EQ(back.Vu()->Overview()->VehicleIdentificationNumber()->Value(),
                  original.Vu()->Overview()->VehicleIdentificationNumber()->Value());
        // Two activity days, from o.days = 2.
        EXPECT_EQ(back.Vu()->Activities()->Count(), 2);
        EXPECT_TRUE(back.Vu()->Overview()->Validation());
        EXPECT_TRUE(back.Vu()->TechnicalData()->Validation());
        EXPECT_EQ(back.CertificateType(), 1);
    }
}

TEST_F(ConvertTest, CardFileGoesInUnchanged) {
    tachosynth::CardSynthOptions o;
    const Bytes card = tachosynth::CardSynth(tachosynth::TestPki::Builtin(), o).File();
    EXPECT_EQ(Converted(card, 0), card);
    for (int encrypt : {0, 1}) {
        const Bytes out = Converted(card, 1, encrypt);
        const ContainerLayers layers = ReadContainerLayers(out);
        EXPECT_TRUE(layers.info);
        // The container's payload must be the card file, byte for byte.
        EXPECT_TRUE(std::equal(layers.payload.begin(), layers.payload.end(), card.begin(), card.end()));
        Container back;
        back.setFile(out);
        ASSERT_TRUE(back.Card() && back.Card()->DriverCard());
        EXPECT_TRUE(back.Card()->DriverCard()->CardDriverActivity()->Validation());
    }
    // Card data downloaded through a VU loses its two header bytes.
    EXPECT_EQ(Converted(Concat({Bytes{0x76, 0x06}, card}), 0), card);
}

TEST_F(ConvertTest, SourceRecordCarriesOverUnlessSetAfterFile) {
    const Bytes flags7{0, 0, 0, 7};
    // The source is a version 5 information record with flags 7 as the information layer, followed
    // by a plain download; the record's other values are asserted below.
    Bytes source = InformationLayer(Mid(TaggedRecord(PlainRecord(5, flags7)), 2, ~std::size_t{0}));
    const Bytes download = Vu().Download(false);
    source.insert(source.end(), download.begin(), download.end());

    Convert carried;
    carried.setSaveType(1);
    // Set before setFile, so the record's flags 7 and its password replace 99 and this password.
    carried.setFlags(99);
    carried.setPWD("vorher");
    carried.setFile(source);
    EXPECT_EQ(carried.VYInfo()->Flags(), 7);
    Convert back;
    // Reading the container back through a second Convert shows what the carried record held.
    back.setFile(carried.File());
    EXPECT_EQ(back.VYInfo()->Flags(), 7);
    EXPECT_EQ(back.VYInfo()->SecurityLevel(), 3);
    EXPECT_EQ(back.VYInfo()->CompanyPassword()->ToString(), "geheim");
    EXPECT_EQ(back.VYInfo()->TaNICID()->ToString(), "TANIC-7");
    EXPECT_EQ(back.VYInfo()->Location()->ToString(), "Bremen");
    EXPECT_EQ(back.VYInfo()->Download()->When()->Value(), 1700000000);

    Convert overridden;
    overridden.setSaveType(1);
    overridden.setFile(source);
    // Set after setFile, these options win over the source record.
    overridden.setFlags(12);
    // Level 0 makes GetInfo store 5, as the check below expects.
    overridden.setSecurityLevel(0);
    // 40 characters are cut to the 35 that the field stores.
    overridden.setPWD(std::string(40, 'p'));
    // A non-ASCII character is stored as one Latin-1 byte and reads back as the same UTF-8 text.
    overridden.setTaNIC("Stra\xC3\x9F" "e");
    Container reader;
    reader.setFile(overridden.File());
    EXPECT_EQ(reader.VYInfo()->SecurityLevel(), 5);
    EXPECT_EQ(reader.VYInfo()->CompanyPassword()->ToString(), std::string(35, 'p'));
    EXPECT_EQ(reader.VYInfo()->TaNICID()->ToString(), "Stra\xC3\x9F" "e");
    // VYTachoData reads the flag bytes as the first characters of Serial.
    EXPECT_EQ(reader.VYInfo()->Serial().substr(0, 4), std::string("\0\0\0\x0C", 4));
}

TEST_F(ConvertTest, WhenIsTheTimeOfConversionWithoutSourceRecord) {
    Convert c;
    c.setSaveType(1);
    c.setFile(Vu().Download(false));
    Container back;
    // Taken before File, which is when GetInfo reads the clock.
    const auto before = std::time(nullptr);
    back.setFile(c.File());
    // When is a 32-bit value; reading it unsigned matches the wrap in LocalNow.
    const std::int64_t when = static_cast<std::uint32_t>(back.VYInfo()->Download()->When()->Value());
    // LocalNow adds the local UTC offset, which can reach 14 hours, so the check allows that plus
    // a minute.
    EXPECT_NEAR(static_cast<double>(when), static_cast<double>(before), 14 * 3600.0 + 60);
}

TEST_F(ConvertTest, BlocksThatCannotBeConverted) {
    auto download = Vu().Download(false);
    const Bytes manufacturer{0x76, 0x11, 0, 0};
    // After a valid download: a manufacturer block 11h with and without a length prefix, a block
    // starting 75h, two zero bytes, and three bytes.
    const Bytes cases[] = {Concat({download, tachosynth::VuSynth::Prefixed(manufacturer)}),
                           Concat({download, manufacturer}), Concat({download, Bytes{0x75, 0x01}}),
                           Concat({download, Bytes{0x00, 0x00}}), Concat({download, Bytes{0x00, 0x00, 0x01}})};
    for (const Bytes& source : cases) {
        Convert c;
        try {
            c.setFile(source);
            // Reached only when setFile does not throw; an exception of another type fails the
            // test as an error.
            ADD_FAILURE() << "no error";
        } catch (const TachoError& e) {
            EXPECT_EQ(e.Number(), kInvalidFileFormat);
        }
    }
}

TEST_F(ConvertTest, OtherSaveTypesGiveNothing) {
    // Only save types 0 and 1 produce output.
    EXPECT_TRUE(Converted(Vu().Download(true), 2).empty());
    EXPECT_TRUE(Converted(Vu().Download(true), -1).empty());
}

}  // namespace
}  // namespace VYBridge
