// Every kind of file the tools read is told apart by its first bytes.
#include <gtest/gtest.h>

#include "CardSynth.h"
#include "TestRegistry.h"
#include "Vu2Synth.h"
#include "VuSynth.h"
#include "bridge/Convert.h"
#include "filekind/FileKind.h"
#include "vu2/BlockFraming.h"

namespace VYTachoData {
namespace {

TEST(FileKind, EachKindByItsFirstBytes) {
    const tachosynth::ScopedTestRegistry registry;
    tachosynth::VuSynthOptions o;
    // One day and one speed block keep the synthesized downloads small.
    o.days = 1;
    o.speedBlocks = 1;
    const Bytes gen1 = tachosynth::VuSynth(tachosynth::TestPki::Builtin(), o).Download(false);
    // The last argument picks the download version, 1 or 2, as the expected kinds show.
    const Bytes gen2 = tachosynth::Vu2Synth(tachosynth::EccTestPki::Builtin(), o, 1).Download();
    const Bytes gen2v2 = tachosynth::Vu2Synth(tachosynth::EccTestPki::Builtin(), o, 2).Download();
    VYBridge::Convert convert;
    // Converting the gen2 download with save type 1 yields the bytes used for the container case.
    convert.setSaveType(1);
    convert.setFile(gen2);
    // Prefixed re-frames the decoded version-2 download with block lengths, and the result must
    // still be recognised as version 2.
    const struct {
        const char* what;
        Bytes data;
        FileKind kind;
    } cases[] = {
        {"gen1 download", gen1, FileKind::VuGen1},
        {"gen2 download", gen2, FileKind::VuGen2},
        {"version 2 download", gen2v2, FileKind::VuGen2V2},
        {"gen2 with block lengths", Gen2::Prefixed(Gen2::VuDownload::Decode(std::make_shared<const Bytes>(gen2v2))),
         FileKind::VuGen2V2},
        {"container", convert.File(), FileKind::Container},
        {"card file", tachosynth::CardSynth(tachosynth::TestPki::Builtin(), {}).File(), FileKind::CardFile},
        {"garbage", Bytes{1, 2, 3}, FileKind::VuGen1},
        {"empty", Bytes{}, FileKind::VuGen1},
    };
    // Kinds are compared through their names, so a mismatch prints readable text.
    for (const auto& c : cases) EXPECT_EQ(FileKindName(KindOfFile(c.data)), FileKindName(c.kind)) << c.what;
}

}  // namespace
}  // namespace VYTachoData
