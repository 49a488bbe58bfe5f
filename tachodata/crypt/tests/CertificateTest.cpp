/*
 * Checks first-generation RSA certificate verification against its three root sources: the
 * European example member-state certificate under root key 0, a single flipped byte anywhere in
 * the 194 bytes, the synthetic test PKI chaining through the settings' test root and then from
 * member state to each equipment certificate, and malformed hex text that must yield false or 0
 * rather than throw. Each test opens a ScopedTestRegistry first so the settings that GetKeyEC(1)
 * and TestCertificate read are set for it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "TestRegistry.h"
#include "crypt/modCrypt.h"
#include "values/modConvert.h"

namespace VYTachoData::modCrypt {
namespace {

using modConvert::StringToHex;
using tachosynth::Equipment;
using tachosynth::ScopedTestRegistry;
using tachosynth::TestPki;

Bytes ExampleCertificate() {
    // A missing file yields empty Bytes, which the size assertion in the first test catches.
    std::ifstream in(CORVANE_KEYS_DIR "/member-state-cert-example.bin", std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// data is taken by value, so the caller's bytes stay unchanged; at() throws when at is past the
// end.
Bytes Flipped(Bytes data, std::size_t at, std::uint8_t mask = 0x01) {
    data.at(at) ^= mask;
    return data;
}

TEST(CryptCertificate, EuropeanExampleVerifiesUnderTheEuropeanRoot) {
    ScopedTestRegistry registry;
    const Bytes certificate = ExampleCertificate();
    ASSERT_EQ(certificate.size(), kCertificateSize);
    // -1 is the result when root key 0 verifies the certificate.
    EXPECT_EQ(TestCertificate(StringToHex(certificate)), -1);
    EXPECT_TRUE(TestCertificateWithKey(*GetKeyEC(0), StringToHex(certificate)));
    // A certificate signed under root key 0 must not verify under root key 1.
    EXPECT_FALSE(TestCertificateWithKey(*GetKeyEC(1), StringToHex(certificate)));

    auto check = CheckCertificate(EuropeanRootKey(), certificate);
    ASSERT_TRUE(check && check->Verified());
    // The first 8 bytes of a key record are the holder reference.
    EXPECT_EQ(StringToHex(check->HolderKeyRecord().first(8)), "1246494E28FFFF01");
}

// Sr (0..127), Cn' (128..185) and the plain authority reference (186..193).
class CryptCertificateFlip : public testing::TestWithParam<std::size_t> {};

TEST_P(CryptCertificateFlip, AnyFlippedByteFailsVerification) {
    ScopedTestRegistry registry;
    const std::string hex = StringToHex(Flipped(ExampleCertificate(), GetParam()));
    // A flip in Sr spoils recovery or the hash, one in Cn' the hash, one in the plain reference
    // the authority match, so neither root verifies and the result is 0.
    EXPECT_EQ(TestCertificate(hex), 0);
    EXPECT_FALSE(TestCertificateWithKey(*GetKeyEC(0), hex));
}

INSTANTIATE_TEST_SUITE_P(Positions, CryptCertificateFlip, testing::Values(0, 1, 64, 127, 128, 150, 185, 186, 193));

TEST(CryptCertificate, TestPkiChainsToTheTestRoot) {
    const TestPki pki = TestPki::Builtin();
    const std::string memberState = StringToHex(pki.MemberStateCertificate());
    {
        ScopedTestRegistry registry(pki);
        EXPECT_EQ(TestCertificate(memberState), 1);
        EXPECT_TRUE(TestCertificateWithKey(pki.RootKeyRecordHex(), memberState));
    }
    ScopedTestRegistry withoutTestRoot;
    withoutTestRoot.Store().DeleteValue(kSettingsKey, kTestRootKeySetting);
    // With the test root setting deleted only root key 0 remains, which did not sign this
    // certificate.
    EXPECT_EQ(TestCertificate(memberState), 0);

    // Each equipment certificate carries its key under the member-state key.
    auto ms = CheckCertificate(pki.RootKeyRecord(), pki.MemberStateCertificate());
    ASSERT_TRUE(ms && ms->Verified());
    for (Equipment equipment : tachosynth::kAllEquipment) {
        // Equipment certificates are checked with the member-state holder's key record, one level
        // below the root.
        auto check = CheckCertificate(ms->HolderKeyRecord(), pki.EquipmentCertificate(equipment));
        ASSERT_TRUE(check && check->Verified()) << TestPki::FileStem(equipment);
        EXPECT_EQ(Bytes(check->HolderKeyRecord().begin(), check->HolderKeyRecord().end()),
                  pki.EquipmentKeyRecord(equipment));
        // Signed by the member state, not by the root.
        EXPECT_FALSE(TestCertificateWithKey(pki.RootKeyRecordHex(), StringToHex(pki.EquipmentCertificate(equipment))));
    }
}

TEST(CryptCertificate, MalformedTextIsFalseNotAnError) {
    ScopedTestRegistry registry;
    const std::string good = StringToHex(ExampleCertificate());
    const std::string key = *GetKeyEC(0);
    // A certificate is 194 bytes, so 388 hex characters; the cases are empty, 386 and 390
    // characters, odd length 387, a non-hex digit, non-hex text, all NULs, all FF bytes, Sr too
    // large, and all zeros.
    const std::string cases[] = {
        "",
        good.substr(0, 386),
        good + "00",
        good.substr(0, 387),
        good.substr(0, 386) + "G0",
        std::string(388, 'Z'),
        std::string(388, '\0'),
        std::string(388, '\xFF'),
        std::string(256, 'F') + good.substr(256),  // Sr above any modulus
        std::string(388, '0'),
    };
    for (const auto& certificate : cases) {
        EXPECT_EQ(TestCertificate(certificate), 0) << certificate.size();
        EXPECT_FALSE(TestCertificateWithKey(key, certificate)) << certificate.size();
    }
    // Keys of 286 and 290 characters, non-hex text and all zeros must all give false.
    for (const std::string& badKey : {key.substr(2), key + "AB", std::string(288, 'x'), std::string(288, '0')})
        EXPECT_FALSE(TestCertificateWithKey(badKey, good));
    // 193 bytes is the wrong length, so CheckCertificate returns nullopt, which tests false.
    EXPECT_FALSE(CheckCertificate(EuropeanRootKey(), ByteView(ExampleCertificate()).first(193)));
}

}  // namespace
}  // namespace VYTachoData::modCrypt
