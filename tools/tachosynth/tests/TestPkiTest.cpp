#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "TestPki.h"
#include "crypt/modCrypt.h"
#include "values/modConvert.h"

namespace tachosynth {
namespace {

namespace modCrypt = VYTachoData::modCrypt;
using VYTachoData::modConvert::StringToHex;

struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tachosynth-test-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

Bytes ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

bool ChainVerifies(const TestPki& pki, Equipment who) {
    const Bytes data{1, 2, 3, 4};
    return modCrypt::TestSignature(data, StringToHex(pki.Sign(who, data)), pki.RootKeyRecordHex(),
                                   {StringToHex(pki.MemberStateCertificate()), StringToHex(pki.EquipmentCertificate(who))});
}

TEST(TachosynthPki, BuiltinIsDeterministicAndWellFormed) {
    const TestPki a = TestPki::Builtin(), b = TestPki::Builtin();
    EXPECT_EQ(a.RootKeyRecord().size(), modCrypt::kKeyRecordSize);
    EXPECT_EQ(a.RootKeyRecordHex(), StringToHex(a.RootKeyRecord()));
    EXPECT_EQ(a.MemberStateCertificate(), b.MemberStateCertificate());
    const Bytes data{9, 8, 7};
    EXPECT_EQ(a.Sign(Equipment::Vu, data), b.Sign(Equipment::Vu, data));
    EXPECT_EQ(a.Sign(Equipment::Vu, data).size(), modCrypt::kSignatureSize);

    // Certificate content: CPI 1, CAR = signer's key identifier, CHA = tachograph application + equipment type.
    auto ms = modCrypt::CheckCertificate(a.RootKeyRecord(), a.MemberStateCertificate());
    ASSERT_TRUE(ms && ms->Verified());
    EXPECT_EQ(ms->content[0], 0x01);
    const Bytes root = a.RootKeyRecord();
    EXPECT_TRUE(std::equal(root.begin(), root.begin() + 8, ms->content.begin() + 1));
    const std::pair<Equipment, std::uint8_t> types[] = {{Equipment::Vu, 6},
                                                       {Equipment::DriverCard, 1},
                                                       {Equipment::WorkshopCard, 2},
                                                       {Equipment::ControlCard, 3},
                                                       {Equipment::CompanyCard, 4}};
    for (auto [who, type] : types) {
        const Bytes certificate = a.EquipmentCertificate(who);
        ASSERT_EQ(certificate.size(), modCrypt::kCertificateSize);
        auto check = modCrypt::CheckCertificate(ms->HolderKeyRecord(), certificate);
        ASSERT_TRUE(check && check->Verified());
        EXPECT_EQ(StringToHex(VYTachoData::ByteView(check->content).subspan(9, 7)), "FF544143484F" + StringToHex(Bytes{type}));
        EXPECT_TRUE(std::equal(certificate.end() - 8, certificate.end(), ms->HolderKeyRecord().begin()));
        EXPECT_TRUE(ChainVerifies(a, who));
    }
}

TEST(TachosynthPki, SaveThenLoadGivesTheSamePki) {
    TempDir dir;
    const TestPki pki = TestPki::Builtin();
    pki.Save(dir.path);
    EXPECT_EQ(ReadFile(dir.path / "root.bin"), pki.RootKeyRecord());
    EXPECT_EQ(ReadFile(dir.path / "member-state.crt"), pki.MemberStateCertificate());
    for (Equipment who : kAllEquipment)
        EXPECT_EQ(ReadFile(dir.path / (TestPki::FileStem(who) + ".crt")), pki.EquipmentCertificate(who));

    const TestPki loaded = TestPki::Load(dir.path);
    EXPECT_EQ(loaded.RootKeyRecord(), pki.RootKeyRecord());
    for (Equipment who : kAllEquipment) EXPECT_EQ(loaded.EquipmentCertificate(who), pki.EquipmentCertificate(who));
}

TEST(TachosynthPki, LoadNamesTheBadFile) {
    TempDir dir;
    TestPki::Builtin().Save(dir.path);
    std::ofstream(dir.path / "vu.pem", std::ios::trunc) << "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n";
    try {
        TestPki::Load(dir.path);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("vu.pem"), std::string::npos) << e.what();
    }
    std::filesystem::remove(dir.path / "root.pem");
    EXPECT_THROW(TestPki::Load(dir.path), std::runtime_error);
}

TEST(TachosynthPki, GeneratedKeysMakeAnotherWorkingPki) {
    const TestPki fresh = TestPki::Generate();
    EXPECT_NE(fresh.RootKeyRecord(), TestPki::Builtin().RootKeyRecord());
    EXPECT_TRUE(ChainVerifies(fresh, Equipment::ControlCard));
}

}  // namespace
}  // namespace tachosynth
