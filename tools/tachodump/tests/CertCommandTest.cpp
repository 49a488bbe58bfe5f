#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "TestRegistry.h"
#include "ToolRun.h"

namespace tachodump {
namespace {

using tachosynth::Equipment;
using tachosynth::LastLine;
using tachosynth::RunTool;
using tachosynth::ScopedTestRegistry;
using tachosynth::TestPki;
using VYTachoData::Bytes;

const std::filesystem::path kExample = CORVANE_KEYS_DIR "/member-state-cert-example.bin";

class TachodumpCert : public testing::Test {
protected:
    ScopedTestRegistry registry_;  // its folder also holds the test files

    std::string Write(const std::string& name, const Bytes& bytes) {
        const auto file = registry_.Path().parent_path() / name;
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<std::streamsize>(bytes.size()));
        return file.string();
    }
    static Bytes Example() {
        std::ifstream in(kExample, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(TachodumpCert, ExplainsEachCertificate) {
    const TestPki pki = TestPki::Builtin();
    Bytes flipped = Example();
    flipped[40] ^= 0x01;
    const struct {
        const char* what;
        std::string file;
        int exitCode;
        const char* root;
        const char* holder;
    } cases[] = {
        {"european", kExample.string(), 0, "root: european", "holder reference: 1246494E28FFFF01"},
        {"test", Write("ms.crt", pki.MemberStateCertificate()), 0, "root: test", "holder reference: 0D44202001FFFF01"},
        {"under the member state", Write("vu.crt", pki.EquipmentCertificate(Equipment::Vu)), 1, "root: none",
         "holder reference: unknown"},
        {"altered", Write("flipped.crt", flipped), 1, "root: none", "holder reference: unknown"},
    };
    for (const auto& c : cases) {
        auto result = RunTool(TACHODUMP_EXE, {"cert", c.file});
        EXPECT_EQ(result.exitCode, c.exitCode) << c.what << "\n" << result.out << result.err;
        EXPECT_NE(result.out.find(std::string(c.root) + "\n"), std::string::npos) << c.what << "\n" << result.out;
        EXPECT_EQ(LastLine(result.out), c.holder) << c.what;
    }
}

TEST_F(TachodumpCert, NamesTheFailingCheck) {
    Bytes altered = Example();
    altered[150] ^= 0x01;  // Cn': the recovered block is fine, the hash is not
    auto result = RunTool(TACHODUMP_EXE, {"cert", Write("cn.crt", altered)});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.out.find("recovery header 6A: ok"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("hash: failed"), std::string::npos) << result.out;
}

TEST_F(TachodumpCert, UnreadableInputIsExitCode2) {
    Bytes longer = Example(), shorter = Example();
    longer.push_back(0);
    shorter.pop_back();
    const std::vector<std::vector<std::string>> cases = {
        {"cert", (registry_.Path().parent_path() / "missing.crt").string()},
        {"cert", Write("short.crt", shorter)},
        {"cert", Write("long.crt", longer)},
        {"cert", Write("empty.crt", {})},
        {"cert", registry_.Path().parent_path().string()},
        {"cert"},
        {},
    };
    for (const auto& args : cases) {
        auto result = RunTool(TACHODUMP_EXE, args);
        EXPECT_EQ(result.exitCode, 2) << testing::PrintToString(args) << result.out;
        EXPECT_FALSE(result.err.empty()) << testing::PrintToString(args);
    }
}

}  // namespace
}  // namespace tachodump
