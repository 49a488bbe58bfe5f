// Field tables: what the builder writes the reader decodes, arrays are
// checked against the bytes present, and the visitor shows every field.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lookup/NationNumeric.h"
#include "records/LookupText.h"
#include "records/RecordArray.h"
#include "records/RecordBuilder.h"
#include "records/RecordError.h"
#include "records/RecordVisitor.h"

namespace VYTachoData::records {
namespace {

// Inner holds a nation code looked up through LookupTextOf and a label text; Sample nests Inner
// once and repeats it twice.
CORVANE_RECORD(Inner, Code("nation", 1, &LookupTextOf<NationNumeric>), Text("label", 4));
CORVANE_RECORD(Sample, Number("odometer", 3), Signed("latitude", 3), Time("when"), CodePaged("name", 6),
               Nested("inner", Inner), Repeat("items", Inner, 2), Bits("slot", 2, 15, 1, nullptr, false),
               Bits("minutes", 2, 0, 11, nullptr, true), Bcd("digits", 2), Hex("raw", 2));

// Type byte of Sample arrays; any other type read with kTypes stays raw.
constexpr std::uint8_t kSampleType = 0x42;
constexpr RecordTypeEntry kTypes[] = {{kSampleType, &Sample}};

Bytes SampleRecord() {
    // Sets every field except items.0, which keeps the fill byte 0.
    return RecordBuilder(Sample)
        .Set("odometer", 123456)
        .Set("latitude", -5000)
        .Set("when", 1700000000)
        .SetText("name", "Abc")
        .Set("inner.nation", 13)
        .SetText("inner.label", "IN")
        .Set("items.1.nation", 2)
        .Set("slot", 1)
        .Set("minutes", 1439)
        .SetText("digits", "2023")
        .SetBytes("raw", Bytes{0xAB, 0xCD})
        .Result();
}

// Builds one array at offset 0 of a new buffer. The size is passed separately so tests can give
// records of other lengths.
SharedBytes WithArray(const std::vector<Bytes>& records, std::uint16_t size) {
    auto out = std::make_shared<Bytes>();
    AppendRecordArray(*out, kSampleType, size, records);
    return out;
}

TEST(RecordTest, ReadsWhatTheBuilderWrote) {
    const Bytes raw = SampleRecord();
    // The builder writes exactly the declared size.
    ASSERT_EQ(raw.size(), Sample.size);
    const RecordArray array = RecordArray::Read(WithArray({raw}, Sample.size), 0, kTypes);
    const Record r = array[0];
    EXPECT_EQ(r["odometer"].Value(), 123456);
    // Round trip through the three-byte Signed field: FF EC 78 comes back as -5000.
    EXPECT_EQ(r["latitude"].Value(), -5000);
    EXPECT_EQ(r["when"].ToString(), "2023-11-14 22:13:20");
    EXPECT_EQ(r["name"].ToString(), "Abc");
    EXPECT_EQ(r["inner.nation"].Value(), 13);
    // Compared with the lookup itself, so the test does not depend on its wording.
    EXPECT_EQ(r["inner.nation"].ToString(), LookupTextOf<NationNumeric>(13, "EN"));
    EXPECT_EQ(r["inner.label"].ToString(), "IN");
    EXPECT_EQ(r["items.1.nation"].Value(), 2);
    EXPECT_EQ(r["slot"].Value(), 1);
    EXPECT_EQ(r["minutes"].Value(), 1439);
    EXPECT_EQ(r["digits"].ToString(), "2023");
    // Hex fields come out as uppercase digits.
    EXPECT_EQ(r["raw"].ToString(), "ABCD");
    EXPECT_TRUE(r.Extra().empty());
    // An unknown name, and item 2 of a two-item repeat, both throw from the path lookup.
    EXPECT_THROW(r["nosuch"], TachoError);
    EXPECT_THROW(r["items.2.nation"], TachoError);
}

TEST(RecordTest, LongerRecordsKeepTheirExtraBytesAndShorterOnesLackFields) {
    Bytes longer = SampleRecord();
    // Three bytes past the declaration: the known fields still decode and the three bytes show up
    // as Extra.
    longer.insert(longer.end(), {1, 2, 3});
    const Record r = RecordArray::Read(WithArray({longer}, static_cast<std::uint16_t>(longer.size())), 0, kTypes)[0];
    EXPECT_EQ(r["odometer"].Value(), 123456);
    EXPECT_EQ(r.Extra().size(), 3u);

    const Bytes full = SampleRecord();
    // Ten bytes cover odometer (3), latitude (3) and the time, so "when" is present and "name",
    // starting at byte 10, is not.
    const Bytes shorter(full.begin(), full.begin() + 10);
    const Record s = RecordArray::Read(WithArray({shorter}, 10), 0, kTypes)[0];
    EXPECT_TRUE(s["when"].Present());
    EXPECT_FALSE(s["name"].Present());
    EXPECT_THROW(s["name"].Value(), TachoError);
}

TEST(RecordTest, UnknownRecordTypesStayRaw) {
    auto data = std::make_shared<Bytes>();
    // Type 0x77 is not in kTypes, so these records keep no declaration.
    AppendRecordArray(*data, 0x77, 2, std::vector<Bytes>{{1, 2}, {3, 4}});
    const RecordArray array = RecordArray::Read(data, 0, kTypes);
    EXPECT_EQ(array.Decl(), nullptr);
    EXPECT_EQ(array.NoOfRecords(), 2);
    EXPECT_EQ(array[1].Raw()[0], 3);
    // 5 header bytes plus 2 records of 2 bytes: End is 9, the buffer's size.
    EXPECT_EQ(array.End(), data->size());
}

TEST(RecordTest, BadHeadersAndCountsAreErrorsWithOffsets) {
    struct Case {
        const char* what;
        Bytes data;
        std::size_t offset;
    };
    // Each case expects the error offset to be the array's start. The cases are: a 3-byte header
    // at offset 3; 65535 records of 16 bytes against 3 bytes left; 4 record bytes wanted against
    // 3; zero-size records; and an offset past a 2-byte buffer.
    const std::vector<Case> cases = {
        {"header cut", {0, 0, 0, 0x42, 0, 1}, 3},
        {"huge count", {0x42, 0x00, 0x10, 0xFF, 0xFF, 1, 2, 3}, 0},
        {"records cut", {9, 9, 0x42, 0x00, 0x02, 0x00, 0x02, 1, 2, 3}, 2},
        {"empty records", {0x42, 0x00, 0x00, 0x00, 0x05}, 0},
        {"offset beyond the data", {1, 2}, 7},
    };
    for (const Case& c : cases) {
        try {
            RecordArray::Read(std::make_shared<Bytes>(c.data), c.offset, kTypes);
            // Reached only if Read returned without throwing.
            ADD_FAILURE() << c.what;
        } catch (const RecordError& e) {
            EXPECT_EQ(e.Number(), kInvalidFileFormat) << c.what;
            EXPECT_EQ(e.Offset(), c.offset) << c.what;
        }
    }
}

// Collects "name=value" lines.
class Lines : public RecordVisitor {
public:
    // Each visitor call adds one line; groups open with "{" or "[" and close with "}" or "]".
    // Invalid and Coordinate keep their default forms.
    std::vector<std::string> lines;
    void Begin(std::string_view name) override { lines.push_back("{" + std::string(name)); }
    void End() override { lines.push_back("}"); }
    void BeginList(std::string_view name) override { lines.push_back("[" + std::string(name)); }
    void EndList() override { lines.push_back("]"); }
    void Text(std::string_view n, std::string_view v) override { lines.push_back(std::string(n) + "=" + std::string(v)); }
    void Number(std::string_view n, std::int64_t v) override { lines.push_back(std::string(n) + "=" + std::to_string(v)); }
    void Code(std::string_view n, std::int64_t v, std::string_view t) override {
        lines.push_back(std::string(n) + "=" + std::to_string(v) + "/" + std::string(t));
    }
    void Null(std::string_view n) override { lines.push_back(std::string(n) + "=null"); }
};

TEST(RecordTest, VisitorShowsEveryDeclaredField) {
    Bytes raw = SampleRecord();
    // One byte past the declaration, expected to appear as ExtraBytes=EE.
    raw.push_back(0xEE);
    Lines out;
    VisitRecordArray(out, RecordArray::Read(WithArray({raw}, static_cast<std::uint16_t>(raw.size())), 0, kTypes), "EN");
    const std::vector<std::string>& l = out.lines;
    auto has = [&](const std::string& line) { return std::find(l.begin(), l.end(), line) != l.end(); };
    EXPECT_TRUE(has("{SampleRecordArray"));
    EXPECT_TRUE(has("noOfRecords=1"));
    EXPECT_TRUE(has("odometer=123456"));
    // A Time field is reported as a code: its seconds and then their formatted text.
    EXPECT_TRUE(has("when=1700000000/2023-11-14 22:13:20"));
    EXPECT_TRUE(has("name=Abc"));
    EXPECT_TRUE(has("[items"));
    // A Bits field with no lookup comes out as a plain number.
    EXPECT_TRUE(has("minutes=1439"));
    EXPECT_TRUE(has("ExtraBytes=EE"));
}

}  // namespace
}  // namespace VYTachoData::records
