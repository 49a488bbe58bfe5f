#include <gtest/gtest.h>

#include "TestPki.h"
#include "ToolRun.h"

namespace tachosynth {
namespace {

struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tachosynth-cli-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

TEST(TachosynthCommand, PkiWritesTheBuiltinPkiAndPrintsTheRoot) {
    TempDir dir;
    auto result = RunTool(TACHOSYNTH_EXE, {"pki", "-o", (dir.path / "out").string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(LastLine(result.out), TestPki::Builtin().RootKeyRecordHex());
    EXPECT_EQ(std::filesystem::file_size(dir.path / "out" / "vu.crt"), 194u);
    EXPECT_EQ(std::filesystem::file_size(dir.path / "out" / "root.bin"), 144u);
}

TEST(TachosynthCommand, FreshKeysCanBeReusedWithKeys) {
    TempDir dir;
    auto made = RunTool(TACHOSYNTH_EXE, {"keys", "-o", (dir.path / "keys").string()});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    auto reused = RunTool(TACHOSYNTH_EXE, {"pki", "-o", (dir.path / "pki").string(), "--keys", (dir.path / "keys").string()});
    ASSERT_EQ(reused.exitCode, 0) << reused.err;
    EXPECT_EQ(LastLine(reused.out), LastLine(made.out));
    EXPECT_NE(LastLine(made.out), TestPki::Builtin().RootKeyRecordHex());
}

TEST(TachosynthCommand, BadUseIsExitCode2AndFailureExitCode1) {
    TempDir dir;
    const struct {
        std::vector<std::string> args;
        int exitCode;
    } cases[] = {
        {{}, 2},
        {{"nonsense"}, 2},
        {{"pki"}, 2},
        {{"pki", "-o"}, 2},
        {{"pki", "-o", dir.path.string(), "extra"}, 2},
        {{"pki", "-o", dir.path.string(), "--keys", (dir.path / "missing").string()}, 1},
    };
    for (const auto& c : cases) {
        auto result = RunTool(TACHOSYNTH_EXE, c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << testing::PrintToString(c.args);
        EXPECT_FALSE(result.err.empty());
    }
}

}  // namespace
}  // namespace tachosynth
