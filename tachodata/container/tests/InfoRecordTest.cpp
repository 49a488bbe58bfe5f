/*
 * Checks VYInfo on records built as each version's writer would build them: which fields each
 * version carries, that a short record leaves the later fields at their defaults, and that a
 * record without version and security level throws. Records come from PlainRecord and
 * TaggedRecord, so the expected values are the ones those builders wrote.
 */
#include <gtest/gtest.h>

#include "InfoRecords.h"
#include "TestRegistry.h"
#include "container/VYInfo.h"
#include "values/TachoError.h"

namespace VYTachoData {
namespace {

using namespace VYTachoData::testing;

class InfoRecord : public ::testing::Test {
protected:
    tachosynth::ScopedTestRegistry registry_;
};

// One version's expectation: ext holds the bytes after the download part, and the flags say which
// optional fields the record holds.
struct VersionCase {
    int version;
    Bytes ext;
    bool taNic, location, download;
    std::string serial, softwareSerial;
};

TEST_F(InfoRecord, FieldsByVersion) {
    Bytes v6Empty{'H', 'W', '-', '0', '0', '0', '0', '1', 0};
    Bytes v6Twelve{'H', 'W', '-', '0', '0', '0', '0', '1', 12};
    for (char ch : std::string("SW-1.2.3-abc")) v6Twelve.push_back(static_cast<std::uint8_t>(ch));
    // Version 5's byte E4h must come out as the UTF-8 pair C3 A4. Version 6 has a count byte after
    // its eight-character serial: 0 leaves the software serial empty, and 12 reads the twelve
    // characters that follow.
    const VersionCase cases[] = {
        {1, {}, false, false, false, "", ""},
        {2, {}, false, true, false, "", ""},
        {3, {}, true, true, false, "", ""},
        {4, {}, true, true, true, "", ""},
        {5, {'S', 'N', 0xE4, '1', '2', '3', '4', '5'}, true, true, true, "SN\xC3\xA4" "12345", ""},
        {6, v6Empty, true, true, true, "HW-00001", ""},
        {6, v6Twelve, true, true, true, "HW-00001", "SW-1.2.3-abc"},
    };
    for (const auto& c : cases) {
        VYInfo info;
        info.setValue(TaggedRecord(PlainRecord(c.version, c.ext)));
        EXPECT_EQ(info.Version(), c.version);
        EXPECT_EQ(info.SecurityLevel(), 3);
        EXPECT_EQ(info.CompanyPassword()->ToString(), "geheim");
        EXPECT_EQ(info.Fuel(), 1234);
        EXPECT_EQ(info.TaNICID()->ToString(), c.taNic ? "TANIC-7" : "") << c.version;
        EXPECT_EQ(info.Location()->ToString(), c.location ? "Bremen" : "") << c.version;
        EXPECT_EQ(info.Download()->Who()->HolderSurename()->ToString(), c.download ? "Mustermann" : "");
        EXPECT_EQ(info.Download()->When()->Value(), c.download ? 1700000000 : 0);
        EXPECT_EQ(info.Serial(), c.serial) << c.version;
        EXPECT_EQ(info.HardwareSerial(), c.serial);
        EXPECT_EQ(info.SoftwareSerial(), c.softwareSerial) << c.version;
    }
}

TEST_F(InfoRecord, ShortRecordLeavesMissingFieldsEmpty) {
    Bytes plain = PlainRecord(6);
    // Version 2 + level 1 + password 36 + fuel 4 = 43 bytes, so TaNICID spans bytes 43 to 78 and
    // stays whole at 100 bytes, while Location (79 to 114) is cut.
    plain.resize(100);  // ends inside TaNICID's successor
    VYInfo info;
    info.setValue(TaggedRecord(plain));
    EXPECT_EQ(info.Version(), 6);
    EXPECT_EQ(info.TaNICID()->ToString(), "TANIC-7");
    EXPECT_EQ(info.Location()->ToString(), "");
    EXPECT_EQ(info.Serial(), "");
}

TEST_F(InfoRecord, VersionAndSecurityLevelMustBeThere) {
    // Two plain bytes are too few for version and security level; the second record has the tag
    // but only three bytes after it.
    for (const Bytes& record : {TaggedRecord(Bytes{0x00, 0x05}), Bytes{0x76, 0xFF, 1, 2, 3}}) {
        VYInfo info;
        EXPECT_THROW(info.setValue(record), TachoError);
    }
}

}  // namespace
}  // namespace VYTachoData
