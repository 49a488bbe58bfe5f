// corvane-download against the vu-simulator program: both real processes
// on a pseudo-terminal, on a clock ten times faster than the wall.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "SimulatorProcess.h"
#include "CardSynth.h"
#include "TestRegistry.h"
#include "card/Card.h"
#include "container/Container.h"
#include "platform/process/Process.h"
#include "vu/Vu.h"
#include "vu2/VuValidation.h"

namespace {

namespace fs = std::filesystem;

struct DownloadRun {
    int exitCode = -1;
    std::vector<fs::path> files;
};

class CorvaneDownload : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("corvane-download-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        ::setenv("CORVANE_CLOCK_SPEEDUP", "10", 1);
    }
    void TearDown() override { fs::remove_all(dir_); }

    DownloadRun Download(const std::string& port, std::vector<std::string> options) {
        std::vector<std::string> argv{CORVANE_DOWNLOAD_PROGRAM, "-v", "--port", port, "--out", (dir_ / "out").string()};
        argv.insert(argv.end(), options.begin(), options.end());
        corvane::platform::ProcessOptions o;
        o.stdoutFile = dir_ / "download.out";
        o.stderrFile = dir_ / "download.err";
        o.timeout = std::chrono::minutes(3);
        const auto result = corvane::platform::RunProcess(argv, o);
        DownloadRun run{result.exitCode, {}};
        std::ifstream out(o.stdoutFile);
        for (std::string line; std::getline(out, line);) run.files.emplace_back(line);
        return run;
    }
    // The end of the engine's log, for failure messages.
    std::string LogTail() const {
        std::ifstream in(dir_ / "download.err");
        std::string text((std::istreambuf_iterator<char>(in)), {});
        return text.size() > 3000 ? text.substr(text.size() - 3000) : text;
    }
    static VYTachoData::Bytes Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static std::vector<fs::path> WithExtension(const DownloadRun& run, const std::string& ext) {
        std::vector<fs::path> out;
        for (const auto& f : run.files)
            if (f.extension() == ext) out.push_back(f);
        return out;
    }

    fs::path dir_;
    tachosynth::ScopedTestRegistry registry_;
};

TEST_F(CorvaneDownload, FirstGenerationWithCardGivesSignedFilesAndContainers) {
    // A card with small buffers: the card comes at 9600 baud.
    tachosynth::CardSynthOptions small;
    small.activityStructureLength = 2000;
    small.vehicleRecords = 10;
    small.placeRecords = 10;
    const auto cardFile = dir_ / "card.ddd";
    {
        const auto card = tachosynth::CardSynth(tachosynth::TestPki::Builtin(), small).File();
        std::ofstream(cardFile, std::ios::binary).write(reinterpret_cast<const char*>(card.data()),
                                                        static_cast<std::streamsize>(card.size()));
    }
    vusim::testing::SimulatorProcess vu(dir_ / "sim.out",
                                        {"--gen", "1", "--days", "7", "--card-file", cardFile.string()});
    const DownloadRun run = Download(vu.Path(), {"--flags", "3F", "--days", "complete", "--baud", "115200"});
    ASSERT_EQ(run.exitCode, 0) << LogTail();
    const auto ddd = WithExtension(run, ".ddd");
    const auto dlc = WithExtension(run, ".dlc");
    ASSERT_EQ(ddd.size(), 2u);
    ASSERT_EQ(dlc.size(), 2u);

    // The card came first; its name carries the holder.
    EXPECT_EQ(ddd[0].filename().string().rfind("C_", 0), 0u) << ddd[0];
    EXPECT_EQ(ddd[0].parent_path().filename(), "EU");
    VYTachoData::Card card;
    card.setValue(Read(ddd[0]));
    ASSERT_TRUE(card.DriverCard());
    EXPECT_EQ(card.CertificateType(), 1);

    EXPECT_EQ(ddd[1].filename().string().rfind("M_", 0), 0u) << ddd[1];
    VYTachoData::Vu vuData;
    vuData.setValue(Read(ddd[1]));
    ASSERT_TRUE(vuData.Overview());
    EXPECT_TRUE(vuData.Overview()->Validation());
    EXPECT_TRUE(vuData.EventsAndFaults()->Validation());
    EXPECT_TRUE(vuData.TechnicalData()->Validation());
    EXPECT_TRUE(vuData.DetailedSpeed()->Validation());
    ASSERT_TRUE(vuData.Activities());
    EXPECT_EQ(vuData.Activities()->Count(), 7);
    for (const auto& day : *vuData.Activities()) EXPECT_TRUE(day->Validation());

    VYTachoData::Container container;
    container.setFile(Read(dlc[1]));
    ASSERT_TRUE(container.Vu());
    EXPECT_EQ(container.Vu()->Activities()->Count(), 7);
    for (const auto& f : run.files) EXPECT_TRUE(fs::exists(f)) << f;
    // Nothing raw is left over.
    for (const auto& entry : fs::directory_iterator(dir_ / "out"))
        EXPECT_TRUE(entry.is_directory() || entry.path().extension() == ".dlc") << entry.path();
}

// Generation 2 and 3: the .ddd is the standard download file, the TREPs
// joined as the VU sent them, every block signed under the test root.
TEST_F(CorvaneDownload, LaterGenerationsGiveTheStandardDownloadFile) {
    for (const std::string gen : {"2", "3"}) {
        vusim::testing::SimulatorProcess vu(dir_ / ("sim" + gen + ".out"), {"--gen", gen, "--days", "3", "--no-card"});
        const DownloadRun run = Download(vu.Path(), {"--flags", "1F", "--out", (dir_ / ("out" + gen)).string()});
        ASSERT_EQ(run.exitCode, 0) << LogTail();
        const auto ddd = WithExtension(run, ".ddd");
        const auto dlc = WithExtension(run, ".dlc");
        ASSERT_EQ(ddd.size(), 1u);
        ASSERT_EQ(dlc.size(), 1u);
        const auto download = Read(ddd[0]);
        ASSERT_GE(download.size(), 2u);
        EXPECT_EQ(download[0], 0x76);
        EXPECT_EQ(download[1], gen == "2" ? 0x21 : 0x31);
        const auto decoded = VYTachoData::Gen2::VuDownload::Decode(std::make_shared<const VYTachoData::Bytes>(download));
        EXPECT_EQ(decoded.Blocks().size(), 4u + 3u) << "overview, three days, events, speed, technical data";
        for (const auto& line : VYTachoData::Gen2::Validate(decoded)) {
            EXPECT_TRUE(line.result.valid) << line.block << ": " << line.result.failed;
            EXPECT_EQ(VYTachoData::RootName(line.result.root), "test");
        }
        EXPECT_GT(Read(dlc[0]).size(), download.size());
    }
}

TEST_F(CorvaneDownload, FailedTrepKeepsWhatWasFetched) {
    vusim::testing::SimulatorProcess vu(dir_ / "sim.out",
                                        {"--gen", "1", "--days", "2", "--no-card", "--wrong-checksum", "3"});
    const DownloadRun run = Download(vu.Path(), {"--flags", "1F", "--baud", "9600"});
    EXPECT_EQ(run.exitCode, 1) << LogTail();
    const auto ddd = WithExtension(run, ".ddd");
    ASSERT_EQ(ddd.size(), 1u) << LogTail();
    VYTachoData::Vu vuData;
    vuData.setValue(Read(ddd[0]));
    EXPECT_TRUE(vuData.Overview());
    EXPECT_TRUE(vuData.DetailedSpeed());
    EXPECT_FALSE(vuData.EventsAndFaults());
}

TEST_F(CorvaneDownload, PortThatDoesNotExistFetchesNothing) {
    const DownloadRun run = Download((dir_ / "no-such-port").string(), {"--baud", "9600"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.files.empty());
}

}  // namespace
