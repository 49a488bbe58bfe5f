#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <variant>

#include "TestPki.h"
#include "TestPkiEcc.h"
#include "TestRegistry.h"
#include "ToolRun.h"
#include "crypt/Gen2Chain.h"
#include "crypt/Gen2Roots.h"
#include "crypt/modCrypt.h"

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

Bytes ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

TEST(TachosynthCommand, PkiWritesTheEccPkiThatVerifiesUnderItsPrintedRoot) {
    TempDir dir;
    auto result = RunTool(TACHOSYNTH_EXE, {"pki", "-o", (dir.path / "out").string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string prefix = "\nTestRootCertificate=";
    const auto at = result.out.find(prefix);
    ASSERT_NE(at, std::string::npos) << result.out;
    const auto begin = at + prefix.size();
    const std::string rootHex = result.out.substr(begin, result.out.find('\n', begin) - begin);

    // Certificates made by another process verify under the root it printed.
    ScopedTestRegistry registry;
    auto store = registry.Store();
    store.SetString(VYTachoData::modCrypt::kSettingsKey, VYTachoData::kTestRootCertificateSetting, rootHex);
    const auto out = dir.path / "out";
    for (const char* stem :
         {"gen2-vu", "gen2-card-driver", "gen2-card-workshop", "gen2-card-control", "gen2-card-company"}) {
        SCOPED_TRACE(stem);
        const char* state = std::string_view(stem) == "gen2-vu" ? "gen2-msca-vu.crt" : "gen2-msca-card.crt";
        const auto chain =
            VYTachoData::VerifyGen2Chain(ReadFile(out / state), ReadFile(out / (std::string(stem) + ".crt")));
        EXPECT_TRUE(chain.valid) << chain.failed << ": " << chain.reason;
        EXPECT_EQ(chain.root, VYTachoData::Gen2Root::Test);
        EXPECT_TRUE(std::filesystem::exists(out / (std::string(stem) + ".pem")));
    }
}

TEST(TachosynthCommand, FreshKeysCanBeReusedWithKeys) {
    TempDir dir;
    auto made = RunTool(TACHOSYNTH_EXE, {"keys", "-o", (dir.path / "keys").string()});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    auto reused =
        RunTool(TACHOSYNTH_EXE, {"pki", "-o", (dir.path / "pki").string(), "--keys", (dir.path / "keys").string()});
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

// --install sets both test roots in the user's settings file and says so.
TEST(TachosynthCommand, PkiInstallSetsBothTestRoots) {
    TempDir dir;
    ScopedTestRegistry registry;  // the user's settings file of the child process
    auto store = registry.Store();
    using VYTachoData::modCrypt::kSettingsKey;
    store.DeleteValue(kSettingsKey, VYTachoData::modCrypt::kTestRootKeySetting);
    store.DeleteValue(kSettingsKey, VYTachoData::kTestRootCertificateSetting);

    const auto result = RunTool(TACHOSYNTH_EXE, {"pki", "-o", (dir.path / "out").string(), "--install"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("installed TestRootKey and TestRootCertificate in " + registry.Path().string()),
              std::string::npos)
        << result.out;
    EXPECT_EQ(LastLine(result.out), TestPki::Builtin().RootKeyRecordHex());
    const auto key = store.Get(kSettingsKey, VYTachoData::modCrypt::kTestRootKeySetting);
    const auto certificate = store.Get(kSettingsKey, VYTachoData::kTestRootCertificateSetting);
    ASSERT_TRUE(key && certificate);
    EXPECT_EQ(std::get<std::string>(*key), TestPki::Builtin().RootKeyRecordHex());
    EXPECT_EQ(std::get<std::string>(*certificate), EccTestPki::Builtin().RootCertificateHex());
}

// vu --gen 2 takes --pki DIR as card --gen 2 does, and signs with its keys.
TEST(TachosynthCommand, SecondGenerationVuTakesThePkiFolder) {
    TempDir dir;
    ASSERT_EQ(RunTool(TACHOSYNTH_EXE, {"pki", "-o", (dir.path / "pki").string()}).exitCode, 0);
    for (const char* kind : {"vu", "card"}) {
        const auto file = dir.path / kind;
        const auto result =
            RunTool(TACHOSYNTH_EXE, {kind, "--gen", "2", "--pki", (dir.path / "pki").string(), "-o", file.string()});
        EXPECT_EQ(result.exitCode, 0) << kind << result.err;
        EXPECT_GT(std::filesystem::file_size(file), 1000u);
    }
    std::filesystem::remove(dir.path / "pki" / "gen2-vu.pem");
    const auto missing = RunTool(TACHOSYNTH_EXE, {"vu", "--gen", "2", "--pki", (dir.path / "pki").string(), "-o",
                                                  (dir.path / "x").string()});
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_NE(missing.err.find("gen2-vu.pem"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace tachosynth
