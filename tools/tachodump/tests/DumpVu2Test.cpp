// tachodump FILE on synthetic second-generation downloads of both versions,
// run as a real process.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "TestRegistry.h"
#include "crypt/Gen2Roots.h"
#include "crypt/modCrypt.h"
#include "ToolRun.h"
#include "Vu2Synth.h"
#include "bridge/Convert.h"
#include "vu2/BlockFraming.h"
#include "vu2/VuDownload.h"

namespace tachodump {
namespace {

using tachosynth::Bytes;

// Parameterised by the version handed to Vu2Synth, 1 or 2; each test builds a download, writes it
// into the scoped registry's folder and runs the tachodump executable on it as a separate process.
class DumpVu2Test : public ::testing::TestWithParam<int> {
protected:
    std::filesystem::path Write(const Bytes& data) {
        // Every call writes to the same vu2.ddd, so each write replaces the file before it. A test
        // must dump one file before writing the next, as TreeSummaryAndExitCodes does for the
        // changed and the cut download.
        const auto path = std::filesystem::path(registry_.Path()).parent_path() / "vu2.ddd";
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()),
                                                    static_cast<std::streamsize>(data.size()));
        return path;
    }
    // Two days and two speed blocks keep the download small but still give day blocks and a speed
    // block, all signed with the built-in ECC test keys, so validation reports "test".
    Bytes Download() const {
        tachosynth::VuSynthOptions o;
        o.days = 2;
        o.speedBlocks = 2;
        return tachosynth::Vu2Synth(tachosynth::EccTestPki::Builtin(), o, GetParam()).Download();
    }
    tachosynth::ToolResult Dump(std::vector<std::string> args) { return tachosynth::RunTool(TACHODUMP_EXE, args); }

    // Supplies the settings the tool reads, among them the stored test root certificate that
    // TestRootCertificateFromAFile deletes; its parent folder also holds every written file.
    tachosynth::ScopedTestRegistry registry_;
};

// The three exit codes are checked in one run of steps: 0 when all blocks validate, 1 when one
// block's signature fails, 2 when the file cannot be decoded.
TEST_P(DumpVu2Test, TreeSummaryAndExitCodes) {
    const Bytes data = Download();
    const auto file = Write(data);
    // The overview's record type depends on the version: 21h for version 1 and 31h for version 2.
    // The events block below follows the same pattern with 23h and 33h.
    const std::string overview = GetParam() == 2 ? "VuOverviewSecondGenV2 (31h)" : "VuOverviewSecondGen (21h)";
    const auto text = Dump({file.string()});
    EXPECT_EQ(text.exitCode, 0) << text.err;
    // The overview is expected as the first line right under the "Validation:" heading.
    EXPECT_NE(text.out.find("Validation:\n  " + overview + ": valid test\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("VuDetailedSpeedSecondGen (24h): valid test\n"), std::string::npos);
    EXPECT_NE(text.out.find("speedBlockBeginDate: "), std::string::npos);
    EXPECT_NE(text.out.find("vehicleRegistrationNumber: B-VY "), std::string::npos);

    const auto json = Dump({"--json", "--lang", "de", file.string()});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    const auto doc = nlohmann::json::parse(json.out);
    // There are as many validation entries as blocks, six, and each must be valid with a test
    // certificate.
    ASSERT_EQ(doc["Validation"].size(), 6u);
    for (const auto& line : doc["Validation"]) {
        EXPECT_EQ(line["Valid"], true) << line["Block"];
        EXPECT_EQ(line["Certificate"], "test");
    }
    const auto& blocks = doc["VuDownload"]["Blocks"];
    ASSERT_EQ(blocks.size(), 6u);
    // blocks[1] is the first day block; its first record array is the DateOfDayDownloaded one.
    const auto& day = blocks[1]["RecordArrays"];
    EXPECT_EQ(day[0]["recordType"]["Text"], "DateOfDayDownloaded");
    EXPECT_EQ(day[0]["records"][0]["dateOfDayDownloaded"]["Text"], "2024-01-01 23:59:59");
    // The member state inside the full card number comes out as an unsigned JSON number under
    // "Value", not as a string.
    EXPECT_EQ(blocks[0]["RecordArrays"][7]["records"][0]["fullCardNumberAndGeneration"]["fullCardNumber"]
                   ["cardIssuingMemberState"]["Value"]
                       .type(),
              nlohmann::json::value_t::number_unsigned);
    // Lookups in the chosen language.
    EXPECT_NE(day[3]["records"][0]["slot"]["Text"].get<std::string>().find("Fahrer"), std::string::npos) << day[3];

    // One changed byte in the signed part of the events block: only that block fails.
    Bytes changed = data;
    // Decoding the unchanged download gives the offset of the events block's first record array,
    // so the flipped byte lands inside that block in both versions without a fixed file offset.
    const auto decoded = VYTachoData::Gen2::VuDownload::Decode(std::make_shared<const Bytes>(data));
    // XOR with 0x40 changes one bit. Only this block's signature may then fail; the overview line
    // must stay valid.
    changed[decoded.Blocks()[3].Arrays()[0].Offset() + 5 + 2] ^= 0x40;
    const auto invalid = Dump({Write(changed).string()});
    EXPECT_EQ(invalid.exitCode, 1);
    const std::string events = GetParam() == 2 ? "(33h)" : "(23h)";
    EXPECT_NE(invalid.out.find(events + ": INVALID test, signature"), std::string::npos) << invalid.out;
    EXPECT_NE(invalid.out.find(overview + ": valid test"), std::string::npos);

    // Undecodable: cut short.
    const auto cut = Dump({Write(Bytes(data.begin(), data.begin() + 700)).string()});
    // Cut to 700 bytes, the download no longer decodes. The tool exits 2 and reports the error
    // number and byte offset on standard error instead of a tree.
    EXPECT_EQ(cut.exitCode, 2);
    EXPECT_NE(cut.err.find("error 321 at byte offset"), std::string::npos) << cut.err;
}

// Files with block lengths (as older versions wrote them) and containers
// show the same download.
TEST_P(DumpVu2Test, PrefixedFilesAndContainers) {
    const Bytes data = Download();
    const auto decoded = VYTachoData::Gen2::VuDownload::Decode(std::make_shared<const Bytes>(data));
    // Convert, given the raw download, returns the container form of it through File().
    VYBridge::Convert convert;
    convert.setSaveType(1);
    convert.setFile(data);
    const Bytes container = convert.File();
    // Both the length-prefixed rebuild of the decoded download and the container must show the
    // same valid speed block as the plain file.
    for (const Bytes& file : {VYTachoData::Gen2::Prefixed(decoded), container}) {
        const auto r = Dump({Write(file).string()});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.out.find("VuDetailedSpeedSecondGen (24h): valid test\n"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("speedBlockBeginDate: "), std::string::npos);
    }
    // Only the container output carries a VYInfo section.
    EXPECT_NE(Dump({Write(container).string()}).out.find("VYInfo:"), std::string::npos);
}

// --test-root takes a second-generation root certificate as well and says
// which kind of root it got.
TEST_P(DumpVu2Test, TestRootCertificateFromAFile) {
    // Once the stored test root certificate is deleted, the run without --test-root has no root to
    // validate against and exits 1.
    registry_.Store().DeleteValue(VYTachoData::modCrypt::kSettingsKey, VYTachoData::kTestRootCertificateSetting);
    const auto file = Write(Download());
    const auto root = std::filesystem::path(registry_.Path()).parent_path() / "gen2-root.crt";
    // This is the root of the same built-in ECC test PKI that signed the download, written raw to
    // gen2-root.crt.
    const Bytes& certificate = tachosynth::EccTestPki::Builtin().Certificate(tachosynth::EccParty::Root);
    std::ofstream(root, std::ios::binary)
        .write(reinterpret_cast<const char*>(certificate.data()), static_cast<std::streamsize>(certificate.size()));

    const auto without = Dump({file.string()});
    EXPECT_EQ(without.exitCode, 1);
    const auto with = Dump({"--test-root", root.string(), file.string()});
    EXPECT_EQ(with.exitCode, 0) << with.err;
    EXPECT_NE(with.out.find(": valid test\n"), std::string::npos) << with.out;
    // On standard error the tool states what kind of root it loaded, followed by the certificate's
    // identifier.
    EXPECT_NE(with.err.find("test root: second-generation root certificate FD54535402FFFF01"), std::string::npos)
        << with.err;
    // A certificate that is no root is refused.
    const Bytes& state = tachosynth::EccTestPki::Builtin().Certificate(tachosynth::EccParty::MemberStateVu);
    // The same file is overwritten with the member-state VU certificate. It is not self-signed, so
    // loading it as a root is refused with exit 2.
    std::ofstream(root, std::ios::binary)
        .write(reinterpret_cast<const char*>(state.data()), static_cast<std::streamsize>(state.size()));
    const auto notRoot = Dump({"--test-root", root.string(), file.string()});
    EXPECT_EQ(notRoot.exitCode, 2);
    EXPECT_NE(notRoot.err.find("not a self-signed European root certificate"), std::string::npos) << notRoot.err;
}

// Every test in the suite runs twice: once on a version 1 download and once on a version 2
// download.
INSTANTIATE_TEST_SUITE_P(Versions, DumpVu2Test, ::testing::Values(1, 2));

}  // namespace
}  // namespace tachodump
