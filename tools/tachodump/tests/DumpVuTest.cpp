// tachodump FILE on synthetic VU downloads, run as a real process.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "TestRegistry.h"
#include "ToolRun.h"
#include "VuSynth.h"
#include "crypt/modCrypt.h"
#include "vu/Vu.h"

namespace tachodump {
namespace {

using tachosynth::Bytes;

// Runs tachodump on first-generation synthetic downloads. Each Write takes its own name, so one
// test can keep several files side by side in the registry's folder.
class DumpVuTest : public ::testing::Test {
protected:
    std::filesystem::path Write(const std::string& name, const Bytes& data) {
        const auto path = std::filesystem::path(registry_.Path()).parent_path() / name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()),
                                                    static_cast<std::streamsize>(data.size()));
        return path;
    }
    // Two days and two speed blocks give day and speed blocks while keeping the synthetic download
    // small.
    static tachosynth::VuSynthOptions Options() {
        tachosynth::VuSynthOptions o;
        o.days = 2;
        o.speedBlocks = 2;
        return o;
    }
    tachosynth::ToolResult Dump(std::vector<std::string> args) { return tachosynth::RunTool(TACHODUMP_EXE, args); }

    // pki_ is declared before registry_ because members are built in declaration order, and
    // registry_ is constructed from pki_.
    const tachosynth::TestPki pki_ = tachosynth::TestPki::Builtin();
    tachosynth::ScopedTestRegistry registry_{pki_};
};

TEST_F(DumpVuTest, ValidDownloadGivesTreeSummaryAndExit0) {
    const auto file = Write("vu.ddd", tachosynth::VuSynth(pki_, Options()).Download(false));
    const auto text = Dump({file.string()});
    EXPECT_EQ(text.exitCode, 0) << text.err;
    // In the default language, nation code 13 prints with its English name in parentheses. The
    // JSON run with --lang de gives "Deutschland" for the same code.
    EXPECT_NE(text.out.find("    VehicleRegistrationNation: 13 (Germany)\n"), std::string::npos);
    EXPECT_NE(text.out.find("Validation:\n  Overview: valid test\n"), std::string::npos);
    EXPECT_NE(text.out.find("  D1D2Status: valid test\n"), std::string::npos);

    const auto json = Dump({"--json", "--lang", "de", file.string()});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    const auto doc = nlohmann::json::parse(json.out);
    EXPECT_EQ(doc["Vu"]["Overview"]["VehicleRegistrationIdentification"]["VehicleRegistrationNation"]["Text"],
              "Deutschland");
    EXPECT_EQ(doc["Vu"]["Activities"].size(), 2u);
    EXPECT_EQ(doc["Vu"]["CertificateType"]["Text"], "test");
    ASSERT_EQ(doc["Validation"].size(), 9u);  // overview, 2 days, 03, 04, 05, 11h, 13h, 14h
    for (const auto& line : doc["Validation"]) {
        EXPECT_EQ(line["Valid"], true) << line["Block"];
        EXPECT_EQ(line["Certificate"], "test");
    }
}

// Download(true) and Download(false) of the same synth differ only in block prefixing, so the two
// JSON dumps must match byte for byte.
TEST_F(DumpVuTest, PrefixedAndPlainFilesDumpTheSame) {
    const tachosynth::VuSynth synth(pki_, Options());
    const auto plain = Dump({"--json", Write("plain.ddd", synth.Download(false)).string()});
    const auto prefixed = Dump({"--json", Write("prefixed.ddd", synth.Download(true)).string()});
    EXPECT_EQ(plain.exitCode, 0);
    EXPECT_EQ(plain.out, prefixed.out);
}

// The summary says which step failed; the test root may come from a file.
TEST_F(DumpVuTest, TestRootFileAndTheStepThatFailed) {
    // The stored test root key is removed, so each case states its own root. Without --test-root,
    // the member-state certificate cannot be checked at all.
    registry_.Store().DeleteValue(VYTachoData::modCrypt::kSettingsKey, VYTachoData::modCrypt::kTestRootKeySetting);
    const std::string root = Write("root.bin", pki_.RootKeyRecord()).string();
    const Bytes file = tachosynth::VuSynth(pki_, Options()).Download(false);
    // Each case flips the lowest bit of one byte and names the exit code and overview line it
    // expects, which identifies the first step that fails. Byte 10 lies in the member-state
    // certificate. Byte 2 + 194 + 10 lies in the VU certificate, which starts at 2 + 194 as the
    // card-key test shows. Byte 400 lies in the signed overview data.
    const struct {
        std::size_t flip;  // 0: none
        std::vector<std::string> options;
        int exitCode;
        std::string overview;
    } cases[] = {
        {0, {"--test-root", root}, 0, "valid test"},
        {0, {}, 1, "INVALID none, member-state certificate failed"},
        {10, {"--test-root", root}, 1, "INVALID none, member-state certificate failed"},
        {2 + 194 + 10, {"--test-root", root}, 1, "INVALID test, VU certificate failed"},
        {400, {"--test-root", root}, 1, "INVALID test, signature failed"},
    };
    for (const auto& c : cases) {
        Bytes data = file;
        // A flip of 0 means no change, so byte 0 itself is never tested here.
        if (c.flip) data[c.flip] ^= 1;
        auto args = c.options;
        args.push_back(Write("vu.ddd", data).string());
        const auto result = Dump(args);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.flip << result.err;
        EXPECT_NE(result.out.find("\n  Overview: " + c.overview + "\n"), std::string::npos) << c.flip;
    }
    // On an unaltered download, the first JSON validation entry has no "Failed" member at all.
    const auto json = Dump({"--json", "--test-root", root, Write("vu.ddd", Bytes(file.begin(), file.end())).string()});
    EXPECT_EQ(nlohmann::json::parse(json.out)["Validation"][0].count("Failed"), 0u);
    // A 143-byte key file is one short of the 144 bytes the tool requires. It exits 2 and names
    // that size in its message.
    const auto notAKey = Dump({"--test-root", Write("short.bin", Bytes(143, 1)).string(), root});
    EXPECT_EQ(notAKey.exitCode, 2);
    EXPECT_NE(notAKey.err.find("144 bytes"), std::string::npos) << notAKey.err;
}

// A download whose overview carries a driver card's certificate, every
// signature made with that card's key: well signed, but not by a VU.
TEST_F(DumpVuTest, ADownloadSignedWithACardKeyIsInvalid) {
    Bytes file = tachosynth::VuSynth(pki_, Options()).Download(false);
    VYTachoData::Vu vu;
    vu.setValue(file);
    // The overview's signature is located by searching the raw file for its bytes, which gives its
    // offset without knowing the block layout.
    const Bytes& signature = vu.Overview()->Signature()->Value();
    const auto at = static_cast<std::size_t>(
        std::search(file.begin(), file.end(), signature.begin(), signature.end()) - file.begin());
    // std::search returns end() on a miss, which makes at equal to file.size().
    ASSERT_LT(at, file.size());
    // The signed part of the overview runs from kSignedFrom up to the start of the signature.
    constexpr std::size_t kSignedFrom = VYTachoData::Overview::kSignedFrom;
    const Bytes card = pki_.EquipmentCertificate(tachosynth::Equipment::DriverCard);
    // The driver card's certificate overwrites the VU certificate at offset 2 + 194.
    std::copy(card.begin(), card.end(), file.begin() + 2 + 194);
    // The overview is re-signed with the card's key, so the signature itself verifies. The holder
    // type of the certificate is the only thing left for the tool to reject.
    const Bytes forged =
        pki_.Sign(tachosynth::Equipment::DriverCard, VYTachoData::ByteView(file).subspan(kSignedFrom, at - kSignedFrom));
    std::copy(forged.begin(), forged.end(), file.begin() + static_cast<std::ptrdiff_t>(at));

    const auto result = Dump({Write("forged.ddd", file).string()});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_NE(result.out.find("\n  Overview: INVALID test, VU certificate: holder is a driver card, not a vehicle unit\n"),
              std::string::npos)
        << result.out;
}

TEST_F(DumpVuTest, HelpAndVersionGoToStandardOutput) {
    const auto help = Dump({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--test-root"), std::string::npos);
    // Help must leave standard error empty.
    EXPECT_TRUE(help.err.empty());
    const auto version = Dump({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.starts_with("tachodump ")) << version.out;
}

TEST_F(DumpVuTest, InvalidSignatureOrFieldErrorGivesExit1) {
    Bytes flipped = tachosynth::VuSynth(pki_, Options()).Download(false);
    flipped[400] ^= 1;  // VIN, inside the overview's signed data
    const auto result = Dump({Write("flipped.ddd", flipped).string()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.out.find("  Overview: INVALID test, signature failed\n"), std::string::npos);

    // Blocks() yields the download split into its blocks, so one block can be changed before Join
    // reassembles the file.
    auto blocks = tachosynth::VuSynth(pki_, Options()).Blocks();
    blocks[1].resize(blocks[1].size() - 300);  // a day cut short, then the next day's data
    // A field error still decodes, so the exit code is 1 rather than 2, and the JSON flags the VU
    // part with Error true.
    const auto cut = Dump({"--json", Write("cut.ddd", tachosynth::VuSynth::Join(blocks, true)).string()});
    EXPECT_EQ(cut.exitCode, 1) << cut.err;
    EXPECT_EQ(nlohmann::json::parse(cut.out)["Vu"]["Error"], true);
}

TEST_F(DumpVuTest, UndecodableFileGivesExit2WithNumberAndOffset) {
    auto blocks = tachosynth::VuSynth(pki_, Options()).Blocks();
    // The first byte of the third block is overwritten. The expected error offset is where that
    // block starts: the sizes of the first two blocks added, because Join with false places them
    // back to back.
    blocks[2][0] = 0x75;
    const auto result = Dump({Write("bad.ddd", tachosynth::VuSynth::Join(blocks, false)).string()});
    EXPECT_EQ(result.exitCode, 2);
    const std::size_t offset = blocks[0].size() + blocks[1].size();
    EXPECT_NE(result.err.find("error 321 at byte offset " + std::to_string(offset)), std::string::npos) << result.err;
    // A file that does not exist also gives exit 2.
    EXPECT_EQ(Dump({"/nonexistent/file.ddd"}).exitCode, 2);
}

}  // namespace
}  // namespace tachodump
