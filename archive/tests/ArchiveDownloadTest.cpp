// A download from the simulated VU lands in the archive; an archive that
// cannot take it is reported and the download's files stay.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "SimulatorProcess.h"
#include "TestRegistry.h"
#include "db/OpenDatabase.h"
#include "platform/process/Process.h"

namespace {

namespace fs = std::filesystem;

class ArchiveDownload : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("archive-download-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "out");
        ::setenv("CORVANE_CLOCK_SPEEDUP", "10", 1);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // corvane-download --archive=db from a fresh simulated first-generation VU; its exit code.
    int Download(const std::string& db) {
        vusim::testing::SimulatorProcess vu(dir_ / "sim.out", {"--gen", "1", "--days", "3", "--no-card"});
        corvane::platform::ProcessOptions o;
        o.stdoutFile = dir_ / "download.out";
        o.stderrFile = dir_ / "download.err";
        o.timeout = std::chrono::minutes(3);
        const auto result = corvane::platform::RunProcess(
            {CORVANE_DOWNLOAD_PROGRAM, "--port", vu.Path(), "--out", (dir_ / "out").string(), "--flags", "1F", "--archive=" + db}, o);
        return result.outcome == corvane::platform::ProcessResult::Outcome::Exited ? result.exitCode : -1;
    }
    std::string Errors() const {
        std::ifstream in(dir_ / "download.err");
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::vector<fs::path> DownloadFiles() const {
        std::vector<fs::path> files;
        for (const auto& e : fs::recursive_directory_iterator(dir_ / "out"))
            if (e.path().extension() == ".ddd") files.push_back(e.path());
        return files;
    }

    fs::path dir_;
    tachosynth::ScopedTestRegistry registry_;
};

TEST_F(ArchiveDownload, TheDownloadLandsInTheArchive) {
    const std::string db = (dir_ / "archive.db").string();
    ASSERT_EQ(Download(db), 0) << Errors();
    EXPECT_NE(Errors().find("Archived 1 new file(s)"), std::string::npos) << Errors();
    ASSERT_EQ(DownloadFiles().size(), 1u);
    auto archive = corvane::archive::OpenDatabase({false, db});
    const auto rows = archive->Query("SELECT kind, source FROM download");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Text(0), "vu");
    EXPECT_NE(rows[0].Text(1).find(DownloadFiles()[0].filename().string()), std::string::npos);
}

TEST_F(ArchiveDownload, AnArchiveThatCannotBeWrittenIsReportedAndTheFilesStay) {
    const fs::path db = dir_ / "damaged.db";
    std::ofstream(db) << std::string(4096, 'x');
    EXPECT_EQ(Download(db.string()), 7);
    EXPECT_NE(Errors().find("could not be archived"), std::string::npos) << Errors();
    EXPECT_NE(Errors().find("damaged"), std::string::npos) << Errors();
    EXPECT_EQ(DownloadFiles().size(), 1u);
}

}  // namespace
