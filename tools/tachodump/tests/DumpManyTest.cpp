// tachodump on several files and folders at once, run as a real process.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "CardSynth.h"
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

}  // namespace
}  // namespace tachodump
