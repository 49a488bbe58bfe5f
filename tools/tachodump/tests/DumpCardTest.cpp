/*
 * Dumps a synthetic control card with the tachodump executable, bare or wrapped in a container,
 * and checks text, JSON and exit codes. SetUp builds the card again for each test in a fresh
 * temporary folder. Dump writes any bytes to the file "in" and passes that path as the last
 * argument. A further test rewrites the card's entries into a non-EU national layout.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "CardSynth.h"
#include "TestRegistry.h"
#include "ToolRun.h"
#include "container/ContainerLayers.h"
#include "crypt/modCrypt.h"

namespace {

using namespace tachosynth;
namespace fs = std::filesystem;

class DumpCard : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tachodump-card-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        CardSynthOptions o;
        o.kind = CardKind::Control;
        card_ = CardSynth(TestPki::Builtin(), o).File();
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Options come before the path; each call overwrites the previous input file.
    ToolResult Dump(const Bytes& data, std::vector<std::string> options = {}) {
        const fs::path file = dir_ / "in";
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        options.push_back(file.string());
        return RunTool(TACHODUMP_EXE, options);
    }
    // A container with an information record whose company password is "geheim".
    Bytes Container(bool encrypted) const {
        Bytes plain{0x00, 0x01, 0x05, 0x00, 'g', 'e', 'h', 'e', 'i', 'm'};
        // Pads the plaintext with zeros to 3 + 36 + 4 = 43 bytes before encrypting it.
        plain.resize(3 + 36 + 4, 0);
        Bytes record = VYTachoData::modCrypt::AESEncrypt(plain, VYTachoData::modCrypt::GetKey(3), VYTachoData::modCrypt::GetKey(4));
        // The last 16 bytes of the AES output are cut off before the record goes into the
        // information layer.
        record.resize(record.size() - 16);
        Bytes c = VYTachoData::InformationLayer(record);
        c.insert(c.end(), card_.begin(), card_.end());
        // The card follows the information layer directly; when encrypted is set, the whole result
        // is wrapped once more.
        return encrypted ? VYTachoData::EncryptionLayer(c) : c;
    }

    ScopedTestRegistry registry_;
    fs::path dir_;
    Bytes card_;
};

TEST_F(DumpCard, CardFileTreeAndSummary) {
    const auto r = Dump(card_);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("ControlCard:"), std::string::npos);
    EXPECT_NE(r.out.find("  ControlCardControlActivityData: valid test"), std::string::npos);
}

TEST_F(DumpCard, ContainerAsJsonHidesThePassword) {
    const auto r = Dump(Container(true), {"--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto doc = nlohmann::json::parse(r.out);
    EXPECT_EQ(doc["VYInfo"]["Version"], 1);
    EXPECT_EQ(doc["VYInfo"]["CompanyPassword"], "(set)");
    EXPECT_EQ(r.out.find("geheim"), std::string::npos);
    EXPECT_EQ(doc["Card"]["CardType"]["Value"], 3);
    EXPECT_EQ(doc["Validation"].size(), 3u);
}

TEST_F(DumpCard, ExitCodes) {
    Bytes flipped = card_;
    flipped[flipped.size() - 10] ^= 1;  // inside the last signature
    EXPECT_EQ(Dump(flipped).exitCode, 1);
    // The first 300 bytes end mid-file. The result must be exit 2, an error naming a byte offset
    // on the error stream, and nothing on standard output.
    const Bytes cut(card_.begin(), card_.begin() + 300);
    const auto r = Dump(cut);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("error 380 at byte offset"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
}

}  // namespace

// A non-EU national card: the EU certificates replaced by an X.509
// certificate in EF C209 and each signature by a 64-byte one of type 81h.
TEST_F(DumpCard, NationalSignaturesAreNamedNotCalledUnsigned) {
    Bytes national;
    // Appends one entry in the layout the loop below reads: a 2-byte file id, the type, a 2-byte
    // big-endian length, then the content.
    auto entry = [&](std::uint16_t fid, std::uint8_t type, const Bytes& content) {
        national.insert(national.end(), {static_cast<std::uint8_t>(fid >> 8), static_cast<std::uint8_t>(fid), type,
                                         static_cast<std::uint8_t>(content.size() >> 8),
                                         static_cast<std::uint8_t>(content.size())});
        national.insert(national.end(), content.begin(), content.end());
    };
    std::size_t at = 0;
    // Walks the card's entries and stops once fewer than 5 header bytes remain. EFs C100 and C108
    // are dropped, and each type 01 entry becomes type 81 with 64 bytes of 5Ah. Every other entry
    // is copied unchanged.
    while (at + 5 <= card_.size()) {
        const std::uint16_t fid = static_cast<std::uint16_t>(card_[at] << 8 | card_[at + 1]);
        const std::uint8_t type = card_[at + 2];
        const std::size_t size = static_cast<std::size_t>(card_[at + 3] << 8 | card_[at + 4]);
        const Bytes content(card_.begin() + static_cast<std::ptrdiff_t>(at + 5),
                            card_.begin() + static_cast<std::ptrdiff_t>(at + 5 + size));
        at += 5 + size;
        if (fid == 0xC100 || fid == 0xC108) continue;
        entry(fid, type == 0x01 ? 0x81 : type, type == 0x01 ? Bytes(64, 0x5A) : content);
    }
    // A DER SEQUENCE header with two length bytes, 0100h = 256, padded with 11h to 0x104 = 260
    // bytes, header included.
    Bytes x509{0x30, 0x82, 0x01, 0x00};
    x509.resize(0x104, 0x11);
    entry(0xC209, 0x00, x509);

    const auto text = Dump(national);
    EXPECT_NE(text.out.find("Validation: national signatures, not checked (no European chain)"), std::string::npos)
        << text.out << text.err;
    // The word "unsigned" must not appear anywhere in the text output.
    EXPECT_EQ(text.out.find("unsigned"), std::string::npos);
    const auto json = Dump(national, {"--json"});
    EXPECT_EQ(nlohmann::json::parse(json.out).value("Unchecked", ""),
              "national signatures, not checked (no European chain)")
        << json.out;
}
