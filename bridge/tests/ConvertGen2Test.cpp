// Second-generation downloads through Convert and Container: plain files,
// files with block lengths, containers (encrypted too) all carry the same
// download, which reads back whole and valid.
#include <gtest/gtest.h>

#include "TestRegistry.h"
#include "Vu2Synth.h"
#include "bridge/Convert.h"
#include "container/Container.h"
#include "records/RecordError.h"
#include "vu2/BlockFraming.h"
#include "vu2/VuValidation.h"

namespace VYBridge {
namespace {

using namespace VYTachoData;

Bytes Converted(ByteView source, std::int32_t saveType, std::int32_t encrypt = 0) {
    Convert c;
    c.setSaveType(saveType);
    c.setContainerEncrypt(encrypt);
    c.setFile(source);
    return c.File();
}

TEST(ConvertGen2, DownloadsTravelThroughFilesAndContainers) {
    const tachosynth::ScopedTestRegistry registry;
    tachosynth::VuSynthOptions o;
    o.days = 2;
    o.speedBlocks = 3;
    for (int version : {1, 2}) {
        const Bytes plain = tachosynth::Vu2Synth(tachosynth::EccTestPki::Builtin(), o, version).Download();
        const auto decoded = Gen2::VuDownload::Decode(std::make_shared<const Bytes>(plain));
        const Bytes prefixed = Gen2::Prefixed(decoded);
        EXPECT_EQ(Gen2::Unprefixed(prefixed), plain);

        // Plain output from plain or prefixed input is the standard file.
        EXPECT_EQ(Converted(plain, 0), plain);
        EXPECT_EQ(Converted(prefixed, 0), plain);
        for (std::int32_t encrypt : {0, 1}) {
            const Bytes container = Converted(plain, 1, encrypt);
            Container read;
            read.setFile(container);
            ASSERT_TRUE(read.Vu2()) << version;
            EXPECT_FALSE(read.Vu());
            EXPECT_TRUE(read.VYInfo());
            EXPECT_EQ(read.Vu2()->Data(), plain);
            EXPECT_EQ(read.CertificateType(), 1);  // the test root
            for (const auto& line : Gen2::Validate(*read.Vu2())) EXPECT_TRUE(line.result.valid) << line.block;
            // The container converts back to the plain download.
            EXPECT_EQ(Converted(container, 0), plain);
        }
    }
}

// Where a reader that knows only the standard blocks goes: from each block
// start over record array headers to the signature array. The offsets of
// the blocks it passes, and where it stops.
std::vector<std::size_t> StandardWalk(ByteView data, std::size_t& stop) {
    std::vector<std::size_t> starts;
    std::size_t at = 0;
    while (at + 2 <= data.size() && data[at] == 0x76) {
        starts.push_back(at);
        at += 2;
        for (bool signature = false; !signature && at + 5 <= data.size();) {
            signature = data[at] == Gen2::kSignature;
            const std::size_t size = std::size_t{data[at + 1]} << 8 | data[at + 2];
            const std::size_t count = std::size_t{data[at + 3]} << 8 | data[at + 4];
            at += 5 + size * count;
        }
    }
    stop = at;
    return starts;
}

// Manufacturer blocks (11h, 13h) of a second-generation download are record
// arrays closed by a signature, after the standard blocks: the standard
// walk passes over them to the end, our decoder keeps them apart from the
// standard blocks, and the converter carries them through plain files and
// containers unchanged.
TEST(ConvertGen2, ManufacturerBlocksFrameThemselves) {
    const tachosynth::ScopedTestRegistry registry;
    tachosynth::VuSynthOptions o;
    o.days = 2;
    o.speedBlocks = 3;
    const Bytes standard = tachosynth::Vu2Synth(tachosynth::EccTestPki::Builtin(), o, 2).Download();
    o.gen2ManufacturerBlocks = true;
    const Bytes plain = tachosynth::Vu2Synth(tachosynth::EccTestPki::Builtin(), o, 2).Download();
    ASSERT_GT(plain.size(), standard.size());

    std::size_t stop = 0;
    const std::vector<std::size_t> starts = StandardWalk(plain, stop);
    EXPECT_EQ(stop, plain.size());
    const auto decoded = Gen2::VuDownload::Decode(std::make_shared<const Bytes>(plain));
    ASSERT_EQ(decoded.ManufacturerBlocks().size(), 2u);
    EXPECT_EQ(decoded.Blocks().size() + 2, starts.size());
    EXPECT_EQ(decoded.ManufacturerBlocks()[0].trep, 0x11);
    EXPECT_EQ(decoded.ManufacturerBlocks()[0].offset, standard.size());
    EXPECT_EQ(decoded.ManufacturerBlocks()[1].trep, 0x13);
    EXPECT_EQ(decoded.ManufacturerBlocks()[1].end, plain.size());
    EXPECT_EQ(decoded.ManufacturerBlocks()[1].arrays.back().RecordType(), Gen2::kSignature);
    for (const auto& line : Gen2::Validate(decoded)) EXPECT_TRUE(line.result.valid) << line.block;

    EXPECT_EQ(Gen2::Unprefixed(Gen2::Prefixed(decoded)), plain);
    EXPECT_EQ(Converted(plain, 0), plain);
    const Bytes container = Converted(plain, 1, 1);
    Container read;
    read.setFile(container);
    ASSERT_TRUE(read.Vu2());
    EXPECT_EQ(read.Vu2()->Data(), plain);
    EXPECT_EQ(Converted(container, 0), plain);

    // Unsigned manufacturer data ends at the next block or the end of the file.
    Bytes unsignedBlock{0x76, 0x12};
    const std::vector<Bytes> manufacturerRecords{Bytes{1, 2}, Bytes{3, 4}};
    records::AppendRecordArray(unsignedBlock, 0x82, 2, manufacturerRecords);
    Bytes withUnsigned = standard;
    withUnsigned.insert(withUnsigned.end(), unsignedBlock.begin(), unsignedBlock.end());
    const auto second = Gen2::VuDownload::Decode(std::make_shared<const Bytes>(withUnsigned));
    ASSERT_EQ(second.ManufacturerBlocks().size(), 1u);
    EXPECT_EQ(second.ManufacturerBlocks()[0].end, withUnsigned.size());
    // A manufacturer block first, or one without arrays, is no download.
    EXPECT_THROW(Gen2::VuDownload::Decode(std::make_shared<const Bytes>(unsignedBlock)), records::RecordError);
    Bytes empty = standard;
    empty.insert(empty.end(), {0x76, 0x11});
    EXPECT_THROW(Gen2::VuDownload::Decode(std::make_shared<const Bytes>(empty)), records::RecordError);
}

TEST(ConvertGen2, BrokenFramingIsAnError) {
    const Bytes block{0x76, 0x24, 0x12, 0x00, 0x40, 0x00, 0x00};
    for (const Bytes& bad : {Bytes{0x00, 0x00, 0x00, 0x09, 0x76, 0x24, 0x12}, Bytes{0x00, 0x00, 0x00, 0x02, 0x76, 0x24, 0x00}}) {
        EXPECT_THROW(Gen2::Unprefixed(bad), records::RecordError);
        EXPECT_THROW(Converted(bad, 0), TachoError);
    }
    EXPECT_THROW(Converted(block, 0), TachoError);  // a block cut short
}

}  // namespace
}  // namespace VYBridge
