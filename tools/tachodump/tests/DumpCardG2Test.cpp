// Both applications of a second-generation card through the real tools:
// tachosynth writes the file, tachodump shows it, tachoconvert carries it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <nlohmann/json.hpp>

#include "TestRegistry.h"
#include "ToolRun.h"

namespace {

using namespace tachosynth;
namespace fs = std::filesystem;

// Each test gets a fresh temporary folder. Synth writes a gen2 card of the given type there
// through tachosynth, naming the file after the type.
class DumpCardG2 : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tachodump-card2-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path Synth(const std::string& type, std::vector<std::string> extra = {}) {
        const fs::path file = dir_ / (type + ".ddd");
        std::vector<std::string> args{"card", "--gen", "2", "--type", type, "-o", file.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const auto r = RunTool(TACHOSYNTH_EXE, args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return file;
    }
    // Needs a "Validation:" heading in out: without one, find returns npos and substr throws. Only
    // lines indented by two spaces are kept, so the heading itself is left out.
    static std::vector<std::string> ValidationLines(const std::string& out) {
        std::vector<std::string> lines;
        std::istringstream in(out.substr(out.find("Validation:\n")));
        for (std::string line; std::getline(in, line);)
            if (line.starts_with("  ")) lines.push_back(line);
        return lines;
    }

    ScopedTestRegistry registry_;
    fs::path dir_;
};

TEST_F(DumpCardG2, EveryCardTypeShowsBothApplicationsAllValid) {
    // Entries containing "TachographG2." count for the second application and all others for the
    // first. Every card type must have both, with more second-generation entries than first.
    for (const std::string type : {"driver", "workshop", "control", "company"}) {
        const auto r = RunTool(TACHODUMP_EXE, {Synth(type).string()});
        ASSERT_EQ(r.exitCode, 0) << type << r.err;
        EXPECT_NE(r.out.find("TachographG2:"), std::string::npos);
        int first = 0, second = 0;
        for (const std::string& line : ValidationLines(r.out)) {
            EXPECT_TRUE(line.ends_with(": valid test")) << line;
            (line.find("TachographG2.") != std::string::npos ? second : first)++;
        }
        EXPECT_GT(first, 0) << type;
        EXPECT_GT(second, first) << type;
    }
}

TEST_F(DumpCardG2, JsonNamesRecordsAsTheDataDictionary) {
    const auto r = RunTool(TACHODUMP_EXE, {"--json", Synth("driver").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto doc = nlohmann::json::parse(r.out);
    const auto& g2 = doc["Card"]["TachographG2"];
    EXPECT_EQ(g2["CardStructureVersion"], "0101");
    // The surname must arrive in the JSON as UTF-8, with C3 BC for the u-umlaut.
    EXPECT_EQ(g2["DriverCardIdentification"]["Content"]["driverCardHolderIdentification"]["cardHolderName"]["holderSurname"],
              "M\xC3\xBC" "ller");
    EXPECT_FALSE(g2["CardBorderCrossings"]["cardBorderCrossingRecords"].empty());
    EXPECT_FALSE(g2["CardDriverActivity"]["CardActivityDailyRecords"].empty());
    // Every entry must be valid and checked against the test root that the registry provides.
    for (const auto& line : doc["Validation"]) {
        EXPECT_TRUE(line["Valid"].get<bool>()) << line;
        EXPECT_EQ(line["Certificate"], "test");
    }
}

TEST_F(DumpCardG2, FlippedByteFailsExactlyThatEntry) {
    const fs::path file = Synth("driver");
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    Bytes data{std::istreambuf_iterator<char>(f), {}};
    // The first byte of the second generation's driving licence data.
    const Bytes tag{0x05, 0x21, 0x02};
    // Searches for the first match of the three-byte tag. at[5] skips the 5-byte entry header
    // (file id, type, two length bytes) to reach the first content byte.
    const auto at = std::search(data.begin(), data.end(), tag.begin(), tag.end());
    ASSERT_NE(at, data.end());
    at[5] ^= 0x01;
    // The stream is opened for reading and writing, so seekp(0) rewinds before the altered bytes,
    // of unchanged size, are written back over the original.
    f.seekp(0);
    f.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    f.close();
    const auto r = RunTool(TACHODUMP_EXE, {file.string()});
    EXPECT_EQ(r.exitCode, 1);
    std::vector<std::string> invalid;
    for (const std::string& line : ValidationLines(r.out))
        if (line.find("INVALID") != std::string::npos) invalid.push_back(line);
    // Exactly one INVALID line shows that the flipped byte breaks only that entry's signature.
    ASSERT_EQ(invalid.size(), 1u) << r.out;
    EXPECT_TRUE(invalid[0].starts_with("  TachographG2.CardDrivingLicenceInformation: INVALID test, signature")) << invalid[0];
}

TEST_F(DumpCardG2, FileWithOnlyTheSecondGenerationDecodes) {
    const fs::path file = Synth("workshop", {"--gen2-only"});
    const auto r = RunTool(TACHODUMP_EXE, {file.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const std::string& line : ValidationLines(r.out)) EXPECT_NE(line.find("TachographG2."), std::string::npos) << line;
    // Without the EFs ICC and IC the file starts with the application identification.
    std::ifstream in(file, std::ios::binary);
    Bytes data{std::istreambuf_iterator<char>(in), {}};
    // Drops the ICC and IC entries whole: 5 header bytes plus ICC's length from its low length
    // byte, then IC's header and 8 content bytes. For example, a 25-byte ICC removes 5 + 25 + 5 +
    // 8 = 43 bytes.
    data.erase(data.begin(), data.begin() + 5 + data[4] + 5 + 8);  // ICC (its length fits one byte), IC
    ASSERT_EQ(data[0] << 8 | data[1], 0x0501);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    EXPECT_EQ(RunTool(TACHODUMP_EXE, {file.string()}).exitCode, 0);
}

TEST_F(DumpCardG2, ContainersCarryTheFileUnchanged) {
    const fs::path file = Synth("company"), container = dir_ / "company.dlc";
    // The company card is wrapped as an encrypted container. Dumping it must give the same
    // validation lines as dumping the plain file.
    const auto c = RunTool(TACHOCONVERT_EXE, {file.string(), container.string(), "--container", "--encrypt"});
    ASSERT_EQ(c.exitCode, 0) << c.err;
    const auto plain = RunTool(TACHODUMP_EXE, {file.string()});
    const auto carried = RunTool(TACHODUMP_EXE, {container.string()});
    ASSERT_EQ(carried.exitCode, 0) << carried.err;
    EXPECT_EQ(ValidationLines(carried.out), ValidationLines(plain.out));
    const fs::path back = dir_ / "back.ddd";
    ASSERT_EQ(RunTool(TACHOCONVERT_EXE, {container.string(), back.string()}).exitCode, 0);
    // Converting back is only checked by file size, not byte for byte.
    EXPECT_EQ(fs::file_size(back), fs::file_size(file));
}

}  // namespace
