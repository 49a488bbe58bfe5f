#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "TestRegistry.h"
#include "ToolRun.h"
#include "VuSynth.h"
#include "container/Container.h"
#include "values/TachoError.h"

namespace {

using namespace tachosynth;
namespace fs = std::filesystem;

class Tachoconvert : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tachoconvert-test-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        VuSynthOptions o;
        o.days = 2;
        o.manufacturerBlocks = false;
        vu_ = VuSynth(TestPki::Builtin(), o);
        Write(dir_ / "in.ddd", vu_->Download(true));
    }
    void TearDown() override { fs::remove_all(dir_); }

    static void Write(const fs::path& p, const Bytes& data) {
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    }
    static Bytes Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    ToolResult Run(std::vector<std::string> args) { return RunTool(TACHOCONVERT_EXE, args); }

    ScopedTestRegistry registry_;
    fs::path dir_;
    std::optional<VuSynth> vu_;
};

TEST_F(Tachoconvert, PlainDownloadWithoutContainer) {
    const auto r = Run({(dir_ / "in.ddd").string(), (dir_ / "out.ddd").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Read(dir_ / "out.ddd").size(), vu_->Download(false).size());
}

TEST_F(Tachoconvert, EncryptedContainerCarriesTheOptionsAndNeverShowsThePassword) {
    const std::string secret = "Sesam-oeffne-dich";
    const auto r = Run({(dir_ / "in.ddd").string(), (dir_ / "out.dlc").string(), "--container", "--encrypt",
                        "--security-level", "2", "--password", secret, "--tanic", "TN-1"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.find(secret), std::string::npos);
    EXPECT_EQ(r.err.find(secret), std::string::npos);
    const Bytes out = Read(dir_ / "out.dlc");
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 8), (Bytes{0, 0, 0, 4, 0x76, 0, 0, 1}));
    VYTachoData::Container c;
    c.setFile(out);
    EXPECT_EQ(c.VYInfo()->SecurityLevel(), 2);
    EXPECT_EQ(c.VYInfo()->CompanyPassword()->ToString(), secret);
    EXPECT_EQ(c.VYInfo()->TaNICID()->ToString(), "TN-1");
    EXPECT_EQ(c.Vu()->Activities()->Count(), 2);
}

TEST_F(Tachoconvert, ExitCodes) {
    Write(dir_ / "bad.ddd", Bytes{0x76, 0x11, 0x00, 0x00});
    const std::string in = (dir_ / "in.ddd").string(), out = (dir_ / "o").string();
    struct Case {
        std::vector<std::string> args;
        int exit;
    };
    const Case cases[] = {
        {{in}, 2},
        {{in, out, "--frobnicate"}, 2},
        {{in, out, "--encrypt"}, 2},
        {{in, out, "--security-level", "x"}, 2},
        {{(dir_ / "missing").string(), out}, 1},
        {{(dir_ / "bad.ddd").string(), out}, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(Run(c.args).exitCode, c.exit) << c.args.back();
}

}  // namespace
