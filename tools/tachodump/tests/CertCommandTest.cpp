/*
 * Runs the tachodump executable's cert subcommand on certificate files and checks the exit code, a
 * root line and the last output line. Write puts each file beside the registry file. Example reads
 * a stored member state certificate that several tests alter one bit at a time. The cases cover
 * the European and test roots, explicit issuers of both generations, and altered bytes. They also
 * cover unreadable or malformed input, which must exit with 2 and write to the error stream.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "TestPkiEcc.h"
#include "TestRegistry.h"
#include "ToolRun.h"

namespace tachodump {
namespace {

using tachosynth::EccParty;
using tachosynth::EccTestPki;
using tachosynth::Equipment;
using tachosynth::LastLine;
using tachosynth::RunTool;
using tachosynth::ScopedTestRegistry;
using tachosynth::TestPki;
using VYTachoData::Bytes;

// A stored member state certificate that verifies under the European root, as the "european" case
// expects.
const std::filesystem::path kExample = CORVANE_KEYS_DIR "/member-state-cert-example.bin";

class TachodumpCert : public testing::Test {
protected:
    ScopedTestRegistry registry_;  // its folder also holds the test files

    // Returns the path as a string so it can go straight into RunTool's arguments; writing the
    // same name twice overwrites the earlier file.
    std::string Write(const std::string& name, const Bytes& bytes) {
        const auto file = registry_.Path().parent_path() / name;
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<std::streamsize>(bytes.size()));
        return file.string();
    }
    // Reads the whole file through a stream iterator, with no check of its size.
    static Bytes Example() {
        std::ifstream in(kExample, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(TachodumpCert, ExplainsEachCertificate) {
    const TestPki pki = TestPki::Builtin();
    Bytes flipped = Example();
    // One flipped bit at offset 40 leaves the file readable but unverified, so the expected result
    // is exit 1, root none and holder unknown.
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
    // The root text must appear as a whole line, so it is searched for with its newline. The
    // holder reference must be the very last line of the output.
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
    // The output names each check with its result, so the test can tell that the recovery passed
    // and only the hash failed.
    EXPECT_NE(result.out.find("recovery header 6A: ok"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("hash: failed"), std::string::npos) << result.out;
}

TEST_F(TachodumpCert, UnreadableInputIsExitCode2) {
    // One byte too many and one too few: a certificate of the wrong length counts as unreadable
    // (2), not as unverified (1).
    Bytes longer = Example(), shorter = Example();
    longer.push_back(0);
    shorter.pop_back();
    // A missing file, both wrong lengths, an empty file, a folder, "cert" with no file and no
    // arguments at all must each exit 2 with text on the error stream.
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

// Reads a file from the keys folder; these files are only read, never altered in place.
Bytes ReadKeyFile(const std::string& name) {
    std::ifstream in(CORVANE_KEYS_DIR "/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

TEST_F(TachodumpCert, ChecksAgainstAnIssuer) {
    const TestPki pki = TestPki::Builtin();
    const auto& ecc = EccTestPki::Builtin();
    const std::string gen1State = Write("ms.crt", pki.MemberStateCertificate());
    const std::string gen1Vu = Write("vu.crt", pki.EquipmentCertificate(Equipment::Vu));
    const std::string vuState = Write("msca-vu.crt", ecc.MemberStateCertificate(Equipment::Vu));
    const std::string cardState = Write("msca-card.crt", ecc.MemberStateCertificate(Equipment::DriverCard));
    const std::string vu = Write("gen2-vu.crt", ecc.EquipmentCertificate(Equipment::Vu));
    const std::string driver = Write("gen2-driver.crt", ecc.EquipmentCertificate(Equipment::DriverCard));
    // A VU key certified with a driver card's key: well signed, but by no authority.
    const std::string forged = Write(
        "forged.crt", ecc.Certify({EccParty::Vu, {0x00, 0x00, 0x10, 0x09, 0x01, 0x24, 0x06, 0x10}, 0x06,
                                   EccParty::DriverCard, {0x00, 0x00, 0x20, 0x01, 0x01, 0x24, 0x01, 0x10}}));
    // The gen2 cases show the holder reference even when unverified, while the unverified gen1
    // case shows unknown. An issuer that does not certify the subject gives root none.
    const struct {
        const char* what;
        std::vector<std::string> args;
        int exitCode;
        const char* root;
        const char* holder;
    } cases[] = {
        {"gen1 VU under its member state", {"cert", gen1Vu, gen1State}, 0, "root: test",
         "holder reference: 0000100101240610"},
        {"gen1 member state under itself", {"cert", gen1State, gen1State}, 1, "root: none",
         "holder reference: unknown"},
        {"gen2 VU under its member state", {"cert", vu, vuState}, 0, "root: test",
         "holder reference: 0000100101240610"},
        {"gen2 driver card under its member state", {"cert", driver, cardState}, 0, "root: test",
         "holder reference: 0000200101240110"},
        {"gen2 VU under a driver card", {"cert", forged, driver}, 1, "issuer role: failed, a driver card certifies no keys",
         "holder reference: 0000100901240610"},
        {"gen2 VU under the card side", {"cert", vu, cardState}, 1, "root: none",
         "holder reference: 0000100101240610"},
        {"gen2 VU without issuer", {"cert", vu}, 1, "root: none", "holder reference: 0000100101240610"},
        {"gen2 test member state", {"cert", vuState}, 0, "root: test", "holder reference: 0D44202011FFFF01"},
        {"gen2 test root", {"cert", Write("root.crt", ecc.Certificate(EccParty::Root))}, 0, "root: test",
         "holder reference: FD54535402FFFF01"},
    };
    for (const auto& c : cases) {
        auto result = RunTool(TACHODUMP_EXE, c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.what << "\n" << result.out << result.err;
        EXPECT_NE(result.out.find(std::string(c.root) + "\n"), std::string::npos) << c.what << "\n" << result.out;
        EXPECT_EQ(LastLine(result.out), c.holder) << c.what;
    }
    // Generations do not mix.
    EXPECT_EQ(RunTool(TACHODUMP_EXE, {"cert", vu, gen1State}).exitCode, 2);
    EXPECT_EQ(RunTool(TACHODUMP_EXE, {"cert", gen1Vu, vuState}).exitCode, 2);
}

// Two real member state certificates on different curves must verify under the European root. Then
// the bytes at 4, 23, 42 up to 118 (every 19th byte below 137) are flipped one at a time, and no
// altered copy may still reach that root.
TEST_F(TachodumpCert, RealGen2MemberStatesVerifyUnderTheEuropeanRoot) {
    for (const char* name : {"gen2-msca-fi-p256.bin", "gen2-msca-de-brainpool256.bin"}) {
        SCOPED_TRACE(name);
        const Bytes msca = ReadKeyFile(name);
        auto result = RunTool(TACHODUMP_EXE, {"cert", Write("msca.crt", msca)});
        EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
        EXPECT_NE(result.out.find("holder authorisation: FF534D5244540E (member state)\n"), std::string::npos);
        EXPECT_NE(result.out.find("root: european\n"), std::string::npos) << result.out;
        // A sample of the signed part (the library tests change every byte): each changed byte fails,
        // as an unusable certificate (2) where it breaks the structure, else as unverified (1).
        for (std::size_t at = 4; at < 137; at += 19) {
            Bytes changed = msca;
            changed[at] ^= 0x01;
            // Every pass writes to the same name changed.crt, so each altered copy replaces the
            // one before.
            auto bad = RunTool(TACHODUMP_EXE, {"cert", Write("changed.crt", changed)});
            EXPECT_NE(bad.exitCode, 0) << "byte " << at << "\n" << bad.out;
            EXPECT_EQ(bad.out.find("root: european"), std::string::npos) << "byte " << at;
        }
    }
}

TEST_F(TachodumpCert, MalformedGen2IsExitCode2) {
    // Dropping the last byte makes the outer certificate tag state 200 bytes while 199 remain, and
    // the error message must say exactly that.
    Bytes cut = EccTestPki::Builtin().EquipmentCertificate(Equipment::Vu);
    cut.resize(cut.size() - 1);
    auto result = RunTool(TACHODUMP_EXE, {"cert", Write("cut.crt", cut)});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("certificate (tag 7F21) states 200 bytes, 199 remain"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace tachodump
