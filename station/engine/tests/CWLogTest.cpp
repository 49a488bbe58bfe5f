/*
 * Tests CWLog inside a fresh temporary folder per test, with CORVANE_REGISTRY set to a settings
 * file in that folder before each test. They cover the stamp layout, the line layout, the one
 * folder level Append creates, paths it refuses, and rereading the setting for every line.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "log/CWLog.h"
#include "platform/registry/RegistryStore.h"

namespace corvane::engine {
namespace {

namespace fs = std::filesystem;

class CWLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep the folders of parallel runs and of different
        // tests apart; remove_all clears leftovers first.
        dir_ = fs::temp_directory_path() / ("cwlog-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        ::setenv("CORVANE_REGISTRY", (dir_ / "registry.reg").c_str(), 1);
    }
    void TearDown() override { fs::remove_all(dir_); }

    void SetLogFile(const std::string& path) {
        platform::RegistryStore::Default().SetString(CWLog::kKey, "LogFile", path);
    }
    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir_;
};

TEST_F(CWLogTest, WritesStampedLineFollowedByAnEmptyLine) {
    const auto file = dir_ / "log.txt";
    SetLogFile(file.string());
    ASSERT_TRUE(CWLog().Append("hello\r\n"));
    const std::string text = Read(file);
    // A 26-byte stamp, 7 bytes of "hello\r\n" and the "\r\n" Append adds make 35; byte 24 is the
    // stamp's closing bracket.
    ASSERT_EQ(text.size(), 26u + 7u + 2u);
    EXPECT_EQ(text.front(), '[');
    EXPECT_EQ(text.substr(24), "] hello\r\n\r\n");
}

// TZ=UTC makes localtime_r give the UTC fields the expected text holds.
TEST_F(CWLogTest, StampUsesLocalTimeWithMilliseconds) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // 2024-03-05 14:07:09.042 UTC
    const auto when = std::chrono::system_clock::time_point(std::chrono::milliseconds(1709647629042LL));
    EXPECT_EQ(CWLog::Stamp(when), "[2024.03.05_14.07.09.042] ");
}

TEST_F(CWLogTest, NameWithoutFolderWritesNothing) {
    // A path without '/' fails Append's folder check.
    SetLogFile("log.txt");
    EXPECT_FALSE(CWLog().Append("x\r\n"));
}

TEST_F(CWLogTest, MissingLastFolderLevelIsCreated) {
    const auto file = dir_ / "new" / "log.txt";
    SetLogFile(file.string());
    EXPECT_TRUE(CWLog().Append("x\r\n"));
    EXPECT_TRUE(fs::exists(file));
}

TEST_F(CWLogTest, DeeperMissingFolderWritesNothing) {
    // Append creates only the last folder level, so with two levels missing the open fails.
    SetLogFile((dir_ / "a" / "b" / "log.txt").string());
    EXPECT_FALSE(CWLog().Append("x\r\n"));
}

// No LogFile has been set in this test's settings, so the path is empty.
TEST_F(CWLogTest, NoSettingWritesNothing) { EXPECT_FALSE(CWLog().Append("x\r\n")); }

// Each Append reads the setting anew, so the two lines land in different files.
TEST_F(CWLogTest, ChangedSettingTakesEffectWithTheNextLine) {
    SetLogFile((dir_ / "one.txt").string());
    CWLog().Append("1\r\n");
    SetLogFile((dir_ / "two.txt").string());
    CWLog().Append("2\r\n");
    EXPECT_NE(Read(dir_ / "one.txt").find("] 1"), std::string::npos);
    EXPECT_NE(Read(dir_ / "two.txt").find("] 2"), std::string::npos);
}

}  // namespace
}  // namespace corvane::engine
