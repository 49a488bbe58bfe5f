// Every installed program prints its usage on standard output for --help and
// its version for --version, exits 0 for both, and has a man page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "ToolRun.h"

namespace {

std::vector<std::string> Programs() {
    std::vector<std::string> out;
    const std::string table = CORVANE_PROGRAMS;
    for (std::size_t begin = 0, end; (end = table.find('|', begin)) != std::string::npos; begin = end + 1)
        out.push_back(table.substr(begin, end - begin));
    return out;
}

std::string Lower(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

class ProgramOptionsTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ProgramOptionsTest, HelpPrintsUsageOnStandardOutput) {
    const auto r = tachosynth::RunTool(GetParam(), {"--help"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(Lower(r.out).find("usage"), std::string::npos) << r.out;
}

TEST_P(ProgramOptionsTest, VersionPrintsNameAndProjectVersion) {
    const auto r = tachosynth::RunTool(GetParam(), {"--version"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find(CORVANE_VERSION), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(std::filesystem::path(GetParam()).filename().string()), std::string::npos) << r.out;
}

TEST_P(ProgramOptionsTest, HasManPage) {
    const auto name = std::filesystem::path(GetParam()).filename().string();
    const auto page = std::filesystem::path(CORVANE_MAN_DIR) / (name + ".1");
    EXPECT_TRUE(std::filesystem::is_regular_file(page)) << page;
}

INSTANTIATE_TEST_SUITE_P(Tools, ProgramOptionsTest, ::testing::ValuesIn(Programs()), [](const auto& info) {
    std::string name = std::filesystem::path(info.param).filename().string();
    std::ranges::replace(name, '-', '_');
    return name;
});

}  // namespace
