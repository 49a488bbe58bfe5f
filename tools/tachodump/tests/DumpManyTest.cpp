// tachodump on several files and folders at once, run as a real process.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "CardSynth.h"
#include "SyntheticKinds.h"
#include "TestRegistry.h"
#include "ToolRun.h"
#include "VuSynth.h"

namespace tachodump {
namespace {

namespace fs = std::filesystem;
using tachosynth::Bytes;
using tachosynth::RunTool;

class DumpMany : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = registry_.Path().parent_path() / "files";
        fs::create_directories(root_ / "sub");
        tachosynth::VuSynthOptions vu;
        vu.days = 2;
        vu.speedBlocks = 2;
        Bytes flipped = tachosynth::VuSynth(pki_, vu).Download(false);
        flipped[400] ^= 1;
        for (std::uint32_t seed = 1; seed <= 4; ++seed) {
            tachosynth::CardSynthOptions card;
            card.seed = seed;
            Write(root_ / ("card" + std::to_string(seed) + ".ddd"), tachosynth::CardSynth(pki_, card).File());
        }
        Write(root_ / "sub" / "flipped.ddd", flipped);
        Write(root_ / "sub" / "empty.ddd", {});
        Write(root_ / ".hidden", {1, 2, 3});
    }
    static void Write(const fs::path& path, const Bytes& data) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    }
    // The files the folder stands for, in the order tachodump takes them.
    std::vector<std::string> Files() const {
        std::vector<std::string> files;
        for (const char* name : {"card1.ddd", "card2.ddd", "card3.ddd", "card4.ddd", "sub/empty.ddd", "sub/flipped.ddd"})
            files.push_back((root_ / name).string());
        return files;
    }

    const tachosynth::TestPki pki_ = tachosynth::TestPki::Builtin();
    tachosynth::ScopedTestRegistry registry_{pki_};
    fs::path root_;
};

// Each document is the one the file gives alone, with its name first; the
// order is the input order whatever the threads do.
TEST_F(DumpMany, TextDocumentsInInputOrderThenTheSummary) {
    const auto many = RunTool(TACHODUMP_EXE, {"--jobs", "3", root_.string()});
    EXPECT_EQ(many.exitCode, 2) << many.err;  // the empty file
    std::string expected;
    for (const std::string& file : Files()) {
        const auto one = RunTool(TACHODUMP_EXE, {file});
        expected += "File: " + file + "\n" + (one.exitCode == 2 ? "Error: is empty\n" : one.out);
    }
    expected += "Files: 6, errors: 1, invalid signatures: 1\n";
    EXPECT_EQ(many.out, expected);
    EXPECT_EQ(many.err, "tachodump: " + (root_ / "sub/empty.ddd").string() + ": is empty\n");
}

TEST_F(DumpMany, JsonArrayAndJsonLines) {
    const std::string card = (root_ / "card1.ddd").string();
    for (const bool lines : {false, true}) {
        const auto r = RunTool(TACHODUMP_EXE, {lines ? "--jsonl" : "--json", (root_ / "sub").string(), card});
        EXPECT_EQ(r.exitCode, 2);
        std::vector<nlohmann::json> documents;
        if (lines) {
            std::istringstream in(r.out);
            for (std::string line; std::getline(in, line);) documents.push_back(nlohmann::json::parse(line));
        } else {
            documents = nlohmann::json::parse(r.out).get<std::vector<nlohmann::json>>();
        }
        ASSERT_EQ(documents.size(), 3u) << r.out;
        const std::vector<std::string> files = {Files()[4], Files()[5], card};
        for (std::size_t i = 0; i < files.size(); ++i) EXPECT_EQ(documents[i]["File"], files[i]) << i;
        EXPECT_EQ(documents[0]["Error"], "is empty");
        EXPECT_EQ(documents[1]["Validation"][0]["Failed"], "signature failed");
        EXPECT_EQ(documents[2]["Validation"][0]["Valid"], true);
        EXPECT_NE(r.err.find("Files: 3, errors: 1, invalid signatures: 1\n"), std::string::npos) << r.err;
    }
}

TEST_F(DumpMany, ExitCodeIsTheWorstOfTheFiles) {
    const std::string card = (root_ / "card1.ddd").string(), flipped = (root_ / "sub/flipped.ddd").string();
    EXPECT_EQ(RunTool(TACHODUMP_EXE, {card, card}).exitCode, 0);
    EXPECT_EQ(RunTool(TACHODUMP_EXE, {card, flipped}).exitCode, 1);
    EXPECT_EQ(RunTool(TACHODUMP_EXE, {card, (root_ / "missing").string(), flipped}).exitCode, 2);
}

// A folder of every kind beside a certificate and a note: the two are
// passed over, each with a document and a line saying so, and cost neither
// an error nor the exit code. Named on the command line, the same
// certificate is an error; a file that starts like a download but breaks
// is one inside the folder too.
TEST_F(DumpMany, FilesInFoldersThatAreNoTachographFilesAreSkipped) {
    const fs::path folder = root_.parent_path() / "mixed";
    const std::vector<fs::path> kinds = WriteSyntheticKinds(folder);
    fs::copy_file(fs::path(CORVANE_KEYS_DIR) / "gen2-msca-fi-p256.bin", folder / "msca.bin");
    std::ofstream(folder / "note.txt") << "collected on Monday\n";
    const auto r = RunTool(TACHODUMP_EXE, {"--jsonl", "--jobs", "2", folder.string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<nlohmann::json> documents;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) documents.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(documents.size(), kinds.size() + 2);
    std::vector<std::string> skipped;
    for (const auto& d : documents) {
        EXPECT_FALSE(d.contains("Error")) << d.dump();
        if (d.contains("Skipped")) skipped.push_back(d["File"]);
    }
    EXPECT_EQ(skipped, (std::vector<std::string>{(folder / "msca.bin").string(), (folder / "note.txt").string()}));
    const std::string summary = "Files: " + std::to_string(kinds.size() + 2) + ", errors: 0, invalid signatures: 0, skipped: 2";
    EXPECT_NE(r.err.find(summary), std::string::npos) << r.err;
    EXPECT_NE(r.err.find((folder / "note.txt").string() + ": skipped, not a tachograph file"), std::string::npos);

    EXPECT_EQ(RunTool(TACHODUMP_EXE, {(folder / "msca.bin").string()}).exitCode, 2);
    std::ofstream(folder / "broken.ddd", std::ios::binary) << std::string("\x76\x21\x00\x00", 4);
    EXPECT_EQ(RunTool(TACHODUMP_EXE, {"--jsonl", folder.string()}).exitCode, 2);
}

}  // namespace
}  // namespace tachodump
