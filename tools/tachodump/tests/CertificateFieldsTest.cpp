// Second-generation certificates in tachodump's JSON carry their decoded
// header next to the raw bytes, in VU downloads and card files alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "CertificateFields.h"
#include "TestRegistry.h"
#include "TreeWriter.h"
#include "ToolRun.h"

namespace {

namespace fs = std::filesystem;

// Depth-first search over objects and arrays that keeps, in document order, every object holding a
// "certificate" key, and also searches inside the objects it keeps.
void CollectCertificates(const nlohmann::json& node, std::vector<nlohmann::json>& out) {
    if (node.is_object() && node.contains("certificate")) out.push_back(node);
    if (node.is_structured())
        for (const auto& child : node) CollectCertificates(child, out);
}

// The name and arguments of one tachosynth run. PrintTo makes gtest print the name for the
// parameter.
struct Source {
    const char* name;
    std::vector<std::string> synthArgs;
    friend void PrintTo(const Source& s, std::ostream* os) { *os << s.name; }
};

class CertificateFieldsTest : public ::testing::TestWithParam<Source> {
protected:
    // mkdtemp replaces XXXXXX in place, so the pattern must be a writable buffer. The folder it
    // creates becomes dir_.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tachodump-certs-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
    tachosynth::ScopedTestRegistry registry_;  // trusts the synthetic root, so the dump validates
};

TEST_P(CertificateFieldsTest, ShowsCurveAndHolderReference) {
    const fs::path file = dir_ / "in.ddd";
    std::vector<std::string> args = GetParam().synthArgs;
    // -o and the path are appended after the source's own arguments, so every source writes to
    // in.ddd.
    args.insert(args.end(), {"-o", file.string()});
    const auto synth = tachosynth::RunTool(TACHOSYNTH_EXE, args);
    ASSERT_EQ(synth.exitCode, 0) << synth.err;

    const auto dump = tachosynth::RunTool(TACHODUMP_EXE, {"--json", file.string()});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    std::vector<nlohmann::json> certificates;
    CollectCertificates(nlohmann::json::parse(dump.out), certificates);
    ASSERT_GE(certificates.size(), 2u) << dump.out;  // member state and equipment
    for (const auto& c : certificates) {
        const std::string raw = c["certificate"];
        const std::string holder = c.value("CertificateHolderReference", "");
        // A holder reference is 8 bytes shown as 16 hex digits, and it must appear inside the raw
        // certificate text.
        ASSERT_EQ(holder.size(), 16u) << c.dump();
        EXPECT_NE(raw.find(holder), std::string::npos) << c.dump();
        EXPECT_NE(raw.find(c.value("CertificateAuthorityReference", "-")), std::string::npos);
        const std::string curve = c.value("Curve", "");
        // Any curve name is accepted as long as it starts with one of the three family prefixes.
        EXPECT_TRUE(curve.starts_with("brainpool") || curve.starts_with("prime") || curve.starts_with("secp"))
            << curve;
        EXPECT_TRUE(c.contains("EquipmentType"));
        EXPECT_TRUE(c.value("ExpirationDate", "").ends_with(" UTC"));
    }
}

INSTANTIATE_TEST_SUITE_P(Gen2, CertificateFieldsTest,
                         ::testing::Values(Source{"vu", {"vu", "--gen", "2"}}, Source{"card", {"card", "--gen", "2"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Cards without a link certificate carry its EF as 204 bytes of 00h (some
// of FFh): that is an absent certificate, not a malformed one.
TEST(CertificateFields, AnEmptyCertificateEfIsAbsent) {
    // Both fill bytes must give Certificate "absent" and no CertificateError.
    for (const std::uint8_t fill : {0x00, 0xFF}) {
        tachodump::BufferedOutput buffer;
        {
            tachodump::JsonTreeWriter out(buffer, false);
            tachodump::PutCertificateFields(out, VYTachoData::Bytes(204, fill));
            out.Finish();
        }
        const auto json = nlohmann::json::parse(buffer.Take());
        EXPECT_EQ(json.value("Certificate", ""), "absent") << json.dump();
        EXPECT_FALSE(json.contains("CertificateError")) << json.dump();
    }
}

}  // namespace
