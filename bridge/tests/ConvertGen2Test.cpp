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
