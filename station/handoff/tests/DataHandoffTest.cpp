/*
 * Tests DataHandoff by building raw download files in the block framing (76, TREP byte, data, 76
 * FF 76 FF), passing them through a helper that sizes the buffers as the DataHandoff header asks,
 * and checking the converted download, the container and the base name. First-generation VU files
 * lose their tails and empty days. Generation 2 and 3 files become the joined standard download. A
 * raw name with an extra leading part gives special data with an S_ name. A card block yields the
 * plain card file. Raw names map to converted names, and input that is not made of blocks makes
 * DataHandoff return a negative code.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "DataHandoff.h"
#include "CardSynth.h"
#include "TestVuData.h"
#include "Vu2Synth.h"
#include "vu2/VuDownload.h"
#include "container/Container.h"

namespace corvane::handoff {
namespace {

using Bytes = std::vector<std::uint8_t>;
using engine::testing::TestVu;

// An empty data gives 76, trep, 76 FF 76 FF; SplitRawDownload finds the tail right after the head
// and drops that block.
void AddBlock(Bytes& raw, std::uint8_t trep, const Bytes& data) {
    raw.insert(raw.end(), {0x76, trep});
    raw.insert(raw.end(), data.begin(), data.end());
    raw.insert(raw.end(), {0x76, 0xFF, 0x76, 0xFF});
}

struct Result {
    int code;
    Bytes download;
    Bytes container;
    std::string name;
};

Result Handoff(const std::string& fileName, const Bytes& raw) {
    // DataHandoff requires data to be twice the raw length; the container gets the same size as
    // its capacity.
    Bytes data(2 * raw.size()), container(2 * raw.size());
    std::copy(raw.begin(), raw.end(), data.begin());
    std::uint32_t containerLength = static_cast<std::uint32_t>(container.size());
    char name[1024] = {};
    const int code = DataHandoff(fileName.c_str(), data.data(), static_cast<std::uint32_t>(raw.size()), container.data(),
                                 &containerLength, 5, name);
    // On failure the buffers' content has no defined meaning, so nothing from them is kept.
    if (code < 0) return {code, {}, {}, {}};
    // A positive result is the download length, and containerLength was rewritten in place with
    // the container's length.
    data.resize(static_cast<std::size_t>(code));
    container.resize(containerLength);
    return {code, data, container, name};
}

// A raw first-generation file as the engine assembles it: overview, then
// one day, and an empty day the VU had nothing for.
Bytes RawVu(const vusim::VuData& vu) {
    Bytes raw;
    AddBlock(raw, 0x01, vu.treps.at(1));
    AddBlock(raw, 0x02, vu.activities.begin()->second);
    // An empty day: the expected download in the test below has no trace of it.
    AddBlock(raw, 0x02, {});
    return raw;
}

TEST(DataHandoff, VuFileLosesItsTailsAndIsNamedAfterTheVehicle) {
    const auto vu = TestVu{}.Build();
    const Result r = Handoff("BAB123_0_6553F100.1", RawVu(vu));
    ASSERT_GT(r.code, 0);
    // Each kept block keeps its 76 and TREP head; only the tails go.
    Bytes want = {0x76, 0x01};
    want.insert(want.end(), vu.treps.at(1).begin(), vu.treps.at(1).end());
    want.insert(want.end(), {0x76, 0x02});
    want.insert(want.end(), vu.activities.begin()->second.begin(), vu.activities.begin()->second.end());
    EXPECT_EQ(r.download, want);
    EXPECT_EQ(r.name, "M_20231114_2213_B-AB_123_WDB96340310123456");
    EXPECT_FALSE(r.container.empty());
}

// Generation 2 (TREP 21h..) and 3 (31h..): the file is the blocks as the VU
// sent them, joined without tails or lengths, which the decoder reads.
TEST(DataHandoff, SecondGenerationFileIsTheStandardDownload) {
    for (int generation : {2, 3}) {
        tachosynth::VuSynthOptions o;
        o.days = 2;
        o.speedBlocks = 3;
        const tachosynth::Vu2Synth vu(tachosynth::EccTestPki::Builtin(), o, generation - 1);
        Bytes raw;
        // Each block from Blocks() begins with 76 and its TREP byte, so the data starts at byte 2
        // and AddBlock rebuilds the same head.
        for (const Bytes& block : vu.Blocks()) AddBlock(raw, block[1], Bytes(block.begin() + 2, block.end()));
        const Result r = Handoff("BAB123_0_6553F100." + std::to_string(generation), raw);
        ASSERT_GT(r.code, 0) << generation;
        EXPECT_EQ(r.download, vu.Download()) << generation;
        // The first TREP byte tells the generation: 0x21 for 2, 0x31 for 3.
        EXPECT_EQ(r.download[1], generation == 2 ? 0x21 : 0x31);
        // Decoding the result again must give back as many blocks as were sent.
        EXPECT_EQ(VYTachoData::Gen2::VuDownload::Decode(std::make_shared<const Bytes>(r.download)).Blocks().size(),
                  vu.Blocks().size());
        EXPECT_EQ(r.name.rfind("M_20231114_2213_", 0), 0u) << r.name;
        EXPECT_FALSE(r.container.empty());
    }
}

TEST(DataHandoff, SpecialDataKeepsBlockLengthsAndHasItsOwnName) {
    const auto vu = vusim::AsLaterGeneration(TestVu{}.Build(), 2);
    Bytes raw;
    AddBlock(raw, 0x21, vu.treps.at(21));
    AddBlock(raw, 0x11, Bytes(20, 0x11));
    const Result r = Handoff("Siemens_BAB123_0_6553F100.2", raw);
    ASSERT_GT(r.code, 0);
    EXPECT_EQ(r.name.rfind("S_20231114_2213_B-AB_123_", 0), 0u) << r.name;
    ASSERT_GE(r.download.size(), 6u);
    // A 4-byte length precedes each block, so the first block's head 76 21 sits at bytes 4 and 5.
    EXPECT_EQ(r.download[4], 0x76);  // behind its 4-byte length
    EXPECT_EQ(r.download[5], 0x21);
}

TEST(DataHandoff, CardThroughTheVuBecomesThePlainCardFile) {
    const Bytes card = tachosynth::CardSynth(tachosynth::TestPki::Builtin(), {}).File();
    Bytes raw;
    AddBlock(raw, 0x06, card);
    const Result r = Handoff("MllerAnna_0_6553F100.1", raw);
    ASSERT_GT(r.code, 0);
    // The card block's data is the download itself, without the 76 06 head.
    EXPECT_EQ(r.download, card);
    EXPECT_EQ(r.name.rfind("C_20231114_2213_J_Mueller_D", 0), 0u) << r.name;  // Jürgen Müller
    // The container is parsed back and must report a card.
    VYTachoData::Container container;
    container.setFile(r.container);
    EXPECT_TRUE(container.Card());
}

// The raw file's name carries the VU's time, whether blocks are missing and
// the number of a second raw file of the same name; the converted name keeps
// the time and the mark, and drops the number (the files get their own).
TEST(DataHandoff, RawNamesGiveTimeAndIncompleteMark) {
    const auto vu = TestVu{}.Build();
    const struct {
        const char* raw;
        const char* name;
    } cases[] = {
        {"BAB123_0_6553F100.1", "M_20231114_2213_B-AB_123_WDB96340310123456"},
        {"BAB123_0_6553F100_2.1", "M_20231114_2213_B-AB_123_WDB96340310123456"},
        {"BAB123_0_6553F100_incomplete.1", "M_20231114_2213_B-AB_123_WDB96340310123456_incomplete"},
        {"BAB123_0_6553F100_incomplete_3.1", "M_20231114_2213_B-AB_123_WDB96340310123456_incomplete"},
        {"Siemens_BAB123_0_6553F100_incomplete_12.1", "S_20231114_2213_B-AB_123_WDB96340310123456_incomplete"},
    };
    // The same data under each raw name: a trailing "_2", "_3" or "_12" is dropped, "_incomplete"
    // is kept, and an extra leading part turns M_ into S_.
    for (const auto& c : cases) {
        const Result r = Handoff(c.raw, RawVu(vu));
        ASSERT_GT(r.code, 0) << c.raw;
        EXPECT_EQ(r.name, c.name) << c.raw;
    }
}

TEST(DataHandoff, WhatIsNoRawDownloadFails) {
    // Each input is rejected: the first two are shorter than six bytes, and the third does not
    // begin with 76.
    for (const Bytes& raw : {Bytes{0x01, 0x02, 0x03}, Bytes{0x76, 0x01, 0x00}, Bytes(10, 0xFF)})
        EXPECT_LT(Handoff("x_0_00000000.1", raw).code, 0);
}

}  // namespace
}  // namespace corvane::handoff
